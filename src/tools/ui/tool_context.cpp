/*
 * Shared helpers for the tool windows: they paste into the note's edit box through edit-control
 * messages, put Unicode text on the clipboard with a short retry, show a message box, and pick an
 * icon from the main window's class with fallbacks.
 */
#include "tools/ui/tool_context.h"

#include "ui/texts.h"

namespace vp::tools {

void PasteIntoNote(HWND note, const std::wstring& text) {
    if (!note || !IsWindow(note)) return;
    DWORD start = 0, end = 0;
    SendMessageW(note, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // With no selection EM_REPLACESEL inserts at the caret, and TRUE records the change in the
    // edit box's undo buffer.
    if (start == end) {
        SendMessageW(note, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        return;
    }
    // The text goes in front of the whole previous note, so the selection is widened to everything
    // and replaced in one undoable step.
    const std::wstring whole = text + L"\r\n" + ui::WindowText(note);
    SendMessageW(note, EM_SETSEL, 0, -1);
    SendMessageW(note, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(whole.c_str()));
}

bool PutOnClipboard(HWND owner, const std::wstring& text) {
    // Another program may hold the clipboard for a moment.
    bool opened = false;
    // Ten attempts 20 ms apart give up after roughly 200 ms.
    for (int attempt = 0; attempt < 10 && !(opened = OpenClipboard(owner)); ++attempt) Sleep(20);
    if (!opened) return false;
    EmptyClipboard();
    bool done = false;
    // The count includes the terminating null: "abc" needs 4 wide characters, 8 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = GlobalLock(memory)) {
            memcpy(target, text.c_str(), bytes);
            GlobalUnlock(memory);
            done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        // Once SetClipboardData succeeds the system owns the memory, so it is freed only when
        // handing it over failed.
        if (!done) GlobalFree(memory);
    }
    CloseClipboard();
    return done;
}

void ShowToolMessage(HWND owner, const std::wstring& text, UINT icon) {
    MessageBoxW(owner, text.c_str(), L"Vellumpad", MB_OK | icon);
}

HICON MainWindowIcon(HWND mainWindow, bool small) {
    HICON icon = nullptr;
    if (mainWindow) {
        icon = reinterpret_cast<HICON>(
            GetClassLongPtrW(mainWindow, small ? GCLP_HICONSM : GCLP_HICON));
        // A class without a small icon lends its large one; with neither, or no main window, the
        // system's application icon is used.
        if (!icon && small)
            icon = reinterpret_cast<HICON>(GetClassLongPtrW(mainWindow, GCLP_HICON));
    }
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace vp::tools
