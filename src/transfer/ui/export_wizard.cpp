/*
 * Runs the export as a four-step modal wizard: an introduction, a checklist of external notes, the
 * package file, and the build with a progress bar. OpenExportWizard gathers the side-note entries,
 * data folder, importer path and a dated default target into a Setup; ShowStep shows and enables
 * the controls of the current step, and Move changes step, skipping the checklist when there is
 * nothing to choose. Reaching the last step saves the notes, copies the user's choices into an
 * ExportRequest and builds the package on a worker thread, which reports only through posted
 * kProgress and kFinished messages. OnFinished joins the thread, reports the result and closes the
 * dialog.
 */
#include "transfer/ui/export_wizard.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include "base/guarded.h"
#include "notes/side_note_entry.h"
#include "texts/text_ids.h"
#include "transfer/package_format.h"
#include "ui/texts.h"

namespace vp {

namespace {

// Steps run from 0 to kLastStep; entering the last one starts the build.
constexpr int kLastStep = 3;
// Column widths in twips, as the list was laid out.
constexpr int kNameColumnTwips = 2300, kFileColumnTwips = 5000;

// The three step descriptions share one place and ShowStep shows only the current one; the list
// and the progress bar are not in the template because OnInit creates them.
ui::DialogTemplate BuildTemplate() {
    using T = ui::DialogTemplate;
    using W = ExportWizard;
    T dialog(ui::Placeholder<kTextTransferVellumpadSDataAnd>, 320, 196);
    dialog.Add(T::kStatic, W::IDC_Label1, ui::Placeholder<kTextTransferVellumpadSDataAnd>,
               SS_LEFT | SS_NOPREFIX, 10, 8, 300, 22);
    dialog.Add(T::kStatic, W::IDC_LblDesc, ui::Placeholder<kTextThisWizardTransfersYourNotes>,
               SS_LEFT | SS_NOPREFIX, 10, 36, 300, 60);
    dialog.Add(T::kStatic, W::IDC_Lbldescrkop, ui::Placeholder<kTextChooseTheExternalNoteFiles>,
               SS_LEFT | SS_NOPREFIX, 10, 36, 300, 18);
    dialog.Add(T::kStatic, W::IDC_LblDesc3, ui::Placeholder<kTextChooseWhereThePackageFile>,
               SS_LEFT | SS_NOPREFIX, 10, 36, 300, 18);
    dialog.Add(T::kEdit, W::IDC_TxtTargetFile, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 58,
               274, 13);
    dialog.Add(T::kButton, W::IDC_Cmdbrowse, L"...", BS_PUSHBUTTON | WS_TABSTOP, 288, 58, 22, 13);
    dialog.Add(T::kStatic, 0, L"", SS_ETCHEDHORZ, 10, 164, 300, 1);
    dialog.Add(T::kButton, W::IDC_CmdPrev, ui::Placeholder<kTextBack>,
               BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 148, 172, 52, 14);
    dialog.Add(T::kButton, W::IDC_CmdNext, ui::Placeholder<kTextNext>,
               BS_DEFPUSHBUTTON | WS_TABSTOP, 204, 172, 52, 14);
    dialog.Add(T::kButton, W::IDC_CmdCancel, ui::Placeholder<kTextCancel>,
               BS_PUSHBUTTON | WS_TABSTOP, 258, 172, 52, 14);
    return dialog;
}

// An empty string when the folder cannot be found.
std::wstring FolderPath(int csidl) {
    wchar_t path[MAX_PATH];
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? path
                                                                                          : L"";
}

// Everything before the last backslash of the running executable's path.
std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring full = path;
    return full.substr(0, full.find_last_of(L'\\'));
}

}  // namespace

