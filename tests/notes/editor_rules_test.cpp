#include "notes/editor_rules.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(EditorRules, CtrlBackspaceDeletesTheWordBeforeTheCaret) {
    struct Case {
        const wchar_t* text;
        size_t caret;
        size_t start;
    } cases[] = {
        {L"one two ", 8, 4},    // after the second of two words with spaces: "two "
        {L"one two", 7, 4},     // inside a word: up to the last space
        {L"abc\r\ndef", 5, 3},  // at the start of a line: the line break goes
        {L"a b\r\ndef", 8, 5},  // a line break after the last space starts the word
        {L"word", 4, 0},        // no space: from the start
        {L"  ", 2, 0},          // caret not past position 2: the space right before counts
        {L"x", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordDeleteStart(c.text, c.caret), c.start) << "caret " << c.caret;
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

const StatusLineTexts kEnglish{L" characters selected", L"Words: ", L"Lines: ", L"Locked", false};

TEST(EditorRules, StatusLineShowsSelectionCaretCountsAndLock) {
    struct Case {
        const wchar_t* text;
        size_t start, end;
        bool counts, locked;
        const wchar_t* expected;
    } cases[] = {
        {L"xAy", 1, 2, false, false,
         L"1 characters selected (Ascii 65/0x41)  |  Words: 1  |  Lines: 1"},
        {L"\x20AC", 0, 1, false, false,
         L"1 characters selected (Ascii 8364/0x20AC)  |  Words: 1  |  Lines: 1"},
        // Counted in the trimmed selection: the surrounding blanks and breaks do not count.
        {L" one two\r\nthree \r\n", 0, 18, false, false,
         L"18 characters selected  |  Words: 3  |  Lines: 2"},
        {L"one two", 3, 3, false, false, L"3/7"},
        {L"one two\r\nx", 10, 10, true, false, L"10/10  |  Words: 3  |  Lines: 2"},
        {L"one", 0, 0, false, true, L"0/3 | (Locked)"},
        {L"ab", 0, 2, false, true, L"2 characters selected  |  Words: 1  |  Lines: 1 | (Locked)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusLineText(c.text, c.start, c.end, c.counts, c.locked, kEnglish), c.expected);
    }
    StatusLineTexts german = kEnglish;
    german.german = true;
    EXPECT_EQ(StatusLineText(L"abc", 2, 2, false, false, german), L"Zeichen 2 von 3 Zeichen.");
    // A long text is not counted at every key.
    const std::wstring longText(20000, L'a');
    EXPECT_EQ(StatusLineText(longText, 0, 0, true, false, kEnglish), L"0/20000");
}

TEST(EditorRules, DoubleClickFindsTheAddressWithoutTheSentencesFullStop) {
    const std::wstring text = L"See http://example.com/a. Then";
    const auto [start, end] = WordAround(text, 8, 8);
    EXPECT_EQ(text.substr(start, end - start), L"http://example.com/a.");
    EXPECT_EQ(AddressIn(text.substr(start, end - start)), L"http://example.com/a");
    EXPECT_EQ(AddressIn(L"(www.example.org)\r\nnext"), L"www.example.org)");
    EXPECT_EQ(AddressIn(L"no address here"), L"");
    // Only web addresses go to the shell; a program, a file or a command never does.
    EXPECT_EQ(OpenableWebAddress(L"www.example.org"), L"http://www.example.org");
    EXPECT_EQ(OpenableWebAddress(L"HTTPS://example.org/x?a=1"), L"HTTPS://example.org/x?a=1");
    EXPECT_EQ(OpenableWebAddress(L"file://C:/Windows/system32/calc.exe"), std::nullopt);
    EXPECT_EQ(OpenableWebAddress(L"cmd://x"), std::nullopt);
    EXPECT_EQ(OpenableWebAddress(L"http://"), std::nullopt);
    EXPECT_EQ(OpenableWebAddress(L"http://a\"b"), std::nullopt);
}

TEST(EditorRules, OpenLocationOffersAnAddressOrADrivePath) {
    EXPECT_EQ(LocationIn(L"go to www.example.org.").target, L"www.example.org");
    const LocationTarget path = LocationIn(L"file at C:\\Data\\notes.txt\r\nmore");
    EXPECT_TRUE(path.isPath);
    EXPECT_EQ(path.target, L"C:\\Data\\notes.txt");
    EXPECT_EQ(LocationIn(L":\\ no drive letter").target, L"");
    EXPECT_EQ(LocationIn(L"plain words").target, L"");
}

TEST(EditorRules, TripleClickLineAndOverwriteBeforeLineBreak) {
    const std::wstring text = L"one\r\ntwo three\r\nfour";
    EXPECT_EQ(LineAround(text, 7), std::make_pair(size_t(5), size_t(14)));
    EXPECT_EQ(LineAround(text, 0), std::make_pair(size_t(0), size_t(3)));
    EXPECT_EQ(LineAround(text, text.size()), std::make_pair(size_t(16), text.size()));
    EXPECT_TRUE(OverwriteTakesNext(text, 0));
    EXPECT_FALSE(OverwriteTakesNext(text, 3));  // before CR LF: the typed letter is inserted
    EXPECT_FALSE(OverwriteTakesNext(text, text.size()));
}

TEST(EditorRules, CtrlTCyclesTheSelector) {
    using S = SelectorState;
    struct Case {
        S now;
        bool backwards, alt;
        S expected;
    } cases[] = {
        {{0, 7}, false, false, {1, 7}},
        {{3, 7}, false, false, {4, 7}},
        {{3, std::nullopt}, false, false, {0, std::nullopt}},
        {{4, 12}, false, false, {4, 13}},
        {{4, 99}, false, false, {0, 4}},  // after 99: the number is reset and the main note shown
        {{4, 12}, false, true, {0, 12}},
        {{0, 7}, true, false, {4, 7}},
        {{0, std::nullopt}, true, false, {3, std::nullopt}},
        {{4, 4}, true, false, {3, 4}},
        {{4, 12}, true, false, {4, 11}},
        {{4, 12}, true, true, {3, 12}},
        {{1, 7}, true, false, {0, 7}},
    };
    for (const Case& c : cases) {
        const S got = NextSelectorState(c.now, c.backwards, c.alt);
        EXPECT_TRUE(got == c.expected) << c.now.option << " " << c.now.zx.value_or(-1) << " -> "
                                       << got.option << " " << got.zx.value_or(-1);
    }
}

}  // namespace
}  // namespace vp
