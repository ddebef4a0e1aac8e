/*
 * Keeps one flat list of registered steps, each tagged with its phase and name, and runs a phase's
 * steps in the order the table kStepOrder gives. Add checks each name against its phase's row and
 * reports an unknown name as a fault, but the step is kept all the same. Ordered picks one phase's
 * steps out of steps_ and stable-sorts them by their rank in the table. Run, Ask and StepNames all
 * go through Ordered, so they see the same order. Run and Ask wrap each step in Guarded under
 * "label: name".
 */
#include "core/program_phases.h"

#include <algorithm>
#include <string>

#include "base/guarded.h"

namespace vp {
namespace {

// One row of the table: a phase, the label its faults are reported under, and the names of its
// steps in running order.
struct PhaseOrder {
    Phase phase;
    const char* label;  // the phase's name in fault reports
    std::vector<std::string_view> steps;
};

// The steps of every phase, in the order they run: the application's own and the subsystems'.
const PhaseOrder kStepOrder[] = {
    {Phase::EarlyStrip, "early strip", {"sleep"}},
    {Phase::FirstStart,
     "first start",
     {"settings", "window", "notes folder", "notes", "sleep", "tools", "search", "options menu",
      "editor"}},
    {Phase::ReadWindowSettings,
     "read window settings",
     {"upgrade", "donation", "always on top", "layout", "window place"}},
    {Phase::ReadSettings,
     "read settings",
     {"recent files", "colours", "note font and keys", "quick text",
      "toolbar", "notes", "sleep", "network", "tools", "search", "options menu", "editor",
      "fault log", "kept clipboard"}},
    {Phase::MissedReminders, "missed reminders", {"reminders"}},
    {Phase::StartEnded, "start ended", {"sleep"}},
    {Phase::MinuteTick, "minute tick", {"notes"}},
    {Phase::ForcedSave, "forced save", {"notes"}},
    {Phase::ExitQuestion,
     "exit question",
     {"recent files", "quick text", "main note", "reminders", "sleep", "toolbar goodbye",
      "rescue file", "window state", "standard note", "removable media", "kept clipboard",
      "running flag", "usage minutes"}},
    {Phase::Exit, "exit", {"notes", "reminders", "sleep", "network", "tools"}},
};

// Linear search over the rows. If a phase had no row, the assertion fires and the first row is
// returned, so callers always get a valid reference.
const PhaseOrder& OrderOf(Phase phase) {
    for (const PhaseOrder& order : kStepOrder) {
        if (order.phase == phase) return order;
    }
    VP_ASSERT(!"every phase is in kStepOrder");
    return kStepOrder[0];
}

// The step's place in its phase: its index in the table, or after every known step.
size_t RankOf(const PhaseOrder& order, std::string_view name) {
    // std::find returns end() for an absent name, so an unknown name ranks at steps.size(). In
    // ExitQuestion, whose 13 names rank 0 to 12, an unknown "foo" ranks 13 and sorts after "usage
    // minutes".
    const auto known = std::find(order.steps.begin(), order.steps.end(), name);
    return static_cast<size_t>(known - order.steps.begin());
}

}  // namespace

void ProgramPhases::AddStep(Phase phase, std::string_view name, std::function<void()> step) {
    // AddStep adapts a void step into a question that always answers true, so Run and Ask can
    // treat both kinds alike.
    Add(phase, name, [step = std::move(step)] {
        step();
        return true;
    });
}

void ProgramPhases::AddQuestion(Phase phase, std::string_view name, Question question) {
    Add(phase, name, std::move(question));
}

void ProgramPhases::Add(Phase phase, std::string_view name, Question run) {
    const PhaseOrder& order = OrderOf(phase);
    // The fault is only reported: the step is still appended below and runs after the phase's
    // known steps.
    if (RankOf(order, name) == order.steps.size()) {
        ReportFault(order.label, "a step not in the phase table: " + std::string(name));
    }
    steps_.push_back({phase, std::string(name), std::move(run)});
}

// Copies, so that a step may register further steps while its phase runs.
std::vector<ProgramPhases::Step> ProgramPhases::Ordered(Phase phase) const {
    const PhaseOrder& order = OrderOf(phase);
    std::vector<Step> ordered;
    for (const Step& step : steps_) {
        // Steps are gathered in registration order, which the stable sort below keeps for equal
        // ranks.
        if (step.phase == phase) ordered.push_back(step);
    }
    // Stable: two steps of one name (or two unknown ones) keep the order they came in.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const Step& a, const Step& b) {
        // RankOf does a linear search on every comparison; the phase lists are short.
        return RankOf(order, a.name) < RankOf(order, b.name);
    });
    return ordered;
}

void ProgramPhases::Run(Phase phase) {
    // The label is copied into a std::string so it can be joined with each step's name for the
    // fault report.
    const std::string label = OrderOf(phase).label;
    for (const Step& step : Ordered(phase)) {
        Guarded(label + ": " + step.name, [&] { step.run(); });
    }
}

bool ProgramPhases::Ask(Phase phase) {
    const std::string label = OrderOf(phase).label;
    for (const Step& step : Ordered(phase)) {
        // goOn starts as true. If the question throws inside Guarded, the assignment never happens
        // and the loop goes on to the next step.
        bool goOn = true;
        Guarded(label + ": " + step.name, [&] { goOn = step.run(); });
        if (!goOn) return false;
    }
    return true;
}

std::vector<std::string> ProgramPhases::StepNames(Phase phase) const {
    std::vector<std::string> names;
    // Uses the same Ordered as Run, so unknown names come last here too.
    for (const Step& step : Ordered(phase)) names.push_back(step.name);
    return names;
}

}  // namespace vp
