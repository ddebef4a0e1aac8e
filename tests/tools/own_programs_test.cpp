/*
 * Checks the user's own programs. Each entry is a text "name<target<parameters" split at its first
 * two '<' marks. The kOwnProgramSlots slots become menu items whose tags StartOfTag turns back
 * into the file and parameters for a shell start. OwnPrograms adds entries into the first free
 * slot, deletes them by moving later ones up, and moves them by one. It loads from and saves to a
 * store under kProgKey, with one value per slot named by its index.
 */
#include "tools/own_programs.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"

namespace vp::tools {
namespace {

// With no mark, the whole entry is both name and target. A '<' after the second mark stays in the
// parameters, and an empty text after the second mark gives empty parameters. JoinOwnProgram
// writes both marks even when the parameters are empty.
TEST(OwnPrograms, SplitsEntriesAtTheFirstTwoMarks) {
    struct Case {
        const wchar_t* entry;
        const wchar_t *name, *target, *parameters;
    } cases[] = {
        {L"Notes<C:\\Program Files\\ed.exe<C:\\my notes\\a.txt", L"Notes",
         L"C:\\Program Files\\ed.exe", L"C:\\my notes\\a.txt"},
        {L"calc.exe", L"calc.exe", L"calc.exe", L""},  // no mark: both name and target
        {L"&Calc<calc.exe", L"&Calc", L"calc.exe", L""},
        {L"Tool<x.exe<", L"Tool", L"x.exe", L""},
        {L"Tool<x.exe<-a <b>", L"Tool", L"x.exe", L"-a <b>"},  // later marks stay parameters
    };
    for (const Case& c : cases) {
        const OwnProgramParts parts = SplitOwnProgram(c.entry);
        EXPECT_EQ(parts.name, c.name) << c.entry;
        EXPECT_EQ(parts.target, c.target) << c.entry;
        EXPECT_EQ(parts.parameters, c.parameters) << c.entry;
    }
    EXPECT_EQ(JoinOwnProgram({L"Tool", L"x.exe", L""}), L"Tool<x.exe<");
}

// Empty slots give no item, but each item keeps its slot, so the entry in slot 4 after a gap is
// the third item, with slot 4.
TEST(OwnPrograms, MenuTagsGiveTheShellFileAndParameters) {
    std::array<std::wstring, kOwnProgramSlots> slots;
    slots[0] = L"Notes<C:\\Program Files\\ed.exe<C:\\my notes\\a.txt";
    slots[1] = L"calc.exe";
    slots[4] = L"Late<late.exe<";  // a gap left by an older version still shows
    const auto menu = OwnProgramMenu(slots);
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].caption, L"Notes");
    const ShellStart start = StartOfTag(menu[0].tag);
    EXPECT_EQ(start.file, L"C:\\Program Files\\ed.exe");
    EXPECT_EQ(start.parameters, L"C:\\my notes\\a.txt");
    EXPECT_EQ(menu[1].caption, L"calc.exe");
    EXPECT_EQ(StartOfTag(menu[1].tag).file, L"calc.exe");
    EXPECT_EQ(StartOfTag(menu[1].tag).parameters, L"");
    EXPECT_EQ(menu[2].slot, 4);
    EXPECT_EQ(menu[2].caption, L"Late");
}

TEST(OwnPrograms, WebAddressesGetTheirScheme) {
    EXPECT_EQ(WithWebScheme(L"WwW.example.org"), L"http://WwW.example.org");
    EXPECT_EQ(WithWebScheme(L"www"), L"www");
    EXPECT_EQ(WithWebScheme(L"C:\\www.exe"), L"C:\\www.exe");
    EXPECT_TRUE(IsWebTarget(L"HTTP://x"));
    EXPECT_FALSE(IsWebTarget(L"C:\\http\\x.exe"));
}

// After ten adds the list is full and refuses an eleventh. Delete(0) moves P1 up to slot 0 and
// empties slot 9, which makes room again. Move returns the new slot, or nullopt when the step
// would leave the used slots: up from 0, down from 9, and down from 8 once 9 is empty.
TEST(OwnPrograms, TenSlotsFillDeleteAndMove) {
    OwnPrograms programs;
    for (int i = 0; i < kOwnProgramSlots; ++i)
        ASSERT_TRUE(programs.Add(L"P" + std::to_wstring(i) + L"<p.exe<"));
    EXPECT_TRUE(programs.full());
    EXPECT_FALSE(programs.Add(L"Eleven<x.exe<"));
    programs.Delete(0);
    EXPECT_EQ(programs.count(), 9);
    EXPECT_EQ(programs.slots()[0], L"P1<p.exe<");
    EXPECT_EQ(programs.slots()[9], L"");
    EXPECT_TRUE(programs.Add(L"Eleven<x.exe<"));  // deleting one makes room again
    EXPECT_EQ(programs.slots()[9], L"Eleven<x.exe<");

    EXPECT_EQ(programs.Move(0, +1), 1);
    EXPECT_EQ(programs.Names()[0], L"P2");
    EXPECT_EQ(programs.Names()[1], L"P1");
    EXPECT_EQ(programs.Move(0, -1), std::nullopt);
    EXPECT_EQ(programs.Move(9, +1), std::nullopt);
    programs.Delete(9);
    EXPECT_EQ(programs.Move(8, +1), std::nullopt);  // nothing below the last used slot
}

TEST(OwnPrograms, StoreRoundTripWritesAllTenValues) {
    MemoryStore store;
    store.CreateKey(kProgKey, RegRoot::CurrentUser);
    store.WriteValue(RegRoot::CurrentUser, kProgKey, L"0", L"A<a.exe<");
    store.WriteValue(RegRoot::CurrentUser, kProgKey, L"1", L"B<b.exe<");
    OwnPrograms programs;
    programs.Load(store);
    EXPECT_EQ(programs.count(), 2);
    EXPECT_EQ(programs.SlotOfLine(1), 1);
    EXPECT_EQ(programs.SlotOfLine(2), -1);
    EXPECT_EQ(programs.LineOfSlot(1), 1);
    EXPECT_EQ(programs.LineOfSlot(5), -1);
    programs.Move(0, +1);
    programs.Save(store);
    EXPECT_EQ(store.ReadValue(RegRoot::CurrentUser, kProgKey, L"0").value, L"B<b.exe<");
    EXPECT_EQ(store.ReadValue(RegRoot::CurrentUser, kProgKey, L"1").value, L"A<a.exe<");
    const RegRead nine = store.ReadValue(RegRoot::CurrentUser, kProgKey, L"9");
    EXPECT_FALSE(nine.notFound);  // free slots are written as empty strings
    EXPECT_EQ(nine.value, L"");
}

}  // namespace
}  // namespace vp::tools
