#include "search/text_search.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vp {
namespace {

std::unique_ptr<TextMatcher> Make(std::wstring_view term, SearchOptions options = {}) {
    FindOutcome error;
    auto matcher = TextMatcher::Create(term, options, &error);
    EXPECT_TRUE(matcher) << std::string(error.detail.begin(), error.detail.end());
    return matcher;
}

// Every hit from the top, as repeated Find next presses see them.
std::vector<size_t> Hits(const TextMatcher& matcher, std::wstring_view text) {
    std::vector<size_t> positions;
    for (size_t at = 0;;) {
        const FindOutcome found = matcher.Find(text, at);
        EXPECT_EQ(found.error, SearchError::None);
        if (!found.hit) return positions;
        positions.push_back(found.hit->position);
        at = NextStartAfter(*found.hit);
    }
}

TEST(TextSearch, FindsByCaseWordAndPattern) {
    struct Case {
        const wchar_t* term;
        SearchOptions options;
        const wchar_t* text;
        std::vector<size_t> hits;
    } cases[] = {
        {L"a", {}, L"a, A, a", {0, 3, 6}},
        {L"a", {.matchCase = true}, L"a, A, a", {0, 6}},
        {L"ÄRGER", {}, L"ärger Ärger", {0, 6}},  // letters beyond ASCII fold too
        {L"șTIR", {}, L"Știri", {0}},            // Romanian comma below
        {L"ЖУК", {}, L"жук", {0}},               // Cyrillic
        {L"cat", {.wholeWord = true}, L"cat scat cat_ cat.", {0, 14}},
        {L"[0-9]+", {.regex = true}, L"a1 22 b333", {1, 3, 7}},
        {L"^x", {.regex = true}, L"x\r\nx\r\nyx", {0, 3}},  // multi-line anchors
        {L"STRASSE|öl", {.regex = true}, L"Straße strasse ÖL", {7, 15}},
        {L"[a-c]", {.matchCase = true, .regex = true}, L"AbC", {1}},
        {L"x*", {.regex = true}, L"ab", {0, 1, 2}},  // empty matches still move on
        {L"is", {.wholeWord = true, .regex = true}, L"this is", {5}},
    };
    for (const Case& c : cases) {
        const auto matcher = Make(c.term, c.options);
        ASSERT_TRUE(matcher);
        EXPECT_EQ(Hits(*matcher, c.text), c.hits) << std::wstring(c.term).size() << " term";
    }
}

TEST(TextSearch, HitLengthIsTheMatchedLength) {
    const auto matcher = Make(L"b+", {.regex = true});
    const FindOutcome found = matcher->Find(L"abbbc", 0);
    ASSERT_TRUE(found.hit);
    EXPECT_EQ(found.hit->position, 1u);
    EXPECT_EQ(found.hit->length, 3u);
    // Find next from inside the text keeps what precedes it in view: \b sees the "a".
    const auto word = Make(L"\\bb", {.regex = true});
    EXPECT_FALSE(word->Find(L"ab", 1).hit);
}

TEST(TextSearch, ReplaceAllCountsAndRespectsCase) {
    struct Case {
        const wchar_t* term;
        SearchOptions options;
        const wchar_t* replacement;
        const wchar_t* text;
        const wchar_t* expected;
        size_t count;
    } cases[] = {
        {L"a", {}, L"b", L"a, A, a", L"b, b, b", 3},
        {L"a", {.matchCase = true}, L"b", L"a, A, a", L"b, A, b", 2},
        {L"aa", {}, L"a", L"aaaaa", L"aaa", 2},  // non-overlapping, left to right
        {L"x", {}, L"", L"xyx", L"y", 2},
        {L"[0-9]+", {.regex = true}, L"$&00", L"a1 b22", L"a100 b2200", 2},
        {L"(\\w+)@(\\w+)", {.regex = true}, L"$2 at $1", L"me@host", L"host at me", 1},
        {L", ", {.regex = true}, L"\\n", L"a, b", L"a\r\nb", 1},
        {L"x*", {.regex = true}, L"-", L"ab", L"-a-b-", 3},
        {L"cat", {.wholeWord = true}, L"dog", L"cat cats", L"dog cats", 1},
    };
    for (const Case& c : cases) {
        const auto matcher = Make(c.term, c.options);
        ASSERT_TRUE(matcher);
        const ReplaceOutcome out = matcher->ReplaceAll(c.text, c.replacement);
        EXPECT_EQ(out.error, SearchError::None);
        EXPECT_EQ(out.text, c.expected) << c.term;
        EXPECT_EQ(out.count, c.count) << c.term;
    }
}

TEST(TextSearch, BadPatternIsReportedWithItsReason) {
    for (const wchar_t* term : {L"[a-", L"(ab", L"a{2,1}", L"*x"}) {
        FindOutcome error;
        EXPECT_FALSE(TextMatcher::Create(term, {.regex = true}, &error));
        EXPECT_EQ(error.error, SearchError::BadPattern);
        EXPECT_FALSE(error.detail.empty());
    }
    FindOutcome error;
    EXPECT_FALSE(TextMatcher::Create(L"", {}, &error));
}

// A pattern that backtracks without end over a long note must end with a message, never hang
// or overflow the stack.
TEST(TextSearch, CatastrophicPatternOverALongNoteEndsWithAMessage) {
    const std::wstring note(1 << 20, L'a');
    const auto matcher = Make(L"(a+)+b", {.regex = true});
    const auto began = std::chrono::steady_clock::now();
    const FindOutcome found = matcher->Find(note, 0);
    EXPECT_EQ(found.error, SearchError::TooComplex);
    EXPECT_FALSE(found.detail.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60));
    const ReplaceOutcome replaced = matcher->ReplaceAll(note, L"x");
    EXPECT_EQ(replaced.error, SearchError::TooComplex);
    EXPECT_EQ(replaced.text, note);  // the note is left as it was
}

