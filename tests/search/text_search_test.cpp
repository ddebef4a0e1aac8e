#include "search/text_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "base/cp1252_codec.h"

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

// Every hit from the top in the bytes of a single-byte code page.
std::vector<size_t> ByteHits(const ByteTextMatcher& matcher, std::string_view bytes) {
    std::vector<size_t> positions;
    for (size_t at = 0;;) {
        const FindOutcome found = matcher.Find(bytes, at);
        EXPECT_EQ(found.error, SearchError::None);
        if (!found.hit) return positions;
        positions.push_back(found.hit->position);
        at = NextStartAfter(*found.hit);
    }
}

// What a plain search must find, one position after the other.
std::vector<size_t> ReferenceHits(std::wstring_view term, const SearchOptions& options,
                                  std::wstring_view text) {
    const auto key = [&](wchar_t c) { return options.matchCase ? c : FoldCase(c); };
    std::vector<size_t> positions;
    for (size_t at = 0; at + term.size() <= text.size();) {
        size_t k = 0;
        while (k < term.size() && key(text[at + k]) == key(term[k])) ++k;
        const size_t end = at + term.size();
        const bool whole =
            !options.wholeWord || ((at == 0 || !IsWordCharacter(text[at - 1])) &&
                                   (end == text.size() || !IsWordCharacter(text[end])));
        if (k == term.size() && whole) {
            positions.push_back(at);
            at = end;
        } else {
            ++at;
        }
    }
    return positions;
}

// A note's bytes in Windows-1252 are searched without decoding: the hits and their positions
// are those of the decoded text, also for letters whose other case is outside ASCII, for terms
// that cross a block of the vector scan and for terms no byte can spell.
TEST(TextSearch, BytesFindWhatTheDecodedTextFinds) {
    const Cp1252Codec codec;
    const std::string row30(30, 'x');
    struct Case {
        const wchar_t* term;
        SearchOptions options;
        std::string bytes;
        std::vector<size_t> hits;
    } cases[] = {
        {L"zauber", {}, "Zauberwort zAUBER", {0, 11}},  // at the start and at the very end
        {L"needle", {}, "haystack", {}},
        {L"longer", {}, "long", {}},  // the term is longer than the note
        {L"xy", {}, row30.substr(0, 15) + "XY" + row30.substr(0, 13), {15}},  // across 16
        {L"xxy", {}, row30.substr(0, 29) + "Y", {27}},  // the last start there is
        {L"ärger", {}, "\xC4RGER \xE4rger", {0, 6}},
        {L"Ÿ", {}, "\x9F\xFF y", {0, 1}},  // Ÿ is 0x9F, ÿ 0xFF
        {L"œuvre", {}, "\x8CUVRE", {0}},
        {L"š", {}, "\x8A\x9A s", {0, 1}},
        {L"Ä", {.matchCase = true}, "\xC4\xE4\xC4", {0, 2}},
        {L"café", {.wholeWord = true}, "caf\xE9 caf\xE9s CAF\xC9.", {0, 11}},
        {L"жук", {}, "zhuk ????", {}},  // no byte stands for these letters
        {L"\x81", {}, "a\x81", {1}},    // a byte the code page leaves undefined
    };
    for (const Case& c : cases) {
        const auto matcher = Make(c.term, c.options);
        ASSERT_TRUE(matcher);
        const auto bytes = matcher->ForBytes(*codec.SingleByteCharacters());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(ByteHits(*bytes, c.bytes), c.hits) << c.bytes;
        EXPECT_EQ(Hits(*matcher, codec.Decode(c.bytes)), c.hits) << c.bytes;
    }
    EXPECT_FALSE(Make(L"a+", {.regex = true})->ForBytes(*codec.SingleByteCharacters()));
}

// Random notes from a few letters with their cases: the text search, the byte search and a
// plain loop agree, wherever a hit falls in the blocks of the vector scan.
TEST(TextSearch, ScansAgreeWithAPlainLoopOnRandomNotes) {
    const Cp1252Codec codec;
    const std::string alphabet = "aAbB\xE4\xC4\xFF\x9F \x81";
    std::mt19937 engine(11);
    const auto pick = [&](size_t count) {
        std::string out;
        for (size_t i = 0; i < count; ++i) out += alphabet[engine() % alphabet.size()];
        return out;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = pick(engine() % 80);
        const std::wstring term = codec.Decode(pick(1 + engine() % 4));
        const SearchOptions options{.matchCase = engine() % 3 == 0, .wholeWord = engine() % 3 == 0};
        const std::wstring text = codec.Decode(bytes);
        const std::vector<size_t> expected = ReferenceHits(term, options, text);
        const auto matcher = Make(term, options);
        ASSERT_EQ(Hits(*matcher, text), expected) << "round " << round;
        ASSERT_EQ(ByteHits(*matcher->ForBytes(*codec.SingleByteCharacters()), bytes), expected)
            << "round " << round;
    }
}

// "i" has three characters folding to it (i, I, İ): the search then looks at every character.
TEST(TextSearch, TermsWhoseFirstLetterHasMoreThanTwoCases) {
    EXPECT_EQ(Hits(*Make(L"iz"), L"\x130z Iz iz xz"), (std::vector<size_t>{0, 3, 6}));
    EXPECT_EQ(Hits(*Make(L"zi"), L"z\x130 zI zi"), (std::vector<size_t>{0, 3, 6}));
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
