/*
 * Checks that ProgramPhases runs the steps and questions of a phase in an order fixed per phase,
 * not in registration order. A step that throws is reported to the fault sink as "phase: step:
 * message" and the following steps still run. The first question that answers false ends Ask with
 * false, while a question that throws is reported and does not cancel. The fixture installs a sink
 * that collects into g_faults and removes it afterwards, and its Register adds a step that only
 * records its name.
 */
#include "core/program_phases.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/guarded.h"

namespace vp {
namespace {

// Collect cannot carry any context, so faults land in this global, which SetUp clears before each
// test.
std::vector<std::string> g_faults;

void Collect(std::string_view step, std::string_view what) noexcept {
    g_faults.push_back(std::string(step) + ": " + std::string(what));
}

class ProgramPhasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_faults.clear();
        SetFaultSink(&Collect);
    }
    // Removing the sink leaves no collector installed once the test ends.
    void TearDown() override { SetFaultSink(nullptr); }

    // A fake subsystem: its step records its name when it runs.
    void Register(Phase phase, const std::string& name) {
        // Captures name by value, so the step still has its name after the caller's temporary
        // string is gone.
        phases_.AddStep(phase, name, [this, name] { ran_.push_back(name); });
    }

    ProgramPhases phases_;
    std::vector<std::string> ran_;
};

TEST_F(ProgramPhasesTest, StepsRunInTheTablesOrderWhateverOrderTheyCameIn) {
    // The subsystems built in the reverse of the order in which their steps must run.
    for (const char* name :
         {"editor", "options menu", "search", "tools", "network", "sleep", "notes"})
        Register(Phase::ReadSettings, name);
    for (const char* name : {"tools", "network", "sleep", "reminders", "notes"})
        Register(Phase::Exit, name);
    Register(Phase::MissedReminders, "reminders");

    // Registration ran in reverse of the run order, so the expected list shows that the per-phase
    // table alone decides the order.
    phases_.Run(Phase::ReadSettings);
    EXPECT_EQ(ran_, (std::vector<std::string>{"notes", "sleep", "network", "tools", "search",
                                              "options menu", "editor"}));
    ran_.clear();
    phases_.Run(Phase::Exit);
    EXPECT_EQ(ran_, (std::vector<std::string>{"notes", "reminders", "sleep", "network", "tools"}));
    // StepNames lists a phase's registered steps in table order, and a phase with no steps gives
    // an empty list.
    EXPECT_EQ(phases_.StepNames(Phase::MissedReminders), (std::vector<std::string>{"reminders"}));
    EXPECT_TRUE(phases_.StepNames(Phase::FirstStart).empty());
    EXPECT_TRUE(g_faults.empty());
}

TEST_F(ProgramPhasesTest, TheWindowsOwnSettingsComeBeforeTheSubsystemsAndTheKeptClipboardLast) {
    for (const char* name : {"kept clipboard", "editor", "fault log", "notes", "toolbar", "sleep",
                             "quick text", "colours"})
        Register(Phase::ReadSettings, name);
    Register(Phase::ReadWindowSettings, "window place");
    Register(Phase::ReadWindowSettings, "donation");
    Register(Phase::ReadWindowSettings, "upgrade");

    // The upgrade brings the stored settings up to date before anything reads them.
    phases_.Run(Phase::ReadWindowSettings);
    EXPECT_EQ(ran_, (std::vector<std::string>{"upgrade", "donation", "window place"}));
    ran_.clear();
    // The notes are shown with the stored font and quick text in place; the fault log and the
    // kept clipboard come once every subsystem has read its settings.
    phases_.Run(Phase::ReadSettings);
    EXPECT_EQ(ran_, (std::vector<std::string>{"colours", "quick text", "toolbar", "notes",
                                              "sleep", "editor", "fault log",
                                              "kept clipboard"}));
    EXPECT_TRUE(g_faults.empty());
}

