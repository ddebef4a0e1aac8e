#include "app/options_wiring.h"

#include <commdlg.h>

#include "base/guarded.h"
#include "core/session_rules.h"
#include "core/settings_keys.h"
#include "platform/file_helpers.h"
#include "platform/program_version.h"
#include "transfer/ui/export_wizard.h"

namespace vp {

OptionsWiring::OptionsWiring(App& app) : app_(app) {
    // The menu exists once the settings are read (or written at a first start).
    auto wireMenu = [this] {
        app_.mainWindow().SetMenuAction(kMenuOptions, [this] { OpenOptions(); });
    };
    app_.AddStep(Phase::FirstStart, "options menu", wireMenu);
    app_.AddStep(Phase::ReadSettings, "options menu", wireMenu);
}

OptionsWiring::~OptionsWiring() = default;

void OptionsWiring::OpenOptions() {
    // The wizard runs from inside the closed dialog's button handler: that object stays.
    if (exporting_) return;
    if (options_ && options_->open()) {
        options_->BringToFront();
        return;
    }
    app_.Wake(false);
    // While the dialog is open the main window gives up its place on top.
    handOff_ = std::make_unique<ui::TopmostHandOff>(app_.mainWindow().handle());
    options_ = std::make_unique<OptionsDialog>(app_.settings(), app_.texts(), *this);
    if (!options_->Open()) handOff_.reset();
}

HWND OptionsWiring::MainWindow() { return app_.mainWindow().handle(); }

std::wstring OptionsWiring::ProgramFolder() const {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    const size_t slash = folder.find_last_of(L'\\');
    return slash == std::wstring::npos ? folder : folder.substr(0, slash);
}

RunningOptions OptionsWiring::Running() {
    RunningOptions running;
    const TextCatalogue& texts = app_.texts();
    running.germanMode = texts.germanMode();
    running.languageOffset = texts.germanMode() ? 0 : texts.offset();
    const FrameColours& colours = app_.mainWindow().colours();
    running.colours = {colours.window, colours.noteBack, colours.noteText};
    running.alwaysOnTop = app_.mainWindow().alwaysOnTop();
    running.volumeKeysOn = app_.mainWindow().volumeKeysChecked();
    running.notesFolder = app_.state().notesFolder;
    running.programFolder = ProgramFolder();
    running.manifestExists = FileExists(JoinPath(running.programFolder, L"vellumpad.exe.manifest"));
    return running;
}

int OptionsWiring::SelectedNoteButton() {
    for (int index = 0; index < 4; ++index) {
        HWND button = app_.mainWindow().option(index);
        if (button && SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) return index;
    }
    return 4;
}

void OptionsWiring::SetWindowColours(const std::array<uint32_t, 3>& colours) {
    app_.mainWindow().SetColours({colours[0], colours[1], colours[2]});
}

void OptionsWiring::SuspendWakeHotkey() {
    // The key must be typeable into the dialog's hot key box.
    if (app_.suspendWakeHotkey) app_.suspendWakeHotkey();
}

bool OptionsWiring::RegisterWakeHotkey() {
    return app_.registerWakeHotkey ? app_.registerWakeHotkey() : true;
}

void OptionsWiring::SwitchToMainNote() { app_.mainNote().Select(); }

void OptionsWiring::SetNotesFolder(const std::wstring& folder) {
    app_.state().notesFolder = folder;
}

void OptionsWiring::SetLanguageOffset(int storedOffset) { app_.SetLanguageOffset(storedOffset); }

void OptionsWiring::SetVolumeSwitchOff() {
    // The volume hotkeys' own switch: the main window's (which the exit writes to laut) and the
    // stored one.
    app_.mainWindow().SetVolumeKeysChecked(false);
    app_.settings().WriteSwitch(setting::kVolumeKeys, false);
}

void OptionsWiring::ApplySettings() {
    Settings& settings = app_.settings();
    ::vp::MainWindow& mainWindow = app_.mainWindow();
    Guarded("options: colours", [&] {
        const NoteColours colours = settings.ReadColours();
        mainWindow.SetColours({colours.window, colours.noteBackground, colours.noteText});
    });
    Guarded("options: status line", [&] { mainWindow.SetStatusLineShown(settings.ReadStatusLine()); });
    Guarded("options: clock", [&] { mainWindow.SetClockShown(settings.ReadClock()); });
    Guarded("options: escape", [&] { mainWindow.SetEscapeSleeps(settings.ReadEscapeSleeps()); });
    Guarded("options: task bar", [&] {
        if (settings.ReadTaskBar() !=
            ((GetWindowLongPtrW(mainWindow.handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0)) {
            mainWindow.SetTaskbarButton(settings.ReadTaskBar());
        }
    });
    Guarded("options: always on top", [&] {
        const bool onTop = settings.ReadAlwaysOnTop();
        mainWindow.SetAlwaysOnTop(onTop);
        // During the dialog's hand-off this is what the window gets back at its end.
        ui::SetTopmost(mainWindow.handle(), onTop);
    });
    Guarded("options: focusless input", [&] {
        // Focusless input, when on, copies keys by the new rule at once.
        WindowHooks& hooks = app_.hooks();
        if (hooks.focuslessOn()) {
            hooks.StartFocusless({mainWindow.handle(), mainWindow.note()},
                                 settings.ReadFocuslessIgnoreChars());
        }
    });
    for (auto& step : app_.onOptionsApplied) Guarded("options: applied", step);
    Guarded("options: layout", [&] {
        // The window lays itself out anew.
        RECT client{};
        GetClientRect(mainWindow.handle(), &client);
        SendMessageW(mainWindow.handle(), WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(client.right, client.bottom));
    });
}

void OptionsWiring::ChangeFont(HWND owner) {
    ::vp::MainWindow& mainWindow = app_.mainWindow();
    LOGFONTW font{};
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(mainWindow.note(), WM_GETFONT, 0, 0));
    if (!current || !GetObjectW(current, sizeof(font), &font)) return;
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_NOVERTFONTS;
    if (!ChooseFontW(&choose)) return;
    const double points = choose.iPointSize / 10.0;
    mainWindow.SetNoteFont(font, points);
    Settings& settings = app_.settings();
    settings.WriteText(setting::kFontName, font.lfFaceName);
    settings.WriteFontSize(points);
    settings.WriteSwitch(setting::kFontBold, font.lfWeight >= FW_BOLD);
    settings.WriteSwitch(setting::kFontItalic, font.lfItalic != 0);
    settings.WriteNumber(setting::kFontCharset, font.lfCharSet);
}

void OptionsWiring::OpenTransfer() {
    // Modal over the main window: the options dialog is gone by now.
    exporting_ = true;
    Guarded("options: export wizard", [&] {
        OpenExportWizard(app_.mainWindow().handle(), app_.texts(), app_.store(),
                         app_.state().notesFolder, [this] { app_.ForcedSave(); });
    });
    exporting_ = false;
}

void OptionsWiring::OpenUpdateCheck(HWND owner) {
    if (updateCheck_ && updateCheck_->open()) {
        SetForegroundWindow(updateCheck_->hwnd());
        return;
    }
    updateCheck_ =
        std::make_unique<UpdateCheckWindow>(app_.store(), app_.texts(), win::ResourceVersion());
    // Owned by the main window, so that it stays when the options dialog closes.
    updateCheck_->Open(owner ? app_.mainWindow().handle() : nullptr);
}

void OptionsWiring::OptionsClosed() { handOff_.reset(); }

}  // namespace vp