TEST(TextSearch, LongTextsNeitherRecurseNorOverflow) {
    // A note of one long line: a recursive matcher would run out of stack here.
    std::wstring note(2 << 20, L'x');
    note += L"END";
    const auto matcher = Make(L"(x|y)*END", {.regex = true});
    const FindOutcome found = matcher->Find(note, 0);
    if (found.error == SearchError::None) {
        ASSERT_TRUE(found.hit);
        EXPECT_EQ(found.hit->length, note.size());
    } else {
        EXPECT_EQ(found.error, SearchError::TooComplex);
    }
}

// Regular expressions are matched window by window: a match across a window's edge is found
// whole, not cut at the edge.
TEST(TextSearch, MatchesAcrossWindowEdgesAreWhole) {
    std::wstring note(65530, L'x');
    note += L"needle-long";
    note += std::wstring(70000, L'a');
    note += L"$";
    const FindOutcome literal = Make(L"needle-long", {.regex = true})->Find(note, 0);
    ASSERT_TRUE(literal.hit);
    EXPECT_EQ(literal.hit->position, 65530u);
    const FindOutcome run = Make(L"a+$", {.regex = true})->Find(note, 0);
    EXPECT_FALSE(run.hit);  // "$" only at the true end: the last character is not an "a"
    const FindOutcome greedy = Make(L"a+", {.regex = true})->Find(note, 0);
    ASSERT_TRUE(greedy.hit);
    EXPECT_EQ(greedy.hit->length, 70000u);
}

TEST(TextSearch, CancelStopsAPlainSearch) {
    const std::wstring note(1 << 20, L'q');
    std::atomic<bool> cancel{true};
    const auto matcher = Make(L"needle");
    EXPECT_EQ(matcher->Find(note, 0, &cancel).error, SearchError::Cancelled);
    const ReplaceOutcome out = matcher->ReplaceAll(note, L"x", &cancel);
    EXPECT_EQ(out.error, SearchError::Cancelled);
    EXPECT_EQ(out.count, 0u);
}

}  // namespace
}  // namespace vp
