/*
 * Runs the import dialog, built in memory. It shows the package's export time and source computer
 * in the chosen language, checks the typed folder, then imports on a worker thread. busy_ is set
 * while the worker runs: it disables the controls, keeps the wait cursor and blocks Next, Browse
 * and Cancel. The worker stores its result in outcome_ and posts kImportDone. The handler joins
 * the worker, then either re-enables the controls so the user can try again, or closes with IDOK
 * or IDABORT.
 */
#include "importer_window.h"

#include <shlobj.h>

#include "base/guarded.h"
#include "transfer/importer_texts.h"

namespace vp {

namespace {

// Positions are in dialog units. Each caption sits at x 10 with width 90, and its value at x 104.
// SS_NOPREFIX on the date and name shows an '&' in them literally.
ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    using W = ImporterWindow;
    T dialog(L"Vellumpad", 300, 200);
    dialog.Add(T::kStatic, W::IDC_Label1, L"", SS_LEFT, 10, 8, 280, 16);
    dialog.Add(T::kStatic, W::IDC_LblDesc, L"", SS_LEFT, 10, 30, 280, 26);
    dialog.Add(T::kStatic, W::IDC_LblTimedesc, L"", SS_LEFT, 10, 60, 90, 9);
    dialog.Add(T::kStatic, W::IDC_LblDate, L"", SS_LEFT | SS_NOPREFIX, 104, 60, 186, 9);
    dialog.Add(T::kStatic, W::IDC_LblNamedesc, L"", SS_LEFT, 10, 72, 90, 9);
    dialog.Add(T::kStatic, W::IDC_LblName, L"", SS_LEFT | SS_NOPREFIX, 104, 72, 186, 9);
    dialog.Add(T::kStatic, W::IDC_LabelWarn, L"", SS_LEFT, 10, 90, 280, 36);
    dialog.Add(T::kStatic, W::IDC_Lblnoteddesc, L"", SS_LEFT, 10, 132, 280, 9);
    dialog.Add(T::kEdit, W::IDC_TxtFldrSavNotZw, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10,
               144, 256, 13);
    dialog.Add(T::kButton, W::IDC_CmdBrowse, L"...", BS_PUSHBUTTON | WS_TABSTOP, 270, 144, 20, 13);
    dialog.Add(T::kButton, W::IDC_CmdNext, L"", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 176, 176,
               56, 14);
    dialog.Add(T::kButton, W::IDC_CmdCancel, L"", BS_PUSHBUTTON | WS_TABSTOP, 236, 176, 54, 14);
    return dialog;
}

}  // namespace

// package_ is held by reference, so the package must outlive the window and its worker thread.
ImporterWindow::ImporterWindow(const ImportPackage& package, int language, std::wstring exportTime,
                               std::wstring computerName, std::wstring presetFolder)
    : package_(package),
      language_(language),
      exportTime_(std::move(exportTime)),
      computerName_(std::move(computerName)),
      presetFolder_(std::move(presetFolder)) {}

// Destroying a joinable std::thread calls std::terminate, and the worker writes outcome_. So the
// thread is joined before the members go away.
ImporterWindow::~ImporterWindow() {
    if (worker_.joinable()) worker_.join();
}

std::wstring ImporterWindow::Text(int id, std::wstring_view s) const {
    return ImporterText(id, language_, s);
}

INT_PTR ImporterWindow::Run() {
    // The template is built once and reused by every later Run. The nullptr parent gives the
    // dialog no owner.
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    return RunModal(nullptr, dialogTemplate);
}

