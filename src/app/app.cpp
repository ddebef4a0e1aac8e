#include "app/app.h"

#include <algorithm>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>

#include "base/file_encoding.h"
#include "core/command_box.h"
#include "core/removable_media.h"
#include "core/session_rules.h"
#include "core/settings_keys.h"
#include "core/web_address.h"
#include "core/ui/apply_texts.h"
#include "platform/clipboard_keeper.h"
#include "platform/fault_log.h"
#include "platform/file_helpers.h"
#include "platform/program_version.h"
#include "platform/settings_environment.h"
#include "platform/win_ansi_codec.h"
#include "platform/win_drives.h"
#include "remind/reminder_migration.h"
#include "notes/editor_keys.h"
#include "texts/text_ids.h"
#include "ui/dialog.h"
#include "ui/texts.h"
#include "../quicktext/quick_text_window_ids.h"

namespace vp {

namespace {

// A stored handle may be left by a toolbar control that has gone, or come from another computer:
// only the command box of a running toolbar control (its hidden edit box) gets commands.
bool IsToolbarCommandBox(HWND box) {
    if (!IsWindow(box) || GetDlgCtrlID(box) != quicktext::IDC_txtComm) return false;
    wchar_t className[64] = {};
    GetClassNameW(GetParent(box), className, 64);
    return lstrcmpW(className, quicktext::kControlWindowClass) == 0;
}

// Tab, Enter and Escape in the program's modeless dialogs (the network window, for one): the
// active window, when it is a dialog, gets the keys first.
bool IsModelessDialogMessage(MSG& message) {
    HWND active = GetActiveWindow();
    if (!active || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
    return ui::IsDialogWindow(active) && IsDialogMessageW(active, &message);
}

constexpr wchar_t kInstanceMutex[] = L"Local\\Vellumpad.Running";
constexpr wchar_t kRescueFile[] = L"quicktmp.$$$";
constexpr wchar_t kQuickTextFile[] = L"QuickText.dat";
constexpr wchar_t kFaultLogFile[] = L"vellumpad-faults.log";
// The help page shipped beside the program; a `HelpPage` web address replaces it.
constexpr wchar_t kLocalHelpPage[] = L"help\\index.html";
constexpr wchar_t kHelpPageSetting[] = L"HelpPage";
constexpr wchar_t kDonationPage[] = L"https://vellumpad.example.org/support";

// The version the about box shows: the program file's version resource.
std::wstring Version() { return win::ResourceVersion().Text(); }

// The running instance's command box, when the stored handle still names one.
HWND RunningCommandBox(const std::wstring& stored) {
    if (stored.empty() || stored.size() > 20) return nullptr;
    wchar_t* end = nullptr;
    const unsigned long long value = std::wcstoull(stored.c_str(), &end, 10);
    if (!end || *end != 0 || value == 0) return nullptr;
    HWND box = reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
    if (!IsWindow(box)) return nullptr;
    // A handle left behind by a crashed run may now belong to any other program's window:
    // only a box whose top-level window is our main window receives the command line.
    wchar_t className[64] = {};
    GetClassNameW(GetAncestor(box, GA_ROOT), className, 64);
    return lstrcmpW(className, MainWindow::kClassName) == 0 ? box : nullptr;
}

// Texts of the catalogue mark their line breaks as "\n".
std::wstring WithLineBreaks(std::wstring text) {
    for (size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at + 2))
        text.replace(at, 2, L"\r\n");
    return text;
}

void SendCommandText(HWND box, const std::wstring& text) {
    const std::string bytes = ToSystemCodePage(text);
    DWORD_PTR result = 0;
    // The receiver may show a question first; wait for it, but not for a hung program.
    SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.c_str()),
                        SMTO_ABORTIFHUNG, 10 * 60 * 1000, &result);
}

}  // namespace

App::App(HINSTANCE instance, std::wstring commandLine)
    : instance_(instance),
      commandLine_(std::move(commandLine)),
      messages_(nullptr),
      store_(&messages_),
      texts_(&messages_) {
    AddOwnSteps();
    // The main window's keys (Escape to sleep, the menu keys), then the dialog keys of the
    // active modeless dialog; filters added before the main window's go ahead of both.
    AddMessageFilter(FilterOrder::AfterMainWindow, "main window keys", [this](MSG& message) {
        return mainWindow_ && mainWindow_->PreTranslate(message);
    });
    AddMessageFilter(FilterOrder::AfterMainWindow, "modeless dialog keys",
                     [](MSG& message) { return IsModelessDialogMessage(message); });
    // The main window's own commands.
    commands_.Register(EditorCommand::ToggleBar,
                       {"toolbar", [this] { mainWindow_->ToggleBar(true); }, {}, {}});
    commands_.Register(EditorCommand::ToggleTree,
                       {"tree", [this] { mainWindow_->ToggleTree(); }, {}, {}});
    commands_.Register(EditorCommand::Reminders, {"reminder list", [this] {
                           PostMessageW(mainWindow_->handle(), WM_COMMAND, kMenuReminder, 0);
                       }, {}, {}});
}

