/*
 * Connects the program's tool windows and dialogs to the application and its main window. The
 * constructor hands App callables that open each tool and registers steps. WireMenus binds the
 * menu entries, builds the sketch bar, turns on the volume keys when their switch is ticked and
 * loads the own-programs list. Close tears the tool windows down at exit. A message filter lets an
 * open converter or calculations window see each message first. Longer-lived tools are made on
 * first use and kept in unique_ptrs, and modal dialogs live only inside the method that runs them.
 */
#include "app/tool_wiring.h"

#include "app/app.h"
#include "core/setting_text.h"
#include "core/settings_keys.h"
#include "notes/ui/dont_ask_again_box.h"
#include "tools/ui/own_programs_dialog.h"
#include "tools/ui/system_info_dialog.h"
#include "tools/ui/task_manager_dialog.h"
#include "tools/ui/text_from_screen_dialog.h"

namespace vp {

// The two callables assigned below read the note handle and the exiting flag each time they are
// called, so the tools see the main window and the exit state as they are then, not as at
// construction.
ToolWiring::ToolWiring(App& app) : app_(app), context_{app.texts(), L".", true, nullptr, {}, {}} {
    context_.note = [this] { return app_.mainWindow().note(); };
    context_.exiting = [this] { return app_.state().exiting; };
    // Each hook set on App here points into this object; the destructor sets every one back to
    // null, so App cannot call into a destroyed ToolWiring.
    app_.openUnitConverter = [this] { OpenUnitConverter(); };
    app_.openCalculations = [this] { OpenCalculations(); };
    app_.ownProgramCaptions = [this] {
        // One caption per slot, empty for a slot without a menu entry: entries for slots 0 and 2
        // give {caption0, "", caption2, ...}. entry.slot is used as the index, so each must be
        // below kOwnProgramSlots.
        std::vector<std::wstring> captions(tools::kOwnProgramSlots);
        for (const auto& entry : tools::OwnProgramMenu(ownPrograms_.slots()))
            captions[static_cast<size_t>(entry.slot)] = entry.caption;
        return captions;
    };
    app_.startOwnProgram = [this](int slot) { StartOwnProgram(slot); };
    app_.openTaskManager = [this] { OpenTaskManager(); };
    app_.applyVolumeKeys = [this] { ApplyVolumeKeys(); };
    app_.openTextFromScreen = [this] { OpenTextFromScreen(); };
    // The frame exists from here on (the first start writes the calculator entry before).
    app_.AddStep(Phase::ReadSettings, "tools", [this] { WireMenus(); });
    // Both phases run WireMenus; the !sketch_ check inside keeps the sketch bar to one, while the
    // menu actions, the volume switch and the own-programs list are set again.
    app_.AddStep(Phase::FirstStart, "tools", [this] { WireMenus(); });
    // True means the message was used. The converter gets the first try and the calculations
    // window the second, each only while it is open.
    app_.AddMessageFilter(App::FilterOrder::AfterMainWindow, "tool window keys",
                          [this](MSG& message) {
        if (converter_ && converter_->IsOpen() && converter_->PreTranslate(message)) return true;
        return calculations_ && calculations_->IsOpen() && calculations_->PreTranslate(message);
    });
    app_.AddStep(Phase::Exit, "tools", [this] { Close(); });
}

ToolWiring::~ToolWiring() {
    app_.openUnitConverter = nullptr;
    app_.openCalculations = nullptr;
    app_.ownProgramCaptions = nullptr;
    app_.startOwnProgram = nullptr;
    app_.openTaskManager = nullptr;
    app_.applyVolumeKeys = nullptr;
    app_.openTextFromScreen = nullptr;
}

// The menu lambdas fetch app_.mainWindow() and sketch_ when clicked rather than keeping what they
// are here.
void ToolWiring::WireMenus() {
    MainWindow& mainWindow = app_.mainWindow();
    mainWindow.SetMenuAction(kMenuConverter, [this] { OpenUnitConverter(); });
    mainWindow.SetMenuAction(kMenuCalculations, [this] { OpenCalculations(); });
    mainWindow.SetMenuAction(kMenuAddOwn, [this] { OpenOwnProgramsDialog(); });
    mainWindow.SetMenuAction(kMenuTaskManager, [this] { OpenTaskManager(); });
    mainWindow.SetMenuAction(kMenuSystemInfo, [this] { OpenSystemInfo(); });
    mainWindow.SetMenuAction(kMenuScreenRuler, [this] { OpenScreenRuler(); });
    // Later changes of the switch come in through this callback; its state at start-up is applied
    // near the end of this method.
    mainWindow.onVolumeKeysSwitch = [this](bool on) { SwitchVolumeKeys(on); };
    // Built once. When CreateBar fails, sketch_ is kept but neither the bar nor the note-area
    // mouse hook is installed; the save-image entry still calls into it.
    if (!sketch_) {
        SketchHost host;
        host.note = mainWindow.note();
        host.image = mainWindow.imageNote();
        host.saveFolder = [this] { return app_.settings().ReadSaveFolder(); };
        sketch_ = std::make_unique<SketchMode>(app_.texts(), std::move(host));
        if (sketch_->CreateBar(mainWindow.handle())) {
            mainWindow.SetSketchBar(sketch_->hwnd(),
                               [this](int height) { return sketch_->PreferredWidth(height); });
            mainWindow.onNoteAreaMouse = [this](UINT message, POINT client, WPARAM keys,
                                           const RECT& area) {
                // Gives false once sketch_ is gone or when it does not take the message.
                return sketch_ && sketch_->OnAreaMouse(app_.mainWindow().handle(), message, client,
                                                       keys, area);
            };
        }
    }
    mainWindow.SetMenuAction(kMenuSaveImage, [this] {
        if (sketch_) sketch_->SaveWithDialog(app_.mainWindow().handle());
    });
    // Start-up set the switch from `laut`.
    if (mainWindow.volumeKeysChecked()) SwitchVolumeKeys(true);
    LoadOwnPrograms();
}

// Runs with each WireMenus step, so the list is read afresh from the store each time.
void ToolWiring::LoadOwnPrograms() {
    ownPrograms_.Load(app_.store());
    BuildOwnProgramMenu();
}

void ToolWiring::BuildOwnProgramMenu() {
    std::vector<std::pair<std::wstring, std::function<void()>>> entries;
    for (const auto& entry : tools::OwnProgramMenu(ownPrograms_.slots())) {
        const int slot = entry.slot;
        // Only the slot number is captured, so a click looks the slot up again and runs what the
        // list holds then, for example after the dialog has changed it.
        entries.emplace_back(entry.caption, [this, slot] { StartOwnProgram(slot); });
    }
    app_.mainWindow().SetOwnProgramEntries(entries);
}

// A slot not present in the current menu does nothing.
void ToolWiring::StartOwnProgram(int slot) {
    for (const auto& entry : tools::OwnProgramMenu(ownPrograms_.slots())) {
        if (entry.slot != slot) continue;
        // A failure is reported; the program and its menus go on.
        tools::StartOwnProgram(app_.mainWindow().handle(), entry.tag, app_.texts());
        return;
    }
}

void ToolWiring::OpenOwnProgramsDialog() {
    // Edited on a copy: Cancel leaves the list as the menus show it.
    tools::OwnPrograms edited = ownPrograms_;
    tools::OwnProgramsDialog dialog(app_.texts(), edited, app_.store());
    HWND owner = app_.mainWindow().handle();
    // A hidden main window is not passed as owner; the dialog then runs without one.
    if (!IsWindowVisible(owner)) owner = nullptr;
    // False is a cancel: edited is thrown away and the menu is not rebuilt.
    if (!dialog.Run(owner)) return;
    ownPrograms_ = edited;
    BuildOwnProgramMenu();
}

void ToolWiring::OpenUnitConverter() {
    // The state the tools read is fixed once the program has started.
    context_.decimalSeparator = app_.state().decimalSeparator;
    context_.ntFamily = app_.state().ntFamily;
    context_.mainWindow = app_.mainWindow().handle();
    // Created once and reused, so a converter opened, closed and opened again is the same object
    // and keeps whatever it holds.
    if (!converter_)
        converter_ = std::make_unique<tools::ConverterWindow>(context_, rememberedCategory_);
    converter_->Open();
}

void ToolWiring::OpenCalculations() {
    context_.decimalSeparator = app_.state().decimalSeparator;
    context_.ntFamily = app_.state().ntFamily;
    context_.mainWindow = app_.mainWindow().handle();
    // Made fresh each time it opens.
    if (calculations_ && !calculations_->IsOpen()) calculations_.reset();
    // Reached with an existing window only while it is still open; Open is then called on that
    // same window.
    if (!calculations_) calculations_ = std::make_unique<tools::CalculationsWindow>(context_);
    calculations_->Open();
}

void ToolWiring::OpenTaskManager() {
    tools::TaskManagerHost host;
    // The program's own Exit, after the dialog's modal loop has ended.
    host.exitProgram = [this] {
        PostMessageW(app_.mainWindow().handle(), WM_COMMAND, kMenuExit, 0);
    };
    // "Run" opens the run box of the note bar's run button, where there is one.
    host.run = [this](HWND owner, const std::wstring& title) {
        // With an enabled run button on the note bar, the click is forwarded as the WM_COMMAND
        // with BN_CLICKED that the button itself would send, so the main window's own handler
        // opens its run box; otherwise StartChosenProgram asks for the program.
        HWND run = app_.mainWindow().runButton();
        if (run && IsWindowEnabled(run)) {
            SendMessageW(app_.mainWindow().handle(), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(run), BN_CLICKED), reinterpret_cast<LPARAM>(run));
            return;
        }
        tools::StartChosenProgram(owner, title, app_.texts());
    };
    // The host and the dialog are built fresh for each opening and live only for this call.
    tools::TaskManagerDialog dialog(app_.texts(), std::move(host));
    HWND owner = app_.mainWindow().handle();
    dialog.Run(IsWindowVisible(owner) ? owner : nullptr);
}

