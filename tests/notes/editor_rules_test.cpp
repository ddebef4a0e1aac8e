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
        {L"one two ", 8, 4},        // after the second of two words with spaces: "two "
        {L"one two", 7, 4},         // inside a word: up to the last space
        {L"abc\r\ndef", 5, 3},      // at the start of a line: the line break goes
        {L"a b\r\ndef", 8, 5},      // a line break after the last space starts the word
        {L"word", 4, 0},            // no space: from the start
        {L"  ", 2, 0},              // caret not past position 2: the space right before counts
        {L"x", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordDeleteStart(c.text, c.caret), c.start) << "caret " << c.caret;
}

}  // namespace
}  // namespace vp
