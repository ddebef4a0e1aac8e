/*
 * Win32 side of the file commands' prompts: message boxes, the common open and save dialogs, the
 * don't-ask-again box, and opening and saving encrypted files. WinFilePrompts shows every box as
 * system-modal and owned by owner_. ChooseOpenFile and ChooseSaveFile both go through RunDialog,
 * which turns the piped filter into the NUL-separated list the common dialog reads and returns the
 * path with the chosen filter index. WinEncryptedFiles creates EncryptionDialog objects over the
 * shared cipher context and lastFormat_, which links MarkForNextSave to the format preselected by
 * the next Save.
 */
#include "notes/ui/win_file_prompts.h"

#include <commdlg.h>

#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "notes/note_cipher.h"
#include "notes/note_texts.h"
#include "notes/ui/encryption_dialog.h"
#include "notes/ui/dont_ask_again_box.h"
#include "texts/text_ids.h"

namespace vp {
namespace {

// Info, and any value outside the enum, falls through the switch to the information icon.
UINT IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return MB_ICONERROR;
        case MessageKind::Warning:
            return MB_ICONWARNING;
        case MessageKind::Question:
            return MB_ICONQUESTION;
        case MessageKind::Info:
            break;
    }
    return MB_ICONINFORMATION;
}

// "a|b|c|d" -> "a\0b\0c\0d\0\0"
std::wstring DialogFilter(std::wstring_view piped) {
    // The view is copied first, and each '|' becomes a NUL in place, so the patterns keep their
    // positions.
    std::wstring filter(piped);
    for (wchar_t& ch : filter) {
        if (ch == L'|') ch = L'\0';
    }
    // The list ends with an empty string. Appending two NULs makes that end part of the string
    // itself rather than relying on c_str's terminator.
    filter.append(2, L'\0');
    return filter;
}

std::wstring FolderOf(std::wstring_view path) {
    // Keeps everything before the last backslash: "C:\a\b.txt" gives "C:\a". A name with no
    // backslash gives an empty string, which RunDialog treats as no start folder.
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, slash));
}

}  // namespace

WinFilePrompts::WinFilePrompts(HWND owner, const NoteTexts& texts, SettingsStore& store)
    : owner_(owner), texts_(texts), store_(store) {}

