// The program's life in phases, each a list of named steps that the application and the
// subsystems register. The order of the steps within a phase is the table kStepOrder in
// program_phases.cpp, the one place that lists the whole start and exit, and not the order in
// which the subsystems happen to be built; a step under a name the table does not know runs
// after the known ones (and is reported).
//
// Start-up:
//   EarlyStrip          before anything is built, when the start is expected to end asleep:
//                       the wake strip is shown first
// then the window is made and the language chosen, and
//   FirstStart          when the settings key is new: the first settings, the window, the
//                       notes folder, then the subsystems
//   ReadWindowSettings  otherwise: the upgrade, the start count, the window's place and look;
//                       then the notes folder is chosen (refusing it ends the start)
//   ReadSettings        the window's other settings, the subsystems, and last the fault log and
//                       the kept clipboard
//   MissedReminders     after the settings, before the rescue file and the start command line
//   StartEnded          after the start command line was carried out (asleep or awake)
// While running:
//   MinuteTick          the minute timer
//   ForcedSave          before sleeping, on a forced save
// Exit:
//   ExitQuestion        what the exit keeps (recent files, quick text), the main note's
//                       question, the subsystems' questions, the window state, the removable
//                       media question, the running flag: a step that answers false cancels the
//                       exit and the steps after it do not run
//   Exit                once the exit is certain, before the window is destroyed
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

enum class Phase {
    EarlyStrip,
    FirstStart,
    ReadWindowSettings,
    ReadSettings,
    MissedReminders,
    StartEnded,
    MinuteTick,
    ForcedSave,
    ExitQuestion,
    Exit
};

class ProgramPhases {
  public:
    // A step that may cancel what its phase is doing (ExitQuestion): false cancels.
    using Question = std::function<bool()>;

    void AddStep(Phase phase, std::string_view name, std::function<void()> step);
    void AddQuestion(Phase phase, std::string_view name, Question question);

    // Runs every step of the phase in the table's order; a step that throws is reported under
    // its name and the next one runs.
    void Run(Phase phase);
    // Asks the phase's questions in order; false as soon as one answers false (the rest are
    // not asked). A question that throws counts as true: a fault must not trap the user.
    bool Ask(Phase phase);

    // The names of the phase's steps in the order they run.
    std::vector<std::string> StepNames(Phase phase) const;

  private:
    struct Step {
        Phase phase;
        std::string name;
        Question run;
    };
    void Add(Phase phase, std::string_view name, Question run);
    std::vector<Step> Ordered(Phase phase) const;

    std::vector<Step> steps_;
};

}  // namespace vp
