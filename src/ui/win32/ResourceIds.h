#pragma once

// Shared by the resource script and the code, so the resource compiler reads it too: macros only. The
// pictures are named resources: each picture control's role in its form names its bitmap.
#define kProgramIconId 1
#define kSaveReportDialogId 201
#define kSaveReportPromptId 202
#define kSaveReportTextId 203

// The version strings' block: German (0x0407), code page 1252 (0x04E4), as the version resource's
// translation entry says too.
#define kVersionBlockName "040704E4"
