// The application: the one object that owns the program's state, the settings store, the text
// catalogue and the windows. Start-up, the command box, the message loop and shut-down run here;
// the windows get what they need by reference.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/guarded.h"
#include "core/command_table.h"
#include "core/main_note.h"
#include "core/program_phases.h"
#include "core/program_state.h"
#include "core/removable_media.h"
#include "core/settings.h"
#include "core/text_catalogue.h"
#include "core/ui/edit_main_note.h"
#include "core/ui/main_window.h"
#include "platform/handles.h"
#include "platform/message_box_messages.h"
#include "platform/registry_store.h"
#include "window/sleep_control.h"
#include "window/ui/window_hooks.h"

namespace vp {

class App : private FrameController {
  public:
    App(HINSTANCE instance, std::wstring commandLine);
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App() override;

    // Starts the program (or hands the command line to the running one) and runs it.
    int Run();

    SettingsStore& store() { return store_; }
    Settings& settings() { return *settings_; }
    const TextCatalogue& texts() const { return texts_; }
    ProgramState& state() { return state_; }
    MainWindow& mainWindow() { return *mainWindow_; }
    WindowHooks& hooks() { return hooks_; }
    MainNote& mainNote() { return *note_; }
    SleepControl& sleep() { return *sleep_; }
    // The one command table: each subsystem's wiring registers its commands at construction;
    // keys and the note's menu run them through it.
    CommandTable& commands() { return commands_; }

    // Seams for the subsystems that plug in: the note model, the wake strip, and work that
    // runs at fixed points of start-up, the minute timer and shut-down.
    void SetMainNote(MainNote* note) { note_ = note ? note : defaultNote_.get(); }
    // Required: the sleep wiring registers its control before Run, which refuses to start
    // without one (null when the wiring is gone).
    void SetSleepControl(SleepControl* sleep) { sleep_ = sleep; }
    // The subsystems' steps of start-up, the minute timer and exit, by name and phase; the
    // phases and the order of their steps are listed in core/program_phases.h.
    void AddStep(Phase phase, std::string_view name, std::function<void()> step) {
        phases_.AddStep(phase, name, std::move(step));
    }
    // Phase::ExitQuestion: false cancels the exit.
    void AddQuestion(Phase phase, std::string_view name, std::function<bool()> question) {
        phases_.AddQuestion(phase, name, std::move(question));
    }
    // The one list of message filters, asked in order before a message is translated and
    // dispatched; true when one used the message. Each runs guarded: a throw skips it (and is
    // logged), the message goes on to the next and the program goes on. `BeforeMainWindow`
    // filters (modeless windows' own shortcuts) come before the main window's keys (Escape to
    // sleep, the menu keys) and the dialog keys of the active modeless dialog; the others after.
    enum class FilterOrder { BeforeMainWindow, AfterMainWindow };
    void AddMessageFilter(FilterOrder order, std::string name, std::function<bool(MSG&)> filter);
    // The sleep button, Escape and the menu's sleep entry; without it they save and sleep.
    std::function<void()> onSleepButton;
    // The note menu's "to other computer": the selected text, or the whole note, to the
    // network window's send view. Set by the network wiring.
    std::function<void()> sendToOtherComputer;
    // The tool windows, for the menus that open them (the strip's, the note's).
    std::function<void()> openCalculations, openUnitConverter;
    // The own programs for the strip's menu: captions by slot (empty: a free slot), and the
    // start of a slot's entry.
    std::function<std::vector<std::wstring>()> ownProgramCaptions;
    std::function<void(int slot)> startOwnProgram;
    std::function<void()> openTaskManager;
    // The note's context menu entry "Text from screen...".
    std::function<void()> openTextFromScreen;
    // Re-reads the volume keys and the scale flag (KeyLeisKey, KeyMuteKey, KeyLautKey,
    // KeyMaxKey, VolScale) from the settings and applies them to the running volume hotkeys;
    // with all four keys off the hotkeys window unloads. For the options dialog's OK.
    // Not called yet: set by the tool wiring, but nothing calls it, so changed volume
    // keys take effect only at the next start. Whoever mends the options dialog's OK calls it
    // there (options_wiring.cpp, after the store is written).
    std::function<void()> applyVolumeKeys;
    // The options dialog: what changed in the store takes effect at once in the subsystems
    // that registered here; the wake hotkey is let go while the dialog is open and registered
    // again as stored (false: refused, the message has been shown).
    std::vector<std::function<void()>> onOptionsApplied;
    std::function<void()> suspendWakeHotkey;
    std::function<bool()> registerWakeHotkey;
    // The running language offset (the catalogue's); visible texts follow at the next start.
    void SetLanguageOffset(int storedOffset) { texts_.SetLanguage(storedOffset); }