// The application's own part of start-up and exit, step by step; where each runs among the
// subsystems' steps is the phase table's affair (core/program_phases.cpp).
void App::AddOwnSteps() {
    phases_.AddStep(Phase::FirstStart, "settings",
                    [this] { settings_->RunFirstStart(languageOffset_); });
    phases_.AddStep(Phase::FirstStart, "window", [this] { FirstStartWindow(); });
    phases_.AddStep(Phase::FirstStart, "notes folder", [this] { FirstStartNotesFolder(); });

    // Upgrade first, so everything read after it (the start count included) is in today's form.
    phases_.AddStep(Phase::ReadWindowSettings, "upgrade", [this] { Upgrade(); });
    phases_.AddStep(Phase::ReadWindowSettings, "donation",
                    [this] { CountStartAndAskForDonation(); });
    phases_.AddStep(Phase::ReadWindowSettings, "always on top",
                    [this] { mainWindow_->SetAlwaysOnTop(settings_->ReadAlwaysOnTop()); });
    phases_.AddStep(Phase::ReadWindowSettings, "layout",
                    [this] { mainWindow_->SetLayoutMode(settings_->ReadLayoutMode()); });
    phases_.AddStep(Phase::ReadWindowSettings, "window place", [this] { ReadWindowPlace(); });

    phases_.AddStep(Phase::ReadSettings, "recent files", [this] {
        for (int n = 2; n <= 6; ++n) mainWindow_->SetRecentFile(n, settings_->ReadRecentFile(n));
    });
    phases_.AddStep(Phase::ReadSettings, "colours", [this] {
        ApplyColours();
        mainWindow_->SetSeparatorRatio(settings_->ReadSeparatorRatio());
    });
    phases_.AddStep(Phase::ReadSettings, "note font and keys", [this] { ReadNoteFontAndKeys(); });
    phases_.AddStep(Phase::ReadSettings, "quick text", [this] { ReadQuickText(); });
    phases_.AddStep(Phase::ReadSettings, "toolbar", [this] { GreetToolbar(); });
    phases_.AddStep(Phase::ReadSettings, "fault log", [this] {
        if (settings_->ReadFaultLog() && !state_.notesFolder.empty())
            win::StartFaultLog(NotesFile(kFaultLogFile));
    });
    // The clipboard kept when Windows ended the last run.
    phases_.AddStep(Phase::ReadSettings, "kept clipboard", [this] {
        if (settings_->ReadKeepClipboard() && !state_.notesFolder.empty()) {
            win::RestoreKeptClipboard(mainWindow_->handle(), state_.notesFolder, win::WinAnsiCodec());
        }
    });

    phases_.AddStep(Phase::ExitQuestion, "recent files", [this] { WriteRecentFiles(); });
    phases_.AddStep(Phase::ExitQuestion, "quick text", [this] {
        if (!state_.notesFolder.empty()) {
            WriteFileAtomic(NotesFile(kQuickTextFile),
                            EncodeNoteCopy(mainWindow_->QuickText(), win::WinAnsiCodec()));
        }
    });
    phases_.AddQuestion(Phase::ExitQuestion, "main note",
                        [this] { return AskAboutMainNoteAtExit(); });
    phases_.AddStep(Phase::ExitQuestion, "toolbar goodbye", [this] { SendToToolbar(L"VPbye"); });
    phases_.AddStep(Phase::ExitQuestion, "rescue file", [this] {
        if (!exit_.keepRescueFile && !state_.notesFolder.empty()) {
            DeleteFileW(NotesFile(kRescueFile).c_str());
        }
    });
    phases_.AddStep(Phase::ExitQuestion, "window state", [this] { WriteWindowState(); });
    phases_.AddStep(Phase::ExitQuestion, "standard note", [this] { WriteStandardNote(); });
    phases_.AddQuestion(Phase::ExitQuestion, "removable media",
                        [this] { return AskAboutRemovableMedia(); });
    // A door that would not open ends the steps at the removable media; the program still
    // closes.
    phases_.AddStep(Phase::ExitQuestion, "kept clipboard", [this] {
        // Kept only when Windows ends the program.
        if (exit_.media != RemovableMediaOutcome::EndSteps && state_.shutdownExit &&
            settings_->ReadKeepClipboard() && !state_.notesFolder.empty()) {
            win::KeepClipboard(mainWindow_->handle(), state_.notesFolder, win::WinAnsiCodec());
        }
    });
    phases_.AddStep(Phase::ExitQuestion, "running flag", [this] {
        if (exit_.media != RemovableMediaOutcome::EndSteps) {
            store_.Set(setting::kRunningInstance, L"0");
        }
    });
    phases_.AddStep(Phase::ExitQuestion, "usage minutes", [this] {
        if (exit_.media == RemovableMediaOutcome::EndSteps) return;
        const int64_t minutes = int64_t(GetTickCount64() - state_.startTick) / 60000;
        settings_->AddUsageMinutes(double(minutes));
    });
}

App::~App() = default;

