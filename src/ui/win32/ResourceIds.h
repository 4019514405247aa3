#pragma once

// Shared by the resource script and the code, so the resource compiler reads it too: macros only.
#define kProgramIconId 1
#define kDefaultBackgroundId 101
#define kLogoId 102
#define kSaveReportDialogId 201
#define kSaveReportPromptId 202
#define kSaveReportTextId 203
