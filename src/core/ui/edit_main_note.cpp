/*
 * Wraps the main note's edit control. Text, caret, modified flag and read-only state come from
 * edit-control messages and the window style, while Load, SaveTo and SaveAs move the text between
 * the control and a file in the system code page. A successful Load or SaveAs sets the caption and
 * passes it to the callback given at construction. SetText marks the note changed, whereas Load
 * and a successful SaveTo clear the flag; a failed read or write shows a system-modal box.
 */
#include "core/ui/edit_main_note.h"

#include <commdlg.h>

#include "platform/handles.h"
#include "texts/text_ids.h"

namespace vp {

EditMainNote::EditMainNote(HWND edit, const TextCatalogue& texts,
                           std::function<void(const std::wstring&)> setCaption)
    : edit_(edit), texts_(texts), setCaption_(std::move(setCaption)) {}

std::wstring EditMainNote::Text() const {
    // One extra place for the terminator; the resize trims to the count actually copied.
    std::wstring text(GetWindowTextLengthW(edit_) + 1, L'\0');
    text.resize(GetWindowTextW(edit_, text.data(), int(text.size())));
    return text;
}

void EditMainNote::SetText(std::wstring_view text) {
    SetWindowTextW(edit_, std::wstring(text).c_str());
    SetChanged(true);
}

void EditMainNote::SetCursor(size_t position) {
    // Equal start and end place the caret without a selection; EM_SCROLLCARET then scrolls it into
    // view.
    SendMessageW(edit_, EM_SETSEL, position, position);
    SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}

bool EditMainNote::Changed() const { return SendMessageW(edit_, EM_GETMODIFY, 0, 0) != 0; }

void EditMainNote::SetChanged(bool changed) { SendMessageW(edit_, EM_SETMODIFY, changed, 0); }

bool EditMainNote::Locked() const {
    return (GetWindowLongPtrW(edit_, GWL_STYLE) & ES_READONLY) != 0;
}

void EditMainNote::SetCaption(std::wstring_view caption) {
    caption_ = caption;
    if (setCaption_) setCaption_(caption_);
}

// Only a save failure gets the error number and heading in front; a read failure shows the path
// and the system's reason alone.
void EditMainNote::ShowFileError(std::wstring_view path, DWORD error, bool saving) const {
    wchar_t* buffer = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // FormatMessageW allocated the buffer, so it is freed with LocalFree; when the system has no
    // text for the code the reason is empty.
    std::wstring reason = buffer ? buffer : L"";
    if (buffer) LocalFree(buffer);
    std::wstring text =
        saving ? std::to_wstring(error) + L" " + texts_.GetText(kTextErrorSavingTheFile)
               : std::wstring();
    text += std::wstring(path) + L"\r\n\r\n" + reason;
    MessageBoxW(GetAncestor(edit_, GA_ROOT), text.c_str(), L"Vellumpad",
                MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
}

bool EditMainNote::ReadFile(std::wstring_view path, std::wstring& text) {
    std::string bytes;
    const DWORD error = ReadWholeFile(path, bytes);
    if (error != 0) {
        ShowFileError(path, error, false);
        return false;
    }
    text = FromSystemCodePage(bytes);
    return true;
}

bool EditMainNote::Load(std::wstring_view path) {
    std::wstring text;
    if (!ReadFile(path, text)) return false;
    // Written directly rather than through SetText, which would mark the freshly loaded note as
    // changed.
    SetWindowTextW(edit_, text.c_str());
    SetChanged(false);
    SetCaption(path);
    return true;
}

bool EditMainNote::SaveTo(std::wstring_view path) {
    // A nonzero result is the error code shown to the user; the caption is not touched here, since
    // SaveAs sets it.
    const DWORD error = WriteFileAtomic(path, ToSystemCodePage(Text()));
    if (error != 0) {
        ShowFileError(path, error, true);
        return false;
    }
    SetChanged(false);
    return true;
}

bool EditMainNote::SaveAs() {
    wchar_t file[MAX_PATH] = L"";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetAncestor(edit_, GA_ROOT);
    dialog.lpstrFilter = L"Text (*.txt)\0*.txt\0*.*\0*.*\0";
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = L"txt";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // A cancelled dialog writes nothing and returns false; lpstrDefExt appends ".txt" when the
    // user types no extension.
    if (!GetSaveFileNameW(&dialog)) return false;
    if (!SaveTo(file)) return false;
    // The caption follows the new file only after the save succeeded.
    SetCaption(file);
    return true;
}

}  // namespace vp