int App::Run() {
    // A program without its sleep wiring could not sleep or wake: a programming error.
    VP_ASSERT(sleep_ != nullptr);
    if (!sleep_) return 1;
    // 1-3: program-wide state.
    state_.startTick = GetTickCount64();
    state_.shutdownExit = true;
    state_.ntFamily = true;
    state_.newerWindows = true;

    // 4: a second start hands its command line over and ends.
    instanceMutex_.reset(CreateMutexW(nullptr, FALSE, kInstanceMutex));
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        HandOverToRunningInstance();
        return 0;
    }
    if (!StartUp()) return 0;

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (Filtered(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

void App::AddMessageFilter(FilterOrder order, std::string name,
                           std::function<bool(MSG&)> filter) {
    if (order == FilterOrder::BeforeMainWindow) {
        messageFilters_.insert(messageFilters_.begin() + static_cast<ptrdiff_t>(filtersBeforeMainWindow_),
                               {std::move(name), std::move(filter)});
        ++filtersBeforeMainWindow_;
    } else {
        messageFilters_.push_back({std::move(name), std::move(filter)});
    }
}

bool App::Filtered(MSG& message) {
    for (MessageFilter& entry : messageFilters_) {
        bool taken = false;
        Guarded(entry.name, [&] { taken = entry.filter(message); });
        if (taken) return true;
    }
    return false;
}

bool App::HandOverToRunningInstance() {
    // The running instance publishes its box early in its start; give a starting one a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (HWND box = RunningCommandBox(store_.Get(setting::kRunningInstance))) {
            SendCommandText(box, L"yy");
            SendCommandText(box, SecondStartCommand(commandLine_));
            return true;
        }
        Sleep(100);
    }
    return false;  // a stale handle: the command goes nowhere
}