void ToolWiring::OpenSystemInfo() {
    tools::SystemInfoInputs inputs;
    inputs.storedMinutes = app_.settings().ReadUsageMinutes();
    // A missing or garbled count reads as no starts.
    inputs.starts = ParseInteger(app_.store().Get(setting::kStartCount)).value_or(0);
    inputs.programStartTick = app_.state().startTick;
    inputs.decimalSeparator = app_.state().decimalSeparator;
    // An empty string when the module path could not be read in full.
    inputs.programFolder = ProgramFolder();
    tools::SystemInfoDialog dialog(app_.texts(), std::move(inputs));
    HWND owner = app_.mainWindow().handle();
    dialog.Run(IsWindowVisible(owner) ? owner : nullptr);
}

void ToolWiring::OpenScreenRuler() {
    // The ruler and its hooks are made once and reused for every opening.
    if (!ruler_) {
        tools::ScreenRulerHost host;
        host.decimalSeparator = app_.state().decimalSeparator;
        // The main window steps aside while measuring and comes back unless it was asleep.
        host.hideMainWindow = [this] {
            HWND mainWindow = app_.mainWindow().handle();
            // Records whether the ruler hid the window, so restore only shows a window it hid
            // itself; one that was already hidden stays hidden.
            rulerHidMainWindow_ = IsWindowVisible(mainWindow) != FALSE;
            // Without handing the activation on: the ruler keeps it, and the keys with it.
            if (rulerHidMainWindow_)
                SetWindowPos(
                    mainWindow, nullptr, 0, 0, 0, 0,
                    SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        };
        host.restoreMainWindow = [this] {
            // During exit the window is not brought back.
            if (!rulerHidMainWindow_ || app_.state().exiting) return;
            rulerHidMainWindow_ = false;
            // SW_SHOWNA shows the window without activating it, leaving the focus where the ruler
            // had it.
            ShowWindow(app_.mainWindow().handle(), SW_SHOWNA);
        };
        ruler_ = std::make_unique<tools::ScreenRulerWindow>(app_.texts(), std::move(host));
    }
    ruler_->Open();
}

std::wstring ToolWiring::ProgramFolder() const {
    wchar_t path[MAX_PATH] = {};
    // GetModuleFileNameW returns MAX_PATH when the path was cut short; the length is then taken as
    // 0 and the folder comes out empty.
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length < MAX_PATH ? length : 0);
    const size_t slash = folder.find_last_of(L'\\');
    // Cut at the last backslash: "C:\Tools\app.exe" gives "C:\Tools". A path without one gives an
    // empty string.
    folder.resize(slash == std::wstring::npos ? 0 : slash);
    return folder;
}