TEST_F(ProgramPhasesTest, AnExitCancelledAtAQuestionWritesNothingThatFollowsIt) {
    const std::vector<std::string> exitSteps = {
        "recent files",    "quick text",   "main note",    "reminders",     "sleep",
        "toolbar goodbye", "rescue file",  "window state", "standard note", "removable media",
        "kept clipboard",  "running flag", "usage minutes"};
    struct Case {
        const char* refusing;  // the question that cancels ("" for none)
        size_t ranUpTo;        // how many steps run, the refusing one included
    } cases[] = {{"main note", 3}, {"reminders", 4}, {"removable media", 10}, {"", 13}};
    for (const Case& c : cases) {
        ProgramPhases phases;
        std::vector<std::string> ran;
        // Registered in the reverse of their order, as late-built subsystems would.
        for (auto name = exitSteps.rbegin(); name != exitSteps.rend(); ++name) {
            // The iterator is shadowed by a copy of its string, so each question compares its own
            // name with the case's refusing name.
            phases.AddQuestion(Phase::ExitQuestion, *name, [&ran, &c, name = *name] {
                ran.push_back(name);
                return name != c.refusing;
            });
        }
        // An empty refusing name matches no step, so every question agrees, Ask returns true and
        // all 13 run.
        EXPECT_EQ(phases.Ask(Phase::ExitQuestion), *c.refusing == 0) << c.refusing;
        EXPECT_EQ(ran, std::vector<std::string>(exitSteps.begin(), exitSteps.begin() + c.ranUpTo))
            << c.refusing;
    }
    EXPECT_TRUE(g_faults.empty());
}

TEST_F(ProgramPhasesTest, AFailingStepIsReportedByNameAndTheNextOneRuns) {
    phases_.AddStep(Phase::Exit, "sleep", [] { throw std::runtime_error("strip gone"); });
    Register(Phase::Exit, "tools");
    Register(Phase::Exit, "notes");
    phases_.Run(Phase::Exit);
    EXPECT_EQ(ran_, (std::vector<std::string>{"notes", "tools"}));
    // The fault text joins the phase's reported name, the step name and the exception's message.
    EXPECT_EQ(g_faults, (std::vector<std::string>{"exit: sleep: strip gone"}));
}

TEST_F(ProgramPhasesTest, TheFirstQuestionAnsweredNoCancelsAndTheRestAreNotAsked) {
    std::vector<std::string> asked;
    auto answer = [&](const char* name, bool yes) {
        return [&asked, name, yes] {
            asked.push_back(name);
            return yes;
        };
    };
    phases_.AddQuestion(Phase::ExitQuestion, "sleep", answer("sleep", true));
    phases_.AddQuestion(Phase::ExitQuestion, "reminders", answer("reminders", false));
    EXPECT_FALSE(phases_.Ask(Phase::ExitQuestion));
    // Reminders comes before sleep in this phase's order, so its refusal leaves sleep unasked.
    EXPECT_EQ(asked, (std::vector<std::string>{"reminders"}));

    ProgramPhases agreeing;
    asked.clear();
    agreeing.AddQuestion(Phase::ExitQuestion, "sleep", answer("sleep", true));
    agreeing.AddQuestion(Phase::ExitQuestion, "reminders", [&]() -> bool {
        asked.push_back("reminders");
        throw std::runtime_error("no store");
    });
    // A question that fails must not keep the user from leaving.
    EXPECT_TRUE(agreeing.Ask(Phase::ExitQuestion));
    // The throwing reminders question counts as agreement, and asking goes on to sleep.
    EXPECT_EQ(asked, (std::vector<std::string>{"reminders", "sleep"}));
    EXPECT_EQ(g_faults, (std::vector<std::string>{"exit question: reminders: no store"}));
}

TEST_F(ProgramPhasesTest, AStepTheTableDoesNotKnowRunsLastAndIsReported) {
    Register(Phase::MinuteTick, "weather");
    Register(Phase::MinuteTick, "notes");
    phases_.Run(Phase::MinuteTick);
    // A step missing from the table still runs after every known one, and exactly one fault names
    // it.
    EXPECT_EQ(ran_, (std::vector<std::string>{"notes", "weather"}));
    ASSERT_EQ(g_faults.size(), 1u);
    EXPECT_NE(g_faults[0].find("weather"), std::string::npos) << g_faults[0];
}

TEST_F(ProgramPhasesTest, AStepMayRegisterAnotherWhileItsPhaseRuns) {
    // The step registers into Exit while FirstStart is running; the later Run of Exit still finds
    // that step.
    phases_.AddStep(Phase::FirstStart, "notes", [this] { Register(Phase::Exit, "notes"); });
    phases_.Run(Phase::FirstStart);
    phases_.Run(Phase::Exit);
    EXPECT_EQ(ran_, (std::vector<std::string>{"notes"}));
}

}  // namespace
}  // namespace vp