bool App::StartUp() {
    // A start that will end asleep shows its wake strip before anything else: the strip is all
    // the user sees of such a start, and the main window with its controls, the texts and the
    // settings take most of it.
    if (StartWillSleep()) phases_.Run(Phase::EarlyStrip);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    // 8 (early, so that the window is built in the chosen language).
    Guarded("language", [&] {
        languageOffset_ = ChooseLanguage(store_, GetSystemDefaultLangID());
        texts_.SetLanguage(languageOffset_);
    });
    const TextLookup lookup = [this](int id, std::wstring_view german) {
        return texts_.GetText(id, german);
    };
    store_.SetTexts(lookup);
    settings_ = std::make_unique<Settings>(store_, ReadSettingsEnvironment(), lookup);

    mainWindow_ = std::make_unique<MainWindow>(instance_, texts_, static_cast<FrameController&>(*this));
    if (!mainWindow_->Create()) {
        MessageBoxW(nullptr, texts_.GetText(kTextTheMainWindowCouldNot).c_str(), L"Vellumpad",
                    MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
        return false;
    }
    messages_.SetOwner(mainWindow_->handle());
    SetWindowTextW(mainWindow_->handle(), L"Vellumpad");
    state_.layoutFactor = mainWindow_->layoutFactor();
    defaultNote_ = std::make_unique<EditMainNote>(
        mainWindow_->note(), texts_, [this](const std::wstring& caption) { mainWindow_->SetTitle(caption); });
    if (!note_) note_ = defaultNote_.get();
    state_.noSubclass = commandLine_ == L"/nosubclass";

    // 5: publish the command box.
    Guarded("command box", [&] {
        store_.CreateKey(kMainKey, RegRoot::CurrentUser);
        store_.Set(setting::kRunningInstance,
                   std::to_wstring(reinterpret_cast<UINT_PTR>(mainWindow_->commandBox())));
    });
    // 6: character set and decimal separator.
    Guarded("character set", [&] {
        win::UniqueFont font(CreateFontW(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                         0, L"MS Sans Serif"));
        LOGFONTW info{};
        if (font && GetObjectW(font.get(), sizeof(info), &info)) {
            state_.systemCharset = info.lfCharSet;
        }
        wchar_t separator[200] = {};
        if (GetLocaleInfoW(GetSystemDefaultLCID(), LOCALE_SDECIMAL, separator, 199) > 0) {
            state_.decimalSeparator = separator;
        }
    });
    // 7: the task bar button.
    Guarded("taskbar button", [&] { mainWindow_->SetTaskbarButton(settings_->ReadTaskBar()); });
    // 9: texts, the tree's first node, the untitled caption, the separator ratio.
    Guarded("texts and tree", [&] {
        ApplyTexts(mainWindow_->handle(), texts_);
        if (TreeView_GetCount(mainWindow_->tree()) == 0) {
            std::wstring mainNote = texts_.GetText(kTextMainNote);
            TVINSERTSTRUCTW item{};
            item.hInsertAfter = TVI_LAST;
            item.item.mask = TVIF_TEXT;
            item.item.pszText = mainNote.data();
            TreeView_InsertItem(mainWindow_->tree(), &item);
        }
        note_->SetCaption(texts_.GetText(kTextUntitled));
        mainWindow_->SetSeparatorRatio(frame::kDefaultRatio);
    });
    WireMenu();
    // 10: first start or the stored settings.
    if (!settings_->IsInitialised()) {
        FirstStart();
    } else {
        ReadSettings();
        if (state_.exiting) return false;  // the user gave up on the notes folder
    }
    // 11: reminder tasks missed since the last run.
    phases_.Run(Phase::MissedReminders);
    // 12: the rescue file.
    Guarded("rescue file", [&] { RestoreRescueFile(); });
    // 13.
    Guarded("no sleep at start", [&] { state_.noSleepAtStart |= settings_->ReadStartNoSleep(); });
    // 14.
    Guarded("start command line", [&] { CarryOutStartCommandLine(); });
    phases_.Run(Phase::StartEnded);
    return true;
}

// As far as the stored settings and the command line tell before anything is built: a later
// start (the first one offers its help awake), nothing to open, and "start without sleeping"
// off. A hotkey that cannot be registered still keeps the start awake; the strip is then
// taken back when the start ends.
bool App::StartWillSleep() {
    bool sleeps = false;
    Guarded("start will sleep", [&] {
        sleeps = Settings::IsInitialised(store_) && !Settings::ReadStartNoSleep(store_) &&
                 ParseStartCommandLine(commandLine_).kind == StartKind::Plain;
    });
    return sleeps;
}

void App::FirstStart() {
    state_.firstStart = true;
    phases_.Run(Phase::FirstStart);
}

void App::FirstStartWindow() {
    mainWindow_->SetAlwaysOnTop(true);
    mainWindow_->SetStatusLineShown(true);
    mainWindow_->SetLayoutMode(2);
    mainWindow_->SetEscapeSleeps(true);
    ApplyColours();
    mainWindow_->SetClockShown(true);
}

void App::FirstStartNotesFolder() {
    // My Documents\Vellumpad, or the program's folder without My Documents.
    const std::wstring folder = settings_->ReadNotesFolderSetting();
    state_.notesFolder = folder == L"{app}" || folder.empty() ? ProgramFolder() : folder;
    CreateDirectoryW(state_.notesFolder.c_str(), nullptr);
    const std::wstring note4 = NotesFile(L"quicktmp.004");
    if (!FileExists(note4)) {
        WriteFileAtomic(
            note4, EncodeNoteCopy(texts_.GetText(kTextVellumpad) + L" 4", win::WinAnsiCodec()));
    }
}

void App::ReadSettings() {
    phases_.Run(Phase::ReadWindowSettings);
    if (!ChooseNotesFolder()) return;
    phases_.Run(Phase::ReadSettings);
}

void App::Upgrade() {
    settings_->RunUpgrade({[](SettingsStore& store) { MigrateLegacyReminders(store); }});
}

void App::CountStartAndAskForDonation() {
    const int64_t count = settings_->CountStart();
    if (ShouldAskForDonation(count, settings_->ReadDonationDeclined())) {
        AskForDonation(count + 1);
    }
}

void App::ReadWindowPlace() {
    mainWindow_->SetStatusLineShown(settings_->ReadStatusLine());
    int top = settings_->ReadTop(), left = settings_->ReadLeft();
    int width = settings_->ReadWidth(), height = settings_->ReadHeight();
    // Without a stored size (a run that never ended cleanly) the designed size is kept:
    // the stored fallback of 600 twips would leave a window too small to use.
    if (store_.Get(setting::kWidth).empty()) width = frame::kInitialWidth;
    if (store_.Get(setting::kHeight).empty()) height = frame::kInitialHeight;
    // A size from another screen must not put the window out of reach.
    const int screenWidth = mainWindow_->PixelsToTwips(
        std::max(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CXSCREEN)));
    const int screenHeight = mainWindow_->PixelsToTwips(
        std::max(GetSystemMetrics(SM_CYVIRTUALSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    width = std::min(width, std::max(600, screenWidth));
    height = std::min(height, std::max(600, screenHeight));
    if (left > screenWidth - 300) left = 10;
    if (top > screenHeight - 300) top = 10;
    mainWindow_->SetBoundsInTwips(left, top, width, height);
}

void App::ReadNoteFontAndKeys() {
    mainWindow_->SetEscapeSleeps(settings_->ReadEscapeSleeps());
    const std::wstring name = settings_->ReadFontName();
    const auto size = settings_->ReadFontSize();
    if (!name.empty() && name.size() < LF_FACESIZE && size && *size < 200) {
        LOGFONTW font{};
        font.lfHeight = -static_cast<LONG>(*size * mainWindow_->dpi() / 72 + 0.5);
        font.lfWeight = settings_->ReadFontBold().value_or(false) ? FW_BOLD : FW_NORMAL;
        font.lfItalic = settings_->ReadFontItalic().value_or(false);
        font.lfCharSet = static_cast<BYTE>(settings_->ReadFontCharset());
        lstrcpynW(font.lfFaceName, name.c_str(), LF_FACESIZE);
        mainWindow_->SetNoteFont(font, *size);
    }
    mainWindow_->SetClockShown(settings_->ReadClock());
    mainWindow_->SetVolumeKeysChecked(settings_->ReadVolumeKeysOn());
}

void App::ReadQuickText() {
    std::string bytes;
    if (ReadWholeFile(NotesFile(kQuickTextFile), bytes) == 0) {
        mainWindow_->SetQuickText(DecodeNoteCopy(bytes, win::WinAnsiCodec()));
    }
}

void App::GreetToolbar() {
    const std::wstring toolbar = store_.Get(setting::kQuickTextToolbar);
    if (!toolbar.empty()) {
        toolbarBox_ = reinterpret_cast<HWND>(
            static_cast<UINT_PTR>(std::wcstoull(toolbar.c_str(), nullptr, 10)));
        SendToToolbar(L"VPset" + mainWindow_->QuickText());
    }
}

bool App::ChooseNotesFolder() {
    std::wstring folder = store_.Get(setting::kNotesFolder);
    if (folder == L"{app}") folder = ProgramFolder();
    // Only when the stored folder fails: asking for the documents folder loads the shell.
    const auto standard = [] { return JoinPath(SpecialFolderPath(CSIDL_PERSONAL), L"Vellumpad"); };
    if (folder.empty()) {
        folder = standard();
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::wstring question = texts_.GetText(kTextInvalidPathForTheVellumpads);
        std::wstring button = texts_.GetText(kTextDoYouWantToUse);
        std::erase(button, L'&');
        std::erase(button, L'?');
        question += L"\r\n" + folder + L"\r\n\r\n" + button;
        // No owner: the main window is not shown yet, and the box must not hide behind it.
        const int answer = MessageBoxW(nullptr, question.c_str(), L"Vellumpad",
                                       MB_OKCANCEL | MB_ICONWARNING | MB_SYSTEMMODAL);
        if (answer != IDOK) {
            mainWindow_->hotkeyWindow().GiveBack();
            state_.exiting = true;
            Unload();
            return false;
        }
        folder = standard();
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    state_.notesFolder = folder;
    return true;
}

void App::RestoreRescueFile() {
    std::string bytes;
    if (ReadWholeFile(NotesFile(kRescueFile), bytes) != 0) return;
    note_->Select();
    note_->SetText(JoinRescuedText(note_->Text(), DecodeNoteCopy(bytes, win::WinAnsiCodec())));
    note_->SetCaption(texts_.GetText(kTextUntitled));
}

void App::CarryOutStartCommandLine() {
    const StartCommand command = ParseStartCommandLine(commandLine_);
    switch (command.kind) {
        case StartKind::Plain:
            if (state_.firstStart && note_->Text().empty()) {
                mainWindow_->ShowAwake(true);
                OfferHelp();
            } else if (state_.noSleepAtStart) {
                mainWindow_->ShowAwake(true);
            } else {
                sleep_->Sleep(false);
            }
            return;
        case StartKind::AddFile: {
            const std::wstring previous = note_->Text();
            std::wstring loaded;
            if (note_->ReadFile(command.path, loaded)) note_->SetText(loaded + previous);
            mainWindow_->ShowAwake(true);
            return;
        }
        case StartKind::Open:
            if (command.open.maximize) mainWindow_->Maximize();
            mainWindow_->ShowAwake(true);
            if (command.open.hideTree && mainWindow_->treeShown()) mainWindow_->ToggleTree();
            note_->Select();
            if (!command.open.path.empty() && note_->Load(command.open.path)) {
                note_->SetCaption(command.open.path);
            }
            return;
    }
}

void App::AskForDonation(int64_t raisedCount) {
    const std::wstring text = WithLineBreaks(
        texts_.GetTextFormatted(kTextYouHaveNowStartedVellumpad, {}, std::to_wstring(raisedCount)));
    const int answer = hooks_.MessageBoxWithCaptions(
        mainWindow_->handle(), text, L"Vellumpad", MB_YESNOCANCEL | MB_ICONINFORMATION | MB_SYSTEMMODAL,
        {texts_.GetText(kTextSupport), texts_.GetText(kTextLater),
         texts_.GetText(kTextDonTAskAgain), L""});
    if (answer == IDYES) {
        ShellExecuteW(nullptr, L"open", kDonationPage, nullptr, nullptr, SW_SHOWNORMAL);
        store_.Set(setting::kNoDonation, L"2");
    } else if (answer == IDCANCEL) {
        store_.Set(setting::kNoDonation, L"1");
    }
}

void App::ApplyColours() {
    const NoteColours stored = settings_->ReadColours();
    mainWindow_->SetColours({stored.window, stored.noteBackground, stored.noteText});
}

void App::WireMenu() {
    mainWindow_->SetMenuAction(kMenuSleep, [this] { OnSleepRequested(); });
    mainWindow_->SetMenuAction(kMenuHelp, [this] { OfferHelp(); });
    mainWindow_->SetMenuAction(kMenuExit, [this] { Exit(); });
    mainWindow_->SetMenuAction(kMenuSaveAs, [this] { note_->SaveAs(); });
    mainWindow_->SetMenuAction(kMenuAbout, [this] {
        const std::wstring text =
            L"Vellumpad " + Version() + L"\r\n\r\n" + texts_.GetText(kTextASmallNotepadThatStays);
        std::wstring caption =
            texts_.GetText(kTextAbout);  // the menu entry's name, without its "&"
        caption.erase(std::remove(caption.begin(), caption.end(), L'&'), caption.end());
        MessageBoxW(mainWindow_->handle(), text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
    });
}

std::wstring App::NotesFile(std::wstring_view name) const {
    return JoinPath(state_.notesFolder, name);
}

std::wstring App::ProgramFolder() const {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    const size_t slash = folder.find_last_of(L'\\');
    return slash == std::wstring::npos ? folder : folder.substr(0, slash);
}

void App::Wake(bool focusNote) {
    if (sleep_->Asleep()) sleep_->Wake(true);
    mainWindow_->ShowAwake(focusNote);
}

// ---- help -----------------------------------------------------------------------------------

void App::OfferHelp() {
    note_->Select();
    const std::wstring text = note_->Text();
    if (note_->Changed() && !text.empty() && text != L" " && !AskSaveMainNote()) return;
    const std::wstring question = texts_.GetText(
        kTextAVideoDemonstrationOfVellumpad,
        L"Vellumpad kann online eine Video-Demonstation der Benutzung vorspielen. Wollen Sie "
        L"diese jetzt sehen? Wenn Sie auf \"Nein\" klicken, wird die Hilfedatei (readme.txt) "
        L"geöffnet.");
    const int answer = MessageBoxW(mainWindow_->handle(), question.c_str(), L"Vellumpad",
                                   MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL);
    if (answer == IDYES) {
        // `HelpPage` may name a web address; a value naming a program or a file is ignored.
        std::wstring page = settings_->Text(kHelpPageSetting);
        if (!IsPlainWebAddress(page)) page = JoinPath(ProgramFolder(), kLocalHelpPage);
        if (reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", page.c_str(), nullptr,
                                                    nullptr, SW_SHOWNORMAL)) <= 32) {
            OpenHelpFile();  // no browser or no page: the help file instead
        }
    } else {
        OpenHelpFile();
    }
}

void App::OpenHelpFile() {
    mainWindow_->ShowAwake(true);
    const std::wstring name = texts_.germanMode() ? L"readme.txt" : L"readmeen.txt";
    std::string bytes;
    const DWORD error = ReadWholeFile(JoinPath(ProgramFolder(), name), bytes);
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        MessageBoxW(mainWindow_->handle(), texts_.GetText(kTextNoHelpFileFound).c_str(), L"Vellumpad",
                    MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
        return;
    }
    if (error != 0) {
        MessageBoxW(mainWindow_->handle(), texts_.GetText(kTextNoHelpFileOrInvalid).c_str(),
                    L"Vellumpad", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
        return;
    }
    note_->Select();
    note_->SetText(FromSystemCodePage(bytes));
    note_->SetChanged(false);
    note_->SetCaption(L"");
}

// ---- command box ----------------------------------------------------------------------------

void App::OnCommandBoxText(const std::wstring& text) {
    const BoxCommand command = ParseBoxCommand(text);
    switch (command.kind) {
        case BoxCommandKind::Nothing:
        case BoxCommandKind::KeepText:
            return;
        case BoxCommandKind::CommunicationError:
            MessageBoxW(mainWindow_->handle(), L"VDDE Communication Error", L"Vellumpad",
                        MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
            mainWindow_->SetCommandBoxText(L"");
            return;
        case BoxCommandKind::Exit:
            Exit();
            return;
        case BoxCommandKind::ToolbarIsRunning:
            GreetToolbar();
            break;
        case BoxCommandKind::ToolbarSet:
            mainWindow_->SetQuickText(command.argument);
            break;
        case BoxCommandKind::ToolbarPut:
            mainWindow_->SetQuickText(command.argument);
            PutQuickTextIntoNote(true);
            break;
        case BoxCommandKind::ToolbarWake:
            Wake(true);
            break;
        case BoxCommandKind::ToolbarBye:
            toolbarBox_ = nullptr;
            break;
        case BoxCommandKind::UnknownVp:
            break;
        case BoxCommandKind::Wake:
            Wake(true);
            return;  // the box keeps its text
        case BoxCommandKind::AddFile:
            Wake(true);
            AddFileToMainNote(command.argument);
            break;
        case BoxCommandKind::OpenCommandLine:
            Wake(true);
            OpenHandedOverCommandLine(command.argument);
            return;
    }
    mainWindow_->SetCommandBoxText(L"");
}

void App::AddFileToMainNote(const std::wstring& path) {
    if (note_->Locked()) {
        MessageBeep(MB_OK);
        return;
    }
    note_->Select();
    const std::wstring previous = note_->Text();
    std::wstring loaded;
    if (!note_->ReadFile(path, loaded)) return;
    const std::wstring head = previous.empty() ? previous : previous + L"\r\n\r\n";
    note_->SetText(head + loaded);
    note_->SetCursor(previous.size());
}

void App::OpenHandedOverCommandLine(const std::wstring& commandLine) {
    note_->Select();
    const OpenRequest request = ParseOpenRequest(commandLine);
    if (request.maximize) mainWindow_->Maximize();
    if (request.hideTree && mainWindow_->treeShown()) mainWindow_->ToggleTree();
    const std::wstring text = note_->Text();
    if (note_->Changed() && !text.empty() && text != L" " && !AskSaveMainNote()) return;
    if (!request.path.empty()) note_->Load(request.path);
    mainWindow_->SetCommandBoxText(L"");
}

bool App::AskSaveMainNote() {
    const std::wstring name = NoteNameForPrompt(note_->Text());
    const std::wstring prompt =
        texts_.germanMode() ? L"Sollen die Änderungen von \"" + name + L"...\" gespeichert werden?"
                            : texts_.GetText(kTextDoYouWantToSaveThe) + name + L"...";
    const int answer = MessageBoxW(mainWindow_->handle(), prompt.c_str(), L"Vellumpad",
                                   MB_YESNOCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
        const std::wstring caption = note_->Caption();
        if (CaptionNamesFile(caption, texts_.GetText(kTextUntitled),
                             texts_.GetText(kTextSavedNote))) {
            return note_->SaveTo(caption);
        }
        return note_->SaveAs();
    }
    return true;
}

void App::SendToToolbar(const std::wstring& text) {
    if (!toolbarBox_) return;
    if (!IsToolbarCommandBox(toolbarBox_)) {
        toolbarBox_ = nullptr;  // the toolbar control is gone
        return;
    }
    SendCommandText(toolbarBox_, text);
}

void App::OnQuickTextChangedByUser(const std::wstring& text) { SendToToolbar(L"VPset" + text); }

void App::PutQuickTextIntoNote(bool byToolbar) {
    HWND text1 = mainWindow_->note();
    // The note's own visibility: while the window sleeps the toolbar's text still goes in.
    const bool noteShown = (GetWindowLongPtrW(text1, GWL_STYLE) & WS_VISIBLE) != 0;
    if (!noteShown || note_->Locked()) {
        MessageBeep(MB_OK);
        return;
    }
    DWORD start = 0, end = 0;
    SendMessageW(text1, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const std::wstring note = ui::WindowText(text1);
    start = std::min<DWORD>(start, DWORD(note.size()));
    end = std::clamp<DWORD>(end, start, DWORD(note.size()));
    // The selection stays, followed by the quick text; one undoable edit, as typing would be.
    const std::wstring replacement = note.substr(start, end - start) + mainWindow_->QuickText();
    SendMessageW(text1, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(replacement.c_str()));
    // After the toolbar's Enter its own box is its affair; an Enter here is a change it hears of.
    if (byToolbar)
        mainWindow_->SetQuickText(L"");
    else
        mainWindow_->ClearQuickTextByUser();
}

// ---- frame events ---------------------------------------------------------------------------

void App::ForcedSave() { phases_.Run(Phase::ForcedSave); }

void App::OnSleepRequested() {
    if (onSleepButton) {
        onSleepButton();
        return;
    }
    ForcedSave();
    sleep_->Sleep(true);
}

void App::OnMinuteTick() { phases_.Run(Phase::MinuteTick); }

void App::OnFocuslessSwitch(bool on) {
    if (on) {
        const bool ignore = settings_->ReadFocuslessIgnoreChars();
        if (!hooks_.StartFocusless({mainWindow_->handle(), mainWindow_->note()}, ignore)) {
            mainWindow_->SetFocuslessSwitch(false, true);
        }
    } else {
        hooks_.StopFocusless();
    }
}

// The status line's gesture gave the main window's message handling back. The
// messages it stood for are handled by their owners (the sleep wiring's subclass honours
// "/nosubclass", the reminder service takes the power messages), so nothing is left to give.
void App::OnGiveBackGesture() {}

// ---- shut-down --------------------------------------------------------------------------------

void App::Exit() {
    if (closing_) return;
    state_.shutdownExit = false;
    if (QueryUnload()) {
        Unload();
    } else {
        state_.shutdownExit = true;
        mainWindow_->SetAlwaysOnTop(mainWindow_->alwaysOnTop());
    }
}

bool App::OnExitRequested(bool windowsEnding) {
    if (closing_) return true;
    state_.shutdownExit = windowsEnding;
    if (!QueryUnload()) {
        state_.shutdownExit = true;
        mainWindow_->SetAlwaysOnTop(mainWindow_->alwaysOnTop());
        return false;
    }
    Unload();
    return true;
}

bool App::QueryUnload() {
    exit_ = {};
    exit_.shownNote = note_->ShownNote();
    note_->Select();
    // Out of the topmost layer while the questions are asked; the setting (`vor`) stays.
    mainWindow_->LeaveTopmostLayer();
    // The always-on-top repair, in 10 seconds.
    SetTimer(mainWindow_->handle(), main_window::kTopTimer, 10000, nullptr);
    if (!phases_.Ask(Phase::ExitQuestion)) return false;
    state_.exiting = true;
    return true;
}

void App::WriteRecentFiles() {
    for (int n = 2; n <= 6; ++n) {
        const std::wstring file = mainWindow_->RecentFile(n);
        if (!file.empty() && file != texts_.GetText(kTextEmptyExit) && file != L"(Leer)") {
            store_.Set(setting::kRecentFilePrefix + std::to_wstring(n), file);
        }
    }
}

bool App::AskAboutMainNoteAtExit() {
    // A fault here must not lose the note: it cancels the exit, as a cancelled question does.
    bool goOn = false;
    Guarded("main note at exit", [&] { goOn = SaveOrRescueMainNote(); });
    return goOn;
}

bool App::SaveOrRescueMainNote() {
    const std::wstring text = note_->Text();
    exit_.caption = note_->Caption();
    const std::wstring untitled = texts_.GetText(kTextUntitled);
    exit_.namesFile = CaptionNamesFile(exit_.caption, untitled, texts_.GetText(kTextSavedNote));
    if (!note_->Changed() || text.empty()) return true;
    if (state_.reminderShutdown) {
        if (exit_.namesFile) {
            note_->SaveTo(exit_.caption);
        } else {
            exit_.keepRescueFile = true;
        }
    } else if (exit_.caption == untitled && (state_.shutdownExit || GetKeyState(VK_SHIFT) < 0)) {
        exit_.keepRescueFile = true;
    } else {
        const std::wstring name = exit_.namesFile ? exit_.caption : NoteNameForPrompt(text);
        const std::wstring prompt =
            texts_.germanMode()
                ? L"Sollen die Änderungen von \"" + name + L"...\" gespeichert werden?"
                : texts_.GetText(kTextDoYouWantToSaveThe) + L"\"" + name + L"...\"?";
        const std::wstring third = state_.shutdownExit ? texts_.GetText(kTextNoShutdown)
                                                       : L"&" + texts_.GetText(kTextCancel);
        const int answer = hooks_.MessageBoxWithCaptions(
            mainWindow_->handle(), prompt, texts_.GetText(kTextExitVellumpadExit),
            MB_YESNOCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL,
            {texts_.GetText(kTextYesExit), texts_.GetText(kTextNoExit), third, L""},
            mainWindow_->handle());
        if (answer == IDCANCEL) return false;
        if (answer == IDYES) {
            if (!exit_.namesFile) {
                if (!note_->SaveAs()) return false;
            } else {
                note_->SaveTo(exit_.caption);
            }
            note_->SetChanged(false);
        }
    }
    if (!exit_.keepRescueFile) return true;
    // The note must survive: when the rescue file cannot be written, the user decides.
    const DWORD error =
        state_.notesFolder.empty()
            ? ERROR_PATH_NOT_FOUND
            : WriteFileAtomic(NotesFile(kRescueFile), EncodeNoteCopy(text, win::WinAnsiCodec()));
    if (error == 0 || state_.reminderShutdown) return true;
    const std::wstring warning = WithLineBreaks(texts_.GetTextFormatted(
        kTextTheUnsavedMainNoteCould, NotesFile(kRescueFile), std::to_wstring(error)));
    return MessageBoxW(mainWindow_->handle(), warning.c_str(), L"Vellumpad",
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SYSTEMMODAL) == IDYES;
}

void App::WriteStandardNote() {
    const std::wstring standard = store_.Get(setting::kStartNote);
    if (!standard.empty() && standard[0] == L'5') {
        store_.Set(setting::kStartNote, L"5" + std::to_wstring(exit_.shownNote));
    } else if (!standard.empty() && standard[0] == L'6') {
        store_.Set(setting::kStartNote, L"6" + (exit_.namesFile ? exit_.caption : L"(Unbekannt)"));
    }
}

bool App::AskAboutRemovableMedia() {
    // Asked only when Windows ends the program.
    if (!state_.shutdownExit || !settings_->ReadRemovableMediaWarning()) return true;
    win::WinDriveQuery drives;
    win::WinMciCommands mci;
    exit_.media = WarnAboutRemovableMedia(
        drives, mci, texts_.GetText(kTextRemovableMediaInDrive), [&](const std::wstring& prompt) {
            const int answer = hooks_.MessageBoxWithCaptions(
                mainWindow_->handle(), prompt, texts_.GetText(kTextExitVellumpadExit),
                MB_YESNOCANCEL | MB_ICONWARNING | MB_SYSTEMMODAL,
                {L"OK", texts_.GetText(kTextEject), texts_.GetText(kTextNoShutdown), L""},
                mainWindow_->handle());
            return answer == IDYES  ? RemovableMediaAnswer::Ok
                   : answer == IDNO ? RemovableMediaAnswer::Eject
                                    : RemovableMediaAnswer::NoShutdown;
        });
    return exit_.media != RemovableMediaOutcome::CancelExit;
}

void App::WriteWindowState() {
    const RECT bounds = mainWindow_->BoundsInTwips();
    store_.Set(setting::kTop, std::to_wstring(bounds.top));
    store_.Set(setting::kLeft, std::to_wstring(bounds.left));
    store_.Set(setting::kWidth, std::to_wstring(bounds.right - bounds.left));
    store_.Set(setting::kHeight, std::to_wstring(bounds.bottom - bounds.top));
    store_.Set(setting::kLayoutMode, std::to_wstring(mainWindow_->layoutMode()));
    store_.Set(setting::kAlwaysOnTop, mainWindow_->alwaysOnTop() ? L"1" : L"0");
    const LOGFONTW& font = mainWindow_->noteFont();
    settings_->WriteFontSize(mainWindow_->noteFontPoints());
    store_.Set(setting::kFontName, font.lfFaceName);
    settings_->WriteSwitch(setting::kFontBold, font.lfWeight >= FW_BOLD);
    settings_->WriteSwitch(setting::kFontItalic, font.lfItalic != 0);
    settings_->WriteNumber(setting::kFontCharset, font.lfCharSet);
    // Nothing can lock the note yet: a lock stored by an earlier version is kept as it was.
    settings_->WriteSwitch(setting::kNoteLocked, note_->Locked());
    settings_->WriteSwitch(setting::kVolumeKeys, mainWindow_->volumeKeysChecked());
    settings_->WriteSeparatorRatio(mainWindow_->separatorRatio());
}

void App::Unload() {
    closing_ = true;
    phases_.Run(Phase::Exit);
    hooks_.StopFocusless();
    if (mainWindow_ && IsWindow(mainWindow_->handle())) {
        DestroyWindow(mainWindow_->handle());
    } else {
        PostQuitMessage(0);
    }
}

}  // namespace vp
