/*
 * Shows the common open dialog with a pipe-separated filter turned into the null-separated list
 * the dialog needs. Returns the full path and the bare file name, or nothing when the user cancels
 * or the dialog fails.
 */
#include "notes/ui/open_file_dialog.h"
#include "texts/text_ids.h"

#include <commdlg.h>

namespace vp {

std::optional<ChosenFile> ChooseFileToOpen(HWND owner, std::wstring_view pipedFilter, DWORD flags,
                                           const TextCatalogue& texts, UserMessages& messages) {
    // "a|b|c|d" -> "a\0b\0c\0d\0\0"
    std::wstring filter(pipedFilter);
    for (wchar_t& ch : filter)
        if (ch == L'|') ch = L'\0';
    // Two more nulls plus the string's own terminator end the list, e.g. "T|*.txt" becomes
    // "T\0*.txt\0\0".
    filter.append(2, L'\0');
    const std::wstring title = texts.GetText(kTextVellumpadSelectFile);
    wchar_t file[MAX_PATH * 4] = {};
    wchar_t fileTitle[MAX_PATH] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(std::size(file));
    dialog.lpstrFileTitle = fileTitle;
    dialog.nMaxFileTitle = static_cast<DWORD>(std::size(fileTitle));
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_LONGNAMES | OFN_EXPLORER | flags;
    if (GetOpenFileNameW(&dialog)) return ChosenFile{file, fileTitle};
    // Zero here means the user cancelled, which stays silent; any other code is shown after the
    // error text.
    if (DWORD error = CommDlgExtendedError(); error != 0)
        messages.Show(texts.GetText(kTextError) + L"common dialog error " + std::to_wstring(error),
                      L"Vellumpad", MessageKind::Error);
    return std::nullopt;
}

}  // namespace vp
