#include "core/session_rules.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(SessionRules, TotalMinutesAddsThisRun) {
    EXPECT_EQ(L"5", NextTotalMinutes(L"", 5));
    EXPECT_EQ(L"125", NextTotalMinutes(L"120", 5));
    EXPECT_EQ(L"125", NextTotalMinutes(L"-120", 5));  // a negative total counts as positive
    EXPECT_EQ(L"12.5", NextTotalMinutes(L"10,5", 2));
    EXPECT_EQ(L"12.5", NextTotalMinutes(L"10.5", 2));
    EXPECT_EQ(L"0", NextTotalMinutes(L"garbage", 0));
    EXPECT_EQ(L"3", NextTotalMinutes(L"1e400", 3));  // not finite: starts again
}

TEST(SessionRules, DonationAtRoundCounts) {
    EXPECT_TRUE(ShouldAskForDonation(49, L""));
    EXPECT_TRUE(ShouldAskForDonation(9999, L"0"));
    EXPECT_FALSE(ShouldAskForDonation(49, L"1"));
    EXPECT_FALSE(ShouldAskForDonation(99, L"2"));
    EXPECT_FALSE(ShouldAskForDonation(50, L""));
    EXPECT_EQ(0, ParseStartCount(L"x"));
    EXPECT_EQ(0, ParseStartCount(L"-4"));
    EXPECT_EQ(49, ParseStartCount(L"49"));
}

TEST(SessionRules, PromptNameAndCaptions) {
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
    EXPECT_EQ(L"C:\\quicktmp.$$$", JoinPath(L"C:\\", L"quicktmp.$$$"));
}

}  // namespace
}  // namespace vp
