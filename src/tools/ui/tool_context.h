// What the tool windows need of the program: texts, the system's decimal separator, the main
// window (its icon, and its topmost place while a tool is open) and the note box the results
// go to. Plus the small helpers the tools share.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/text_catalogue.h"

namespace vp::tools {

struct ToolContext {
    const TextCatalogue& texts;
    std::wstring decimalSeparator = L".";
    bool ntFamily = true;
    HWND mainWindow = nullptr;      // Form1
    std::function<HWND()> note;     // Text1, the note's edit box
    std::function<bool()> exiting;  // the program is shutting down
};

// Copy into note: at the caret without a selection; with one, the note becomes the text, a
// line break and its previous text. Either way it can be undone and counts as a change.
void PasteIntoNote(HWND note, const std::wstring& text);
// Copy into clipboard: emptied, then the text; false when the clipboard could not be opened.
bool PutOnClipboard(HWND owner, const std::wstring& text);
// A message box over the tool window.
void ShowToolMessage(HWND owner, const std::wstring& text, UINT icon = MB_ICONEXCLAMATION);
// The main window's icon, for a tool's caption.
HICON MainWindowIcon(HWND mainWindow, bool small);

}  // namespace vp::tools
