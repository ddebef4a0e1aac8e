/*
 * Checks that a CommandTable keyed by a small enum runs a handler only while its enabled predicate
 * allows it, reports checked state from the entry's own predicate, and refuses an entry that has
 * no handler.
 */
#include "core/command_table.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

enum class Sample : CommandId { Save = 1, Lock, Paste };

TEST(CommandTable, RunsAnEnabledCommandAndRefusesADisabledOne) {
    CommandTable table;
    int saved = 0, pasted = 0;
    bool locked = false;
    // An entry is name, handler, enabled predicate and checked predicate; Save's empty enabled
    // predicate still counts as enabled.
    ASSERT_TRUE(table.Register(Sample::Save, {"save", [&] { ++saved; }, {}, {}}));
    ASSERT_TRUE(table.Register(Sample::Paste, {"paste", [&] { ++pasted; }, [&] { return !locked; }, {}}));
    EXPECT_TRUE(table.Run(Sample::Save));
    EXPECT_TRUE(table.Run(Sample::Paste));
    locked = true;
    // The greyed entry and the refused key are the same answer.
    EXPECT_FALSE(table.Enabled(Sample::Paste));
    EXPECT_FALSE(table.Run(Sample::Paste));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(pasted, 1);
}

TEST(CommandTable, CheckedStateComesFromTheEntry) {
    CommandTable table;
    bool locked = false;
    table.Register(Sample::Lock, {"lock", [&] { locked = !locked; }, {}, [&] { return locked; }});
    EXPECT_FALSE(table.Checked(Sample::Lock));
    table.Run(Sample::Lock);
    EXPECT_TRUE(table.Checked(Sample::Lock));
    EXPECT_FALSE(table.Checked(Sample::Save));  // not registered
}

TEST(CommandTable, AnEntryWithoutHandlerIsRefusedAndAnUnknownIdDoesNothing) {
    CommandTable table;
    // A null handler makes Register fail and stores nothing, so Has, Enabled and Run all answer
    // false afterwards.
    EXPECT_FALSE(table.Register(Sample::Save, {"save", nullptr, {}, {}}));
    EXPECT_FALSE(table.Has(Sample::Save));
    EXPECT_FALSE(table.Enabled(Sample::Save));
    EXPECT_FALSE(table.Run(Sample::Save));
    EXPECT_EQ(table.Name(static_cast<CommandId>(Sample::Save)), "");
}

}  // namespace
}  // namespace vp
