// The program's life in phases, each a list of named steps that the subsystems register. The
// order of the steps within a phase is the table kStepOrder in program_phases.cpp, the one
// place that lists them, and not the order in which the subsystems happen to be built; a
// step under a name the table does not know runs after the known ones (and is reported).
//
//   FirstStart       start-up, when the settings key is new
//   ReadSettings     start-up, after the window's own settings
//   MissedReminders  start-up, after the settings
//   MinuteTick       the minute timer
//   ForcedSave       before sleeping, on a forced save
//   ExitQuestion     exit, after the main note was saved: a step that answers false cancels
//                    the exit
//   Exit             exit, once it is certain
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

enum class Phase {
    FirstStart,
    ReadSettings,
    MissedReminders,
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