// Read from the settings on every call, so each switch-on or apply sees the current keys.
tools::QuickVolumeOptions ToolWiring::ReadVolumeOptions() {
    Settings& settings = app_.settings();
    tools::QuickVolumeOptions options;
    options.keys.softer = settings.ReadSofterKey();
    options.keys.mute = settings.ReadMuteKey();
    options.keys.louder = settings.ReadLouderKey();
    options.keys.full = settings.ReadFullVolumeKey();
    options.showScale = settings.ReadVolumeScale();
    return options;
}

void ToolWiring::SwitchVolumeKeys(bool on) {
    // Switching off drops the volume window but keeps the library loaded for the next switch-on.
    if (!on) {
        quickVolume_.reset();
        return;
    }
    if (!volumeLibrary_)  // by its full path: never a library of the same name found elsewhere
        volumeLibrary_ =
            std::make_unique<tools::VolumeLibraryDll>(ProgramFolder() + L"\\vpvolvi.dll");
    // The window is created once; every switch-on passes the current options to Load.
    if (!quickVolume_) {
        tools::QuickVolumeHost host;
        host.paused = [] {
            // The box with the don't-show-again tick, or a reminder alert of this program on
            // the screen.
            if (DontAskAgainBox::AnyOpen()) return true;
            HWND alert = nullptr;
            // FindWindowExW with a null parent walks the top-level windows of that class one after
            // another; a window of another process with the same class is skipped, as is a hidden
            // one.
            while ((alert = FindWindowExW(nullptr, alert, L"Vellumpad.Alert", nullptr))) {
                DWORD process = 0;
                GetWindowThreadProcessId(alert, &process);
                if (process == GetCurrentProcessId() && IsWindowVisible(alert)) return true;
            }
            return false;
        };
        host.restoreTopmost = [this] {
            MainWindow& mainWindow = app_.mainWindow();
            // Reapplied only when the window is shown and its always-on-top setting is on;
            // otherwise nothing is changed.
            if (mainWindow.shown() && mainWindow.alwaysOnTop()) mainWindow.SetAlwaysOnTop(true);
        };
        quickVolume_ = std::make_unique<tools::QuickVolumeWindow>(*volumeLibrary_, host);
    }
    quickVolume_->Load(ReadVolumeOptions());
}

