/*
 * Tests the shutdown countdown text. CountdownText starts at 60 sec, with the kind chosen by
 * number (0 shut down, 1 restart, 2 log off) in the catalogue's language, and CountdownTick
 * rewrites the number.
 */
#include "remind/alert_text.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(CountdownText, CountsDownKeepingItsLength) {
    TextCatalogue english;
    english.SetLanguage(lang::kEnglish);
    std::wstring text = CountdownText(english, 0);
    EXPECT_EQ(text, L"The PC will be shut down in 60 sec!");
    text = CountdownTick(text, 59);
    EXPECT_EQ(text, L"The PC will be shut down in 59 sec!");
    // From 10 to 9 one digit is lost, so a space is added to keep 35 characters.
    text = CountdownTick(CountdownTick(text, 10), 9);
    EXPECT_EQ(text, L"The PC will be shut down in 9 sec! ");
    EXPECT_EQ(CountdownTick(text, 0), L"The PC will be shut down in 0 sec! ");
    EXPECT_EQ(CountdownText(english, 2), L"You will be logged off in 60 sec!");

    TextCatalogue german;
    german.SetLanguage(lang::kGerman);
    EXPECT_EQ(CountdownText(german, 1), L"Der Computer wird neu gestartet in 60 sec!");
    EXPECT_EQ(CountdownTick(L"abc", 5), L"5 sec! ");
}

}  // namespace
}  // namespace vp
