/*
 * Hands the reminder service the main window, the notes and the file commands through a table of
 * hooks, and ties it to the application's start-up and shut-down phases. The constructor only
 * registers steps. The service itself is made in Start during the missed-reminders phase, so the
 * exit question and the exit step both check for a service that was never made. Start loads the
 * tasks, sets up the timer and the two menu actions, and then runs the start tasks.
 */
#include "app/reminder_wiring.h"

#include "remind/ui/reminder_list.h"

namespace vp {
namespace {

// The folder of the running executable is the path up to its last backslash. For example,
// C:\Apps\vp.exe gives C:\Apps. With no backslash, the whole path is returned.
std::wstring ProgramFolder() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    const size_t slash = folder.find_last_of(L'\\');
    return slash == std::wstring::npos ? folder : folder.substr(0, slash);
}

}  // namespace

ReminderWiring::ReminderWiring(App& app, NoteWiring& notes) : app_(app), notes_(notes) {
    app_.AddStep(Phase::MissedReminders, "reminders", [this] { Start(); });
    app_.AddQuestion(Phase::ExitQuestion, "reminders",
                     [this] { return !service_ || service_->OnProgramEnd(); });
    app_.AddStep(Phase::Exit, "reminders", [this] {
        if (service_) service_->OnUnloaded();
    });
}

MainWindowHooks ReminderWiring::Hooks() {
    MainWindowHooks hooks;
    hooks.owner = [this] { return app_.mainWindow().handle(); };
    hooks.colours = [this] {
        const NoteColours colours = app_.settings().ReadColours();
        return AlertColours{colours.window, colours.noteBackground, colours.noteText};
    };
    hooks.wake = [this](bool atStart) {
        // A load task at start keeps the window awake: start-up would otherwise put it to
        // sleep over the note just shown.
        if (atStart) app_.state().noSleepAtStart = true;
        app_.Wake(true);
    };
    hooks.selectNoteButton = [this](int button) {
        NoteSwitch* notes = notes_.noteSwitch();
        // Without the note switch, only button 0 (the main note) can be selected. With it, buttons
        // 0 to 4 pass through and any other number is ignored.
        if (!notes) {
            if (button == 0) app_.mainNote().Select();
        } else if (button >= 0 && button <= 4) {
            notes->ShowNote(button);
        }
    };
    hooks.showSideNote = [this](int number) {
        if (NoteSwitch* notes = notes_.noteSwitch()) {
            notes->ShowNoteNumber(number);
        }
    };
    hooks.mainNoteHasText = [this] {
        const std::wstring text = app_.mainNote().Text();
        // A note that holds only a single space counts as empty.
        return !text.empty() && text != L" ";
    };
    hooks.newMainNote = [this] {
        // The file commands ask about a changed note; without them (their start failed) the
        // note stays, and the task does not load over it.
        NoteFileCommands* files = notes_.fileCommands();
        return files && files->New(true);
    };
    hooks.openEncryptedNote = [this](const std::wstring& path) {
        if (NoteFileCommands* files = notes_.fileCommands()) {
            files->OpenEncryptedFile(path);
        }
    };
    // The second argument is not used here.
    hooks.loadIntoMainNote = [this](const std::wstring& path, const std::string&) {
        app_.mainNote().Select();
        app_.mainNote().Load(path);
    };
    hooks.endProgram = [this] {
        app_.state().reminderShutdown = true;
        app_.Exit();
    };
    return hooks;
}

void ReminderWiring::Start() {
    messages_.SetOwner(app_.mainWindow().handle());
    service_ = std::make_unique<ReminderService>(ReminderService::Environment{
        app_.store(), app_.texts(), messages_, clock_, files_, codec_, ProgramFolder(), Hooks(),
        [this] { return app_.mainNote().Text(); }, nullptr});
    service_->Load();
    // The own timer is started first and, once UseStripTimer was called, stopped again right away.
    service_->StartOwnTimer();
    if (stripTimer_) service_->StopOwnTimer();
    // These actions dereference service_, which exists from this point on because it is made
    // above.
    app_.mainWindow().SetMenuAction(kMenuReminder,
                                    [this] { service_->OpenList(app_.mainWindow().handle()); });
    // The note bar's reminder button: the list with a new task started in it.
    app_.mainWindow().SetMenuAction(
        static_cast<UINT>(GetDlgCtrlID(app_.mainWindow().reminderButton())),
        [this] { service_->OpenList(app_.mainWindow().handle(), ReminderListWindow::kNewTask); });
    // The start tasks run last, after the menu actions are in place.
    service_->OnProgramStart();
}

}  // namespace vp