// Any result other than Yes or No counts as Cancel. That includes a failed MessageBoxW, which
// returns 0.
Answer WinFilePrompts::AskYesNoCancel(const std::wstring& text, const std::wstring& title) {
    switch (MessageBoxW(owner_, text.c_str(), title.c_str(),
                        MB_YESNOCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL)) {
        case IDYES:
            return Answer::Yes;
        case IDNO:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

// Only IDYES gives true, so a box that fails to appear reads as No.
bool WinFilePrompts::AskYesNo(const std::wstring& text, const std::wstring& title) {
    return MessageBoxW(owner_, text.c_str(), title.c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDYES;
}

void WinFilePrompts::Show(const std::wstring& text, const std::wstring& title, MessageKind kind) {
    MessageBoxW(owner_, text.c_str(), title.c_str(), MB_OK | IconOf(kind) | MB_SYSTEMMODAL);
}

std::optional<std::wstring> WinFilePrompts::ChooseOpenFile(const FileDialogRequest& request) {
    // The open dialog reports a filter index too, but only the path is passed on.
    const auto chosen = RunDialog(false, request);
    if (!chosen) return std::nullopt;
    return chosen->path;
}

std::optional<ChosenSaveFile> WinFilePrompts::ChooseSaveFile(const FileDialogRequest& request) {
    return RunDialog(true, request);
}

std::optional<ChosenSaveFile> WinFilePrompts::RunDialog(bool save,
                                                        const FileDialogRequest& request) {
    const std::wstring filter = DialogFilter(request.filter);
    const std::wstring folder = FolderOf(request.startPath);
    // This buffer is both the dialog's input and its output. A suggested name that does not fit
    // with its terminator is left out, and the dialog starts with no name; the zero fill ends a
    // copied name.
    wchar_t file[MAX_PATH * 4] = {};
    if (request.fileName.size() < std::size(file)) {
        request.fileName.copy(file, request.fileName.size());
    }
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.c_str();
    // An encrypted file's name starts the save dialog on the encrypted filter.
    dialog.nFilterIndex = save && IsVcdPath(request.fileName) ? 3 : 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(std::size(file));
    // An empty folder passes null, and the dialog picks its own start folder.
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = request.title.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER | OFN_PATHMUSTEXIST;
    BOOL ok = FALSE;
    if (save) {
        // A name typed without extension gets the one of the chosen filter.
        dialog.lpstrDefExt = L"txt";
        // The save dialog itself asks before replacing an existing file.
        dialog.Flags |= OFN_OVERWRITEPROMPT;
        ok = GetSaveFileNameW(&dialog);
    } else {
        // The open dialog refuses names of files that do not exist.
        dialog.Flags |= OFN_FILEMUSTEXIST;
        ok = GetOpenFileNameW(&dialog);
    }
    // On success the buffer holds the full path, and nFilterIndex is the 1-based filter the user
    // ended on.
    if (ok) return ChosenSaveFile{file, static_cast<int>(dialog.nFilterIndex)};
    // A zero extended error means the user cancelled, so nullopt is returned quietly. Any other
    // code is shown with its number.
    if (const DWORD error = CommDlgExtendedError(); error != 0) {
        Show(texts_.Text(kTextError) + L"common dialog error " + std::to_wstring(error),
             L"Vellumpad", MessageKind::Error);
    }
    return std::nullopt;
}

bool WinFilePrompts::AskDontShowAgain(const std::wstring& text, int buttons, int disabledByTick,
                                      std::wstring_view valueName) {
    // The vp:: qualifier is needed because this member's name hides the free function; it gets
    // this window, the texts and the settings store.
    return vp::AskDontShowAgain(owner_, texts_, store_, {text, buttons, disabledByTick}, valueName);
}

void WinFilePrompts::Beep() { MessageBeep(MB_OK); }

void WinFilePrompts::SetBusy(bool busy) {
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

// ---- encrypted files ------------------------------------------------------------------------

WinEncryptedFiles::WinEncryptedFiles(HWND owner, const TextCatalogue& texts, UserMessages& messages,
                                     const CipherContext& cipher, FileSystem& files,
                                     EncrSaveMemory& lastFormat)
    : owner_(owner),
      texts_(texts),
      messages_(messages),
      cipher_(cipher),
      files_(files),
      lastFormat_(lastFormat) {}

DecryptFileResult WinEncryptedFiles::Open(std::wstring_view path) {
    // DecryptFileDeps holds references, so both lambdas must stay locals of this scope until
    // DecryptFile returns. Each password prompt creates a fresh EncryptionDialog for the requested
    // format.
    const TextLookup text = [this](int id, std::wstring_view german) {
        return texts_.GetText(id, german);
    };
    const PasswordPrompt ask = [this](int format) {
        EncryptionDialog dialog(texts_, messages_, cipher_, files_, lastFormat_);
        return AskCode(owner_, dialog, format, false, true);
    };
    return DecryptFile(path, {files_, cipher_, text, messages_, ask});
}

EncryptedFiles::SaveResult WinEncryptedFiles::Save(std::wstring_view path, std::wstring_view text) {
    SaveResult result;
    // Both callbacks write into result by reference: one stores the status text, the other marks
    // the file as saved.
    EncryptionDialog dialog(texts_, messages_, cipher_, files_, lastFormat_,
                            {[&](const std::wstring& status) { result.status = status; },
                             [&](const std::wstring&) { result.saved = true; }});
    EncrDialogParams params;
    params.passwordMode = false;
    // The format comes from lastFormat_, the same object MarkForNextSave writes to.
    params.format = lastFormat_.TakePreselection();
    params.filePath = std::wstring(path);
    params.text = std::wstring(text);
    // result is read only after WaitForEncrDialog returns. By then the dialog has had its chance
    // to call both callbacks.
    WaitForEncrDialog(owner_, dialog, std::move(params));
    return result;
}

void WinEncryptedFiles::MarkForNextSave() { lastFormat_.MarkForNextSave(); }

}  // namespace vp