void ImporterWindow::OnInit() {
    using namespace importer_text;
    SetWindowTextW(hwnd(), Text(kTitle).c_str());
    SetItemText(IDC_Label1, Text(kTitle));
    SetItemText(IDC_LblDesc, Text(kDescription));
    SetItemText(IDC_LblTimedesc, Text(kExportDate));
    SetItemText(IDC_LblDate, exportTime_);
    SetItemText(IDC_LblNamedesc, Text(kSourceComputer));
    SetItemText(IDC_LblName, computerName_);
    SetItemText(IDC_LabelWarn, Text(kWarning));
    SetItemText(IDC_Lblnoteddesc, Text(kNotesPath));
    SetItemText(IDC_TxtFldrSavNotZw, presetFolder_);
    SetItemText(IDC_CmdNext, Text(kNext));
    SetItemText(IDC_CmdCancel, Text(kCancel));
    // Typed paths are limited to MAX_PATH characters, the same size as the buffer OnBrowse fills.
    SendMessageW(Item(IDC_TxtFldrSavNotZw), EM_LIMITTEXT, MAX_PATH, 0);

    // The heading in Times New Roman, bold, larger than the dialog font.
    titleFont_ = ui::CreatePointFont(L"Times New Roman", 14, ui::Dpi::Of(hwnd()), FW_BOLD);
    // The control only uses the font, so titleFont_ keeps it alive for the dialog's lifetime.
    SendMessageW(Item(IDC_Label1), WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.get()), TRUE);

    // Centred on the screen: the importer has no owner.
    RECT r;
    GetWindowRect(hwnd(), &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // This centres the dialog. For example, a 1920-pixel screen and a 600-pixel dialog give x =
    // 660.
    SetWindowPos(hwnd(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetForegroundWindow(hwnd());
}

void ImporterWindow::OnCommand(int id, int, HWND) {
    switch (id) {
        // Next is not checked here because OnNext tests busy_ itself.
        case IDC_CmdNext:
            OnNext();
            break;
        case IDC_CmdBrowse:
            if (!busy_) OnBrowse();
            break;
        case IDC_CmdCancel:
            if (!busy_) Close(IDCANCEL);
            break;
    }
}

void ImporterWindow::OnBrowse() {
    const std::wstring title = Text(importer_text::kBrowseTitle);
    BROWSEINFOW info{};
    info.hwndOwner = hwnd();
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // SHBrowseForFolderW returns null when the user cancels. The returned list is freed even if it
    // gives no file system path.
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen) return;
    wchar_t path[MAX_PATH];
    if (SHGetPathFromIDListW(chosen, path)) SetItemText(IDC_TxtFldrSavNotZw, path);
    CoTaskMemFree(chosen);
}

void ImporterWindow::OnNext() {
    if (busy_) return;
    const std::wstring folder = TrimFolder(ItemText(IDC_TxtFldrSavNotZw));
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // An empty folder name, a missing path and a file all get the same message.
    if (folder.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        MessageBoxW(hwnd(), Text(importer_text::kFolderMissing, folder).c_str(),
                    Text(importer_text::kTitle).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;  // the user may choose another folder
    }
    // busy_ is set and the controls are disabled before the thread starts, so a second Next cannot
    // start a second worker.
    busy_ = true;
    for (const int id : {IDC_CmdNext, IDC_CmdCancel, IDC_CmdBrowse, IDC_TxtFldrSavNotZw})
        Enable(id, false);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const HWND window = hwnd();
    // The window handle and folder are copied into the thread. From this, the thread uses only
    // package_ and outcome_.
    worker_ = std::thread([this, window, folder] {
        ImportOutcome outcome;
        Guarded(
            "importer: import",
            [&] {
                // If the program does not end within kProgramExitWaitMs, nothing is imported, and
                // the outcome is kStillRunning with an empty detail.
                if (!StopRunningProgram(kProgramExitWaitMs))
                    outcome = {importer_text::kStillRunning, {}};
                else
                    outcome = ImportIntoFolder(package_, folder);
            },
            [&](std::string_view what) {
                // Once the switch has begun its journal is there: then the folder is half
                // switched, and saying the old notes were kept would be wrong.
                std::wstring detail(what.begin(), what.end());
                // The exception text is widened byte by byte, with no code page conversion.
                outcome = HasInterruptedImport(folder)
                              ? ImportOutcome{importer_text::kHalfSwitched, folder + L": " + detail}
                              : ImportOutcome{importer_text::kFailedKept, detail};
            });
        // outcome_ is written before the post, and the UI thread reads it only after joining, so
        // the join orders the write before the read.
        outcome_ = outcome;
        PostMessageW(window, kImportDone, 0, 0);
    });
}

std::optional<INT_PTR> ImporterWindow::OnMessage(UINT message, WPARAM, LPARAM) {
    if (message == WM_SETCURSOR && busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // Setting DWLP_MSGRESULT to TRUE tells the system the cursor has been set, so it keeps the
        // wait cursor instead of the default.
        SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    // Any other message returns nullopt and gets the default handling.
    if (message != kImportDone) return std::nullopt;
    if (worker_.joinable()) worker_.join();
    busy_ = false;
    const int id = outcome_.textId;
    if (id == importer_text::kFolderMissing || id == importer_text::kAccessDenied ||
        id == importer_text::kStillRunning) {
        // Nothing was changed: the user may close the program or choose another folder.
        for (const int control : {IDC_CmdNext, IDC_CmdCancel, IDC_CmdBrowse, IDC_TxtFldrSavNotZw})
            Enable(control, true);
        MessageBoxW(hwnd(), Text(id, outcome_.detail).c_str(), Text(importer_text::kTitle).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
    } else {
        // textId 0 means success and gives IDOK. Every other id closes with IDABORT, for the
        // caller to report through outcome().
        Close(id == 0 ? IDOK : IDABORT);
    }
    return TRUE;
}

}  // namespace vp