void OpenExportWizard(HWND owner, const TextCatalogue& texts, SettingsStore& store,
                      std::wstring_view dataFolder, const std::function<void()>& saveNotes) {
    ExportWizard::Setup setup;
    setup.saveNotes = saveNotes;
    setup.dataFolder = std::wstring(dataFolder);
    setup.importerPath = ProgramFolder() + L"\\vptransf.exe";
    SYSTEMTIME today;
    GetLocalTime(&today);
    setup.defaultTarget = DefaultPackagePath(FolderPath(CSIDL_DESKTOPDIRECTORY), today.wYear,
                                             today.wMonth, today.wDay);
    // Indexed by note number with slot 0 left empty, as ListExternalNotes expects.
    std::vector<std::wstring> entries(kMaxSideNote + 1);
    for (int n = 1; n <= kMaxSideNote; ++n) entries[n] = store.Get(SideNoteValueName(n));
    setup.externalNotes = ListExternalNotes(entries);
    // Lives until the function returns, across the whole modal run.
    ui::TopmostHandOff handOff(owner);
    ExportWizard wizard(texts, std::move(setup));
    wizard.Run(owner);
}

// The text lookup captures texts by reference, so the catalogue must outlive the dialog.
ExportWizard::ExportWizard(const TextCatalogue& texts, Setup setup)
    : ui::Dialog([&texts](int id) { return texts.GetText(id); }),
      texts_(texts),
      setup_(std::move(setup)) {}

ExportWizard::~ExportWizard() {
    // A std::thread still joinable when destroyed ends the program, so an unfinished build is
    // waited for.
    if (worker_.joinable()) worker_.join();
}

INT_PTR ExportWizard::Run(HWND owner) {
    // Built on first use and reused by later runs.
    static const ui::DialogTemplate dialogTemplate = BuildTemplate();
    return RunModal(owner, dialogTemplate);
}

void ExportWizard::OnInit() {
    const ui::Dpi dpi = ui::Dpi::Of(hwnd());
    headingFont_ = ui::CreateMessageFont(dpi, true);
    // Both fonts come from the same call with the bold flag set; the heading and the first
    // description use them.
    boldFont_ = ui::CreateMessageFont(dpi, true);
    SendMessageW(Item(IDC_Label1), WM_SETFONT, reinterpret_cast<WPARAM>(headingFont_.get()), TRUE);
    SendMessageW(Item(IDC_LblDesc), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), TRUE);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0));

    // The list and the progress bar are common controls: made here, placed in dialog units.
    const RECT listRect = DialogUnits(10, 56, 300, 100);
    list_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, listRect.left,
        listRect.top, listRect.right - listRect.left, listRect.bottom - listRect.top, hwnd(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_ListView1)), nullptr, nullptr);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    const std::wstring nameColumn = texts_.GetText(kTextNameOfNote),
                       fileColumn = texts_.GetText(kTextFileCalculations);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(nameColumn.c_str());
    // Twips become pixels at 15 per pixel (96 DPI) and are then scaled: 2300 twips give 153 pixels
    // before scaling.
    column.cx = dpi.Scale(kNameColumnTwips / 15);
    ListView_InsertColumn(list_, 0, &column);
    column.pszText = const_cast<wchar_t*>(fileColumn.c_str());
    column.cx = dpi.Scale(kFileColumnTwips / 15);
    ListView_InsertColumn(list_, 1, &column);
    const std::wstring imageSuffix = texts_.GetText(kTextImage);
    for (size_t i = 0; i < setup_.externalNotes.size(); ++i) {
        const ExternalNoteRow& row = setup_.externalNotes[i];
        std::wstring name = row.image ? row.name + imageSuffix : row.name;
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = name.data();
        // The note number rides along in lParam, but StartBuild reads the checks back by position
        // i, so the items must stay in setup order.
        item.lParam = row.number;
        const int at = ListView_InsertItem(list_, &item);
        ListView_SetItemText(list_, at, 1, const_cast<wchar_t*>(row.path.c_str()));
        // Every note starts checked, matching ExternalNoteRow's default.
        ListView_SetCheckState(list_, at, TRUE);
    }

    const RECT barRect = DialogUnits(10, 80, 300, 10);
    progress_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, barRect.left, barRect.top,
                                barRect.right - barRect.left, barRect.bottom - barRect.top, hwnd(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_Progres)), nullptr,
                                nullptr);
    // A 0–100 range lets the worker's percent go straight to PBM_SETPOS.
    SendMessageW(progress_, PBM_SETRANGE32, 0, 100);
    // Caps the typed path at MAX_PATH, the size of Browse's buffer.
    SendMessageW(Item(IDC_TxtTargetFile), EM_LIMITTEXT, MAX_PATH, 0);
    ShowStep();
}