    // Ends the program as its own Exit command does (the shutdown exit flag is cleared).
    void Exit();
    // Runs the forced save: every open note written now.
    void ForcedSave();
    // Wakes the window (through the sleep control when asleep).
    void Wake(bool focusNote);
    // The help offer of the menu and of a first start.
    void OfferHelp();
    void OpenHelpFile();

  private:
    // FrameController
    void OnCommandBoxText(const std::wstring& text) override;
    bool OnExitRequested(bool windowsEnding) override;
    void OnSleepRequested() override;
    void OnMinuteTick() override;
    void OnQuickTextChangedByUser(const std::wstring& text) override;
    void OnQuickTextPut() override { PutQuickTextIntoNote(false); }
    void OnFocuslessSwitch(bool on) override;
    void OnGiveBackGesture() override;

    bool Filtered(MSG& message);  // a message taken by one of the message filters

    // The application's own steps of start-up and exit, registered with the phases.
    void AddOwnSteps();

    // Start-up.
    bool HandOverToRunningInstance();
    bool StartUp();
    bool StartWillSleep();
    void FirstStart();
    void FirstStartWindow();
    void FirstStartNotesFolder();
    void ReadSettings();
    void Upgrade();
    void CountStartAndAskForDonation();
    void ReadWindowPlace();
    void ReadNoteFontAndKeys();
    void ReadQuickText();
    void GreetToolbar();  // the toolbar control, when one runs, gets the quick text
    bool ChooseNotesFolder();
    void RestoreRescueFile();
    void CarryOutStartCommandLine();
    void AskForDonation(int64_t raisedCount);
    void ApplyColours();
    void WireMenu();

    // Command box.
    void OpenHandedOverCommandLine(const std::wstring& commandLine);
    void AddFileToMainNote(const std::wstring& path);
    bool AskSaveMainNote();  // false: the user cancelled
    void SendToToolbar(const std::wstring& text);
    // Enter in the quick-text box, its copy button or the toolbar's "VPput": Text1's selection
    // is followed by the quick text and the box is emptied; a beep when Text1 is hidden (an
    // image note is shown) or locked.
    void PutQuickTextIntoNote(bool byToolbar);

    // Shut-down.
    bool QueryUnload();  // false: the exit was cancelled
    void WriteRecentFiles();
    bool AskAboutMainNoteAtExit();
    bool SaveOrRescueMainNote();
    void WriteStandardNote();
    bool AskAboutRemovableMedia();
    void Unload();
    void WriteWindowState();

    std::wstring NotesFile(std::wstring_view name) const;
    std::wstring ProgramFolder() const;

    HINSTANCE instance_;
    std::wstring commandLine_;
    win::UniqueKernelHandle instanceMutex_;

    MessageBoxMessages messages_;
    RegistryStore store_;
    TextCatalogue texts_;
    std::unique_ptr<Settings> settings_;
    int languageOffset_ = 0;
    ProgramState state_;
    ProgramPhases phases_;
    CommandTable commands_;
    WindowHooks hooks_;
    std::unique_ptr<MainWindow> mainWindow_;  // Form1
    std::unique_ptr<EditMainNote> defaultNote_;
    MainNote* note_ = nullptr;
    SleepControl* sleep_ = nullptr;

    HWND toolbarBox_ = nullptr;  // the toolbar control's text box while known
    // What the steps of one exit hand on to each other.
    struct ExitState {
        int shownNote = 0;       // the note shown when the exit began
        std::wstring caption;    // the main note's caption
        bool namesFile = false;  // the caption names the note's file
        bool keepRescueFile = false;
        RemovableMediaOutcome media = RemovableMediaOutcome::GoOn;
    } exit_;
    bool closing_ = false;
    struct MessageFilter {
        std::string name;
        std::function<bool(MSG&)> filter;
    };
    std::vector<MessageFilter> messageFilters_;
    size_t filtersBeforeMainWindow_ = 0;  // where the main window's own filter stands
};

}  // namespace vp
