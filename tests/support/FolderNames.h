#pragma once

#include <gtest/gtest.h>
#include <string>

namespace pimalorvesta::testing {

// Folder names in Cyrillic, Japanese and Greek, in UTF-8: none of them is in the code page of a
// Western Windows, as a user's name in the path to Documents often is not.
inline constexpr const char* kUnicodeFolderNames[] = {
    "\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82 \xD0\x9C\xD0\xB8\xD1\x80\xD0\xB0",
    "\xE3\x83\x91\xE3\x82\xA4\xE3\x83\xAD\xE3\x83\x83\xE3\x83\x88",
    "\xCE\x96\xCE\xAE\xCF\x84\xCF\x89",
};

// The test names of kUnicodeFolderNames, by their scripts.
inline std::string ScriptOfFolderName(const ::testing::TestParamInfo<const char*>& info) {
    const char* const scripts[] = {"Cyrillic", "Japanese", "Greek"};
    return scripts[info.index];
}

} // namespace pimalorvesta::testing
