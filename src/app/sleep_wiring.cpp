#include "app/sleep_wiring.h"

#include <commctrl.h>

#include "app/reminder_wiring.h"
#include "base/file_encoding.h"
#include "base/guarded.h"
#include "core/session_rules.h"
#include "core/settings_keys.h"
#include "core/ui/edit_main_note.h"
#include "notes/catalogue_note_texts.h"
#include "notes/ui/dont_ask_again_box.h"
#include "platform/win_ansi_codec.h"
#include "texts/text_ids.h"
#include "ui/dialog.h"

namespace vp {

namespace {

// Timers of the sleep mode on the main window, apart from the frame's own.
using main_window::kAutoSleepTimer;  // WegTimer
using main_window::kTopRepairTimer;  // toptimer after a wake
constexpr wchar_t kRescueFile[] = L"quicktmp.$$$";

}  // namespace

// ---- the main window as the controller sees it --------------------------------------------

void SleepWiring::Host::SetMinuteTimer(bool running) { app_.mainWindow().SetMinuteTimer(running); }

void SleepWiring::Host::StartTopTimer() { SetTimer(window_, kTopRepairTimer, 100, nullptr); }

void SleepWiring::Host::StartAutoSleepTimer() { SetTimer(window_, kAutoSleepTimer, 5, nullptr); }

void SleepWiring::Host::SetTopmost(bool) {
    // The "always on top" box may have changed since the settings were read: it decides.
    MainWindow& mainWindow = app_.mainWindow();
    mainWindow.SetAlwaysOnTop(mainWindow.alwaysOnTop());
}

void SleepWiring::Host::SetTaskbarButton(bool shown) { app_.mainWindow().SetTaskbarButton(shown); }

void SleepWiring::Host::LayOut() {
    RECT client{};
    GetClientRect(window_, &client);
    SendMessageW(window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void SleepWiring::Host::ForcedAutosave() { app_.ForcedSave(); }

void SleepWiring::Host::AskDontShowAgain(const std::wstring& text, std::wstring_view valueName) {
    const CatalogueNoteTexts texts(app_.texts());
    vp::AskDontShowAgain(app_.mainWindow().handle(), texts, app_.store(), {text, 1, 0}, valueName);
}

void SleepWiring::Host::WriteRescueFile() {
    const std::wstring text = app_.mainNote().Text();
    const std::wstring& folder = app_.state().notesFolder;
    if (text.empty() || folder.empty()) return;
    WriteFileAtomic(JoinPath(folder, kRescueFile), EncodeNoteCopy(text, win::WinAnsiCodec()));
}

bool SleepWiring::Host::FocuslessInputOn() {
    return app_.hooks().focuslessOn() || focuslessSuspended_;
}

void SleepWiring::Host::SetFocuslessHook(bool installed) {
    WindowHooks& hooks = app_.hooks();
    if (!installed) {
        if (hooks.focuslessOn()) {
            hooks.StopFocusless();
            focuslessSuspended_ = true;
        }
        return;
    }
    if (!focuslessSuspended_) return;
    focuslessSuspended_ = false;
    if (!hooks.StartFocusless({window_, note_}, app_.settings().ReadFocuslessIgnoreChars())) {
        app_.mainWindow().SetFocuslessSwitch(false, true);
    }
}

bool SleepWiring::Host::EndLabelEdit() {
    HWND tree = app_.mainWindow().tree();
    if (!tree || !TreeView_GetEditControl(tree)) return false;
    TreeView_EndEditLabelNow(tree, TRUE);
    return true;
}

bool SleepWiring::Host::ReminderAlertOpen() { return reminders_.AlertShown(); }

void SleepWiring::Host::ConfirmReminderAlert() { reminders_.ConfirmAlert(); }

// ---- what the application calls -------------------------------------------------------------

// Without the strip (it could not be made, or start-up has not loaded it yet) the window
// cannot sleep at an edge: it only hides, and a second start or the command box shows it.

void SleepWiring::Control::Sleep(bool animate) {
    if (!wiring_.StripLoaded()) {
        wiring_.app_.mainWindow().HideAsleep();
        return;
    }
    wiring_.sleep_->controller().GoToSleep(animate);
}

void SleepWiring::Control::Wake(bool skipDelay) {
    if (!wiring_.StripLoaded()) {
        wiring_.app_.mainWindow().ShowAwake(true);
        return;
    }
    SleepController& controller = wiring_.sleep_->controller();
    if (skipDelay) {
        controller.WakeDirect();
    } else {
        controller.Wake();
    }
}

bool SleepWiring::Control::Asleep() const {
    if (!wiring_.StripLoaded()) return !wiring_.app_.mainWindow().shown();
    return wiring_.sleep_->controller().IsSleeping() || !wiring_.host_.IsShown();
}

// ---- wiring -----------------------------------------------------------------------------------

SleepWiring::SleepWiring(App& app, ReminderWiring& reminders)
    : app_(app), host_(app, reminders), control_(*this) {
    sleep_ = std::make_unique<win::SleepMode>(
        host_, app_.store(),
        [&app](int id, std::wstring_view german) { return app.texts().GetText(id, german); });
    WireStripEvents(reminders);
    reminders.UseStripTimer();
    app_.SetSleepControl(&control_);
    // The strip is loaded while the settings are read (or the first start writes them), so that
    // the hotkey's outcome is known before start-up decides whether to sleep.
    app_.AddStep(Phase::EarlyStrip, "sleep",
                 [this] { shownEarly_ = sleep_->ShowStripEarly(GetModuleHandleW(nullptr)); });
    app_.AddStep(Phase::FirstStart, "sleep", [this] { Load(true); });
    app_.AddStep(Phase::ReadSettings, "sleep", [this] { Load(false); });
    // A start that stayed awake after all (the hotkey failed, say) takes the early strip back.
    app_.AddStep(Phase::StartEnded, "sleep", [this] {
        if (shownEarly_ && !sleep_->controller().IsSleeping()) sleep_->strip().Hide();
    });
    app_.AddQuestion(Phase::ExitQuestion, "sleep", [this] {
        Guarded("wake strip size", [&] { WriteStripSize(); });
        return true;
    });
    app_.AddStep(Phase::Exit, "sleep", [this] { Unload(); });
    app_.onOptionsApplied.push_back([this] {
        if (!sleep_->strip().hwnd()) return;
        SleepController& controller = sleep_->controller();
        controller.ReloadSettings();
        controller.ApplyTransparency();
    });
    app_.suspendWakeHotkey = [this] { sleep_->system().UnregisterHotkey(); };
    app_.registerWakeHotkey = [this] {
        if (!sleep_->strip().hwnd()) return true;
        SleepController& controller = sleep_->controller();
        controller.LoadSettings(false);
        return controller.RegisterWakeHotkey();
    };
}

SleepWiring::~SleepWiring() {
    mainWindowMessages_.Detach();
    app_.SetSleepControl(nullptr);
    app_.onSleepButton = nullptr;
    app_.suspendWakeHotkey = nullptr;
    app_.registerWakeHotkey = nullptr;
}

void SleepWiring::WireStripEvents(ReminderWiring& reminders) {
    win::WakeStripEvents& events = sleep_->strip().events();
    events.reminderCheck = [this, &reminders] {
        if (!unloaded_) reminders.OnStripTimer();
    };
    events.exit = [this] { app_.Exit(); };
    events.dropFiles = [this](const std::vector<std::wstring>& files) { OnFilesDropped(files); };
    events.calculations = [this] {
        if (app_.openCalculations) app_.openCalculations();
    };
    events.unitConverter = [this] {
        if (app_.openUnitConverter) app_.openUnitConverter();
    };
    events.taskManager = [this] {
        if (app_.openTaskManager) app_.openTaskManager();
    };
    events.ownPrograms = [this] {
        return app_.ownProgramCaptions ? app_.ownProgramCaptions() : std::vector<std::wstring>{};
    };
    events.ownProgram = [this](int slot) {
        if (app_.startOwnProgram) app_.startOwnProgram(slot);
    };
}

void SleepWiring::Load(bool firstStart) {
    if (loaded_) return;  // loaded once
    loaded_ = true;
    MainWindow& mainWindow = app_.mainWindow();
    host_.Attach(mainWindow.handle(), mainWindow.note());
    mainWindowMessages_.Attach(mainWindow.handle(),
                               [this](HWND, UINT message, WPARAM wParam,
                                      LPARAM) -> std::optional<LRESULT> {
                                   LRESULT result = 0;
                                   if (OnMainWindowMessage(message, wParam, result)) return result;
                                   return std::nullopt;
                               });
    // The wake hotkey arrives at the hidden hotkey window `tPc`.
    mainWindow.hotkeyWindow().TakeOver([this] { sleep_->controller().OnHotkey(); });
    sleep_->SetHotkeyWindow(mainWindow.hotkeyWindow().handle());

    const bool hotkeyRegistered = sleep_->Load(GetModuleHandleW(nullptr), firstStart);
    if (!StripLoaded()) {
        // Without the strip the window only hides when it sleeps (see Control).
        const DWORD error = GetLastError();
        const std::wstring text = app_.texts().GetText(kTextErrorInForm3Load) + L"Error " +
                                  std::to_wstring(error) + L"\r\n\r\n" +
                                  app_.texts().GetText(kTextPleaseReportThisErrorTo);
        MessageBoxW(nullptr, text.c_str(), L"Vellumpad", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
        return;
    }
    if (!hotkeyRegistered) app_.state().noSleepAtStart = true;
    if (!firstStart) Guarded("transparency", [&] { sleep_->controller().ApplyTransparency(); });
    app_.onSleepButton = [this] { sleep_->controller().OnSleepButton(); };
}

void SleepWiring::OnFilesDropped(const std::vector<std::wstring>& files) {
    // A drop onto the strip is a drop onto the main window.
    NoteAreaListener* notes = app_.mainWindow().noteAreaListener();
    if (notes && !files.empty()) notes->OnFilesDropped(files);
}

void SleepWiring::WriteStripSize() {
    if (!sleep_->strip().hwnd()) return;
    const StripSettings& strip = sleep_->controller().strip();
    app_.store().Set(setting::kStripLength, std::to_wstring(strip.length));
    app_.store().Set(setting::kStripThickness, std::to_wstring(strip.thickness));
}

void SleepWiring::Unload() {
    unloaded_ = true;
    if (!sleep_->strip().hwnd()) return;
    sleep_->strip().Hide();
    sleep_->system().UnregisterHotkey();
    if (HWND window = mainWindowMessages_.window()) {
        KillTimer(window, kAutoSleepTimer);
        KillTimer(window, kTopRepairTimer);
    }
}

BOOL CALLBACK SleepWiring::FindDialog(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && ui::IsDialogWindow(window)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

bool SleepWiring::PromptOpen() const {
    // A question of the program is a dialog of this thread, or a modal window that disabled
    // the main window: the user is being asked, the window must not go to sleep under it.
    if (!IsWindowEnabled(app_.mainWindow().handle())) return true;
    bool open = false;
    EnumThreadWindows(GetCurrentThreadId(), &SleepWiring::FindDialog,
                      reinterpret_cast<LPARAM>(&open));
    return open;
}

// ---- the main window's messages ---------------------------------------------------------------

bool SleepWiring::OnMainWindowMessage(UINT message, WPARAM wParam, LRESULT& result) {
    SleepController& controller = sleep_->controller();
    result = 0;
    switch (message) {
        case WM_ACTIVATEAPP:
            // The automatic sleep belongs to the taken-over message handling, which
            // "/nosubclass" leaves out.
            if (!wParam && !unloaded_ && !app_.state().noSubclass) {
                controller.SetModalPromptOpen(PromptOpen());
                controller.OnDeactivateApp(win::KeyDown(VK_SHIFT));
            }
            return false;
        case WM_TIMER:
            if (wParam == kAutoSleepTimer) {
                KillTimer(mainWindowMessages_.window(), kAutoSleepTimer);
                if (!unloaded_) controller.OnAutoSleepTimer();
                return true;
            }
            if (wParam == kTopRepairTimer) {
                KillTimer(mainWindowMessages_.window(), kTopRepairTimer);
                MainWindow& mainWindow = app_.mainWindow();
                if (host_.IsShown() && mainWindow.alwaysOnTop()) mainWindow.SetAlwaysOnTop(true);
                return true;
            }
            return false;
        case WM_SIZE:
            // The animation sizes the window step by step; the layout waits for its end.
            return host_.animating();
        default:
            return false;
    }
}

}  // namespace vp