void ExportWizard::ShowStep() {
    Show(IDC_LblDesc, step_ == 0);
    Show(IDC_Lbldescrkop, step_ == 1);
    ShowWindow(list_, step_ == 1 ? SW_SHOW : SW_HIDE);
    // The target controls stay visible during the build and are only disabled.
    for (const int id : {IDC_LblDesc3, IDC_TxtTargetFile, IDC_Cmdbrowse}) Show(id, step_ >= 2);
    ShowWindow(progress_, step_ == kLastStep ? SW_SHOW : SW_HIDE);
    Enable(IDC_CmdPrev, step_ > 0 && !building_);
    Enable(IDC_CmdNext, step_ < kLastStep && !building_);
    Enable(IDC_CmdCancel, !building_);
    Enable(IDC_TxtTargetFile, !building_);
    Enable(IDC_Cmdbrowse, !building_);
    // The default fills the box only while it is empty, so a path the user typed survives Back and
    // Next.
    if (step_ == 2 && ItemText(IDC_TxtTargetFile).empty())
        SetItemText(IDC_TxtTargetFile, setup_.defaultTarget);
    // Keep the keyboard somewhere useful.
    const int focus = step_ == 1 ? IDC_ListView1 : step_ == 2 ? IDC_TxtTargetFile : IDC_CmdNext;
    // During the build the controls are disabled, so focus is left where it is.
    if (!building_)
        SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(focus)), TRUE);
}

void ExportWizard::Move(int delta) {
    int next = step_ + delta;
    // Skips the checklist in either direction: from step 0 with +1, 1 becomes 2; from step 2 with
    // -1, 1 becomes 0.
    if (next == 1 && setup_.externalNotes.empty()) next += delta;  // nothing to choose
    if (next < 0 || next > kLastStep) return;
    if (next == kLastStep) {
        const std::wstring target = ItemText(IDC_TxtTargetFile);
        // An empty or all-space target keeps the wizard at step 2, with a beep and focus on the
        // box.
        if (target.find_first_not_of(L' ') == std::wstring::npos) {
            SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_TxtTargetFile)),
                         TRUE);
            MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
    }
    step_ = next;
    // StartBuild sets building_ before ShowStep runs, so the last step appears with every button
    // disabled.
    if (step_ == kLastStep) StartBuild();
    ShowStep();
}

void ExportWizard::OnCommand(int id, int code, HWND) {
    if (building_) return;  // the build runs to its end: Back, Cancel and the close box wait
    switch (id) {
        case IDC_CmdNext:
            Move(+1);
            break;
        case IDC_CmdPrev:
            Move(-1);
            break;
        case IDC_Cmdbrowse:
            Browse();
            break;
        case IDOK:
            Move(+1);
            break;  // Enter
        case IDC_CmdCancel:
            if (code == BN_CLICKED || code == 0) Close(IDCANCEL);
            break;
    }
}

void ExportWizard::Browse() {
    const std::wstring title = texts_.GetText(kTextTransferVellumpadSDataAnd);
    wchar_t file[MAX_PATH] = {};
    const std::wstring current = ItemText(IDC_TxtTargetFile);
    // The current text seeds the dialog only when it fits the buffer together with its terminator.
    if (current.size() < MAX_PATH) wcscpy(file, current.c_str());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hwnd();
    // The filter is pairs of display text and pattern, ended by an extra zero.
    dialog.lpstrFilter = L"*.exe\0*.exe\0";
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.c_str();
    // A name typed without an extension gets ".exe", and replacing an existing file asks first.
    dialog.lpstrDefExt = L"exe";
    dialog.Flags =
        OFN_OVERWRITEPROMPT | OFN_LONGNAMES | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (GetSaveFileNameW(&dialog)) SetItemText(IDC_TxtTargetFile, file);
}

