// Writes the Windows clipboard's CF_TEXT bytes, exactly as they are, into the file named by its
// argument: Wine's bridge to the X clipboard turns CR LF into LF, so only a Windows program sees them.
// With --empty instead it empties the clipboard, so that what a later step puts there can be told from
// what was there before.
// clang-format off
#include <windows.h>
// clang-format on

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_clipboard OUTPUT | --empty\n");
        return 2;
    }
    if (OpenClipboard(nullptr) == FALSE) {
        std::fprintf(stderr, "cannot open the clipboard\n");
        return 1;
    }
    if (std::strcmp(argv[1], "--empty") == 0) {
        const bool emptied = EmptyClipboard() != FALSE;
        CloseClipboard();
        if (!emptied)
            std::fprintf(stderr, "cannot empty the clipboard\n");
        return emptied ? 0 : 1;
    }
    const HANDLE data = GetClipboardData(CF_TEXT);
    const char* text = data == nullptr ? nullptr : static_cast<const char*>(GlobalLock(data));
    if (text == nullptr) {
        CloseClipboard();
        std::fprintf(stderr, "the clipboard holds no text\n");
        return 1;
    }
    std::FILE* output = std::fopen(argv[1], "wb");
    const bool written =
        output != nullptr && std::fwrite(text, 1, std::strlen(text), output) == std::strlen(text);
    if (output != nullptr)
        std::fclose(output);
    GlobalUnlock(data);
    CloseClipboard();
    return written ? 0 : 1;
}
