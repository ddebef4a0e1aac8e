#include "search/search_history.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"

namespace vp {
namespace {

using Entries = std::array<std::wstring, 5>;

TEST(SearchHistory, NewTermsPushTheOldestOutAndKnownOnesSwapWithTheTop) {
    SearchHistory history;
    for (const wchar_t* term : {L"a", L"b", L"c", L"d", L"e"}) history.Update(term);
    EXPECT_EQ(history.entries(), (Entries{L"e", L"d", L"c", L"b", L"a"}));
    history.Update(L"f");  // a sixth term: "a" falls out
    EXPECT_EQ(history.entries(), (Entries{L"f", L"e", L"d", L"c", L"b"}));
    history.Update(L"c");  // listed: swaps with the top
    EXPECT_EQ(history.entries(), (Entries{L"c", L"e", L"d", L"f", L"b"}));
    history.Update(L"c");  // already on top: nothing moves
    history.Update(L"");   // an empty term changes nothing
    EXPECT_EQ(history.entries(), (Entries{L"c", L"e", L"d", L"f", L"b"}));
}

TEST(SearchHistory, RoundTripsThroughTheStoreWithGaps) {
    MemoryStore store;
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    store.Set(L"MRUrun0", L"calc.exe");
    store.Set(L"MRUrun2", L"notepad.exe");
    SearchHistory run;
    run.Load(store, kRunHistoryPrefix);
    EXPECT_EQ(run.Shown(), (std::vector<std::wstring>{L"calc.exe", L"notepad.exe"}));
    run.Update(L"cmd.exe");
    run.Save(store, kRunHistoryPrefix);
    EXPECT_EQ(store.Get(L"MRUrun0"), L"cmd.exe");
    EXPECT_EQ(store.Get(L"MRUrun1"), L"calc.exe");
    EXPECT_EQ(store.Get(L"MRUrun2"), L"");  // the gap moved down with the rest
    EXPECT_EQ(store.Get(L"MRUrun3"), L"notepad.exe");
    EXPECT_EQ(store.Get(L"MRUsuch0"), L"");  // the search history is a list of its own
}

TEST(SearchHistory, OptionBits) {
    const auto bits = ParseFindOptionBits(L"5");
    ASSERT_TRUE(bits);
    EXPECT_TRUE(bits->matchCase);
    EXPECT_FALSE(bits->allNotes);
    EXPECT_TRUE(bits->regex);
    for (const wchar_t* bad : {L"", L"x", L"-1", L"1.5"}) EXPECT_FALSE(ParseFindOptionBits(bad));
    EXPECT_EQ(FormatFindOptionBits({.matchCase = false, .allNotes = true, .regex = true}), L"6");
}

}  // namespace
}  // namespace vp