void ExportWizard::StartBuild() {
    // Set first, so OnCommand ignores every click while the notes save and the worker runs.
    building_ = true;
    // The package takes the files as they are on disk: the latest edits go there first.
    if (setup_.saveNotes) Guarded("export: save notes", setup_.saveNotes);
    SendMessageW(progress_, PBM_SETPOS, 0, 0);
    // The rows' checks as the user left them.
    for (size_t i = 0; i < setup_.externalNotes.size(); ++i)
        setup_.externalNotes[i].checked = ListView_GetCheckState(list_, static_cast<int>(i)) != 0;
    ExportRequest request;
    request.dataFolder = setup_.dataFolder;
    request.importerPath = setup_.importerPath;
    // Kept in target_ so the failure message names the file that was being built.
    request.targetPath = target_ = ItemText(IDC_TxtTargetFile);
    // The request holds copies, so the worker reads no member of the dialog except result_, which
    // it writes.
    request.externalNotes = setup_.externalNotes;
    request.exportTime = CurrentExportTime();
    request.computerName = ComputerNameOrUnknown();
    // The worker talks back only by posting to this handle, leaving every control to the UI
    // thread.
    const HWND window = hwnd();
    worker_ = std::thread([this, window, request = std::move(request)] {
        // Notes too large for this process end the export with a message, not the program.
        Guarded(
            "export: package",
            [&] {
                result_ = WriteExportPackage(request, [window](int percent) {
                    PostMessageW(window, kProgress, static_cast<WPARAM>(percent), 0);
                });
            },
            [&](std::string_view what) {
                // On failure the result is replaced by a failed one with step 9, its description
                // the failure text with each char widened to one wchar_t.
                result_ = ExportResult{};
                result_.step = 9;
                result_.description = std::wstring(what.begin(), what.end());
            });
        // Posted after result_ is set; OnFinished joins before reading it, so the write is
        // complete by then.
        PostMessageW(window, kFinished, 0, 0);
    });
}

std::optional<INT_PTR> ExportWizard::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message == kProgress) {
        // wParam carries the percent from WriteExportPackage's callback.
        SendMessageW(progress_, PBM_SETPOS, wParam, 0);
        return TRUE;
    }
    if (message == kFinished) {
        OnFinished();
        return TRUE;
    }
    return std::nullopt;
}

void ExportWizard::OnFinished() {
    // kFinished is the worker's last act, so this join returns promptly and makes result_ visible
    // here.
    if (worker_.joinable()) worker_.join();
    building_ = false;
    const std::wstring caption = texts_.GetText(kTextTransferVellumpadSDataAnd);
    if (result_.ok) {
        SendMessageW(progress_, PBM_SETPOS, 100, 0);
        MessageBoxW(hwnd(), texts_.GetText(kTextExportCompletedSuccessfully).c_str(),
                    caption.c_str(), MB_OK | MB_ICONINFORMATION);
        Close(IDOK);
        return;
    }
    // For a target problem the text reads heading, target path, ": ", description and the step in
    // brackets; otherwise "<step> <description> <error text>". Either way the dialog then closes
    // with IDABORT.
    const std::wstring step = std::to_wstring(result_.step);
    const std::wstring text =
        result_.targetProblem
            ? texts_.GetText(kTextProblemWithTargetFile) + target_ + L": " + result_.description +
                  L" (" + step + L")"
            : step + L" " + result_.description + L" " + texts_.GetText(kTextError);
    MessageBoxW(hwnd(), text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    Close(IDABORT);
}

}  // namespace vp