void ToolWiring::ApplyVolumeKeys() {
    const tools::QuickVolumeOptions options = ReadVolumeOptions();
    // With no key assigned the window is dropped; a later switch-on creates it anew.
    if (!options.keys.any()) {
        quickVolume_.reset();
        return;
    }
    // With keys assigned, an existing window takes the new options; none is created here when the
    // switch is off.
    if (quickVolume_) quickVolume_->SetOptions(options);
}

void ToolWiring::OpenTextFromScreen() {
    tools::TextFromScreenHost host;
    HWND mainWindow = app_.mainWindow().handle();
    host.insert = [this](const std::wstring& text) {
        // Appended after a line break, as one step the user can undo.
        HWND note = app_.mainWindow().note();
        const int end = GetWindowTextLengthW(note);
        SendMessageW(note, EM_SETSEL, end, end);
        // On an empty note the result is "\r\n" followed by the text, so it starts on a second
        // line.
        const std::wstring added = L"\r\n" + text;
        SendMessageW(note, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(added.c_str()));
    };
    host.status = [this](const std::wstring& text) { app_.mainWindow().SetStatus(text); };
    // hidden is a local that both hooks hold by reference, so they must only be called while
    // dialog.Run below is running.
    bool hidden = false;
    host.hideMainWindow = [mainWindow, &hidden] {
        hidden = IsWindowVisible(mainWindow) != FALSE;
        // Hidden without handing the activation on: the dialog keeps it (and with it the
        // crosshair's capture), and no other program's window is asked to take it.
        if (hidden)
            SetWindowPos(mainWindow, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    };
    host.restoreMainWindow = [mainWindow, &hidden] {
        // Resetting hidden makes a second restore do nothing.
        if (hidden) ShowWindow(mainWindow, SW_SHOWNA);
        hidden = false;
    };
    tools::TextFromScreenDialog dialog(app_.texts(), std::move(host));
    dialog.Run(IsWindowVisible(mainWindow) ? mainWindow : nullptr);
}

void ToolWiring::Close() {
    // The main window lets go of the bar and the mouse hook before sketch_ is destroyed, so it
    // keeps no handle or callback into the freed object.
    if (sketch_) {
        app_.mainWindow().SetSketchBar(nullptr);
        app_.mainWindow().onNoteAreaMouse = nullptr;
    }
    sketch_.reset();
    quickVolume_.reset();
    ruler_.reset();
    converter_.reset();
    calculations_.reset();
}

}  // namespace vp
