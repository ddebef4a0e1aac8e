/*
 * Checks small session helpers: when to ask for a donation, how a note is named in a prompt, which
 * captions name a file, and how rescued text and paths are joined.
 */
#include "core/session_rules.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(SessionRules, DonationAtRoundCounts) {
    for (int count : {49, 99, 299, 499, 999, 2999, 4999, 9999}) {
        EXPECT_TRUE(ShouldAskForDonation(count, false)) << count;
        EXPECT_FALSE(ShouldAskForDonation(count, true)) << count;
    }
    for (int count : {0, 1, 48, 50, 100, 10000}) EXPECT_FALSE(ShouldAskForDonation(count, false));
}

TEST(SessionRules, PromptNameAndCaptions) {
    // The carriage return becomes a space and the name is cut to 20 characters, giving "line one
    // line two ab".
    EXPECT_EQ(L"line one line two ab", NoteNameForPrompt(L"line one\rline two abcdef"));
    EXPECT_EQ(L"ab", NoteNameForPrompt(L"ab"));
    for (const wchar_t* noFile : {L"", L" ", L"0", L"(Untitled)", L"Saved Note"}) {
        EXPECT_FALSE(CaptionNamesFile(noFile, L"(Untitled)", L"Saved Note")) << noFile;
    }
    EXPECT_TRUE(CaptionNamesFile(L"C:\\x.txt", L"(Untitled)", L"Saved Note"));
}

TEST(SessionRules, RescuedTextFollowsExistingText) {
    EXPECT_EQ(L"rescued", JoinRescuedText(L"", L"rescued"));
    EXPECT_EQ(L"reminder\r\nrescued", JoinRescuedText(L"reminder", L"rescued"));
    EXPECT_EQ(L"C:\\n\\quicktmp.$$$", JoinPath(L"C:\\n", L"quicktmp.$$$"));
    // A backslash is added only when the folder does not already end in one.
    EXPECT_EQ(L"C:\\quicktmp.$$$", JoinPath(L"C:\\", L"quicktmp.$$$"));
}

}  // namespace
}  // namespace vp
