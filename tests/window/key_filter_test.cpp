/*
 * Tests two pure helpers: FocuslessKeyAction, which maps a key code and a flag to copy, skip or
 * insert-tab, and ShouldWidenThirdButton, which decides from a caption's length whether the third
 * button is widened.
 */
#include "window/key_filter.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(FocuslessInput, IgnoringControlKeysCopiesOnlyTextKeys) {
    // With the flag set, only these codes copy. The neighbours 185 and 227, and the out-of-range
    // 0, -1 and 255, are all skipped.
    for (int vk : {16, 20, 32, 48, 57, 65, 90, 96, 111, 186, 226}) {
        EXPECT_EQ(KeyCopy::Copy, FocuslessKeyAction(vk, true)) << vk;
    }
    for (int vk : {8, 9, 13, 27, 37, 38, 39, 40, 17, 18, 46, 112, 185, 227, 255, 0, -1}) {
        EXPECT_EQ(KeyCopy::Skip, FocuslessKeyAction(vk, true)) << vk;
    }
}

TEST(FocuslessInput, WithoutIgnoringEverythingButEscapeAndTabIsCopied) {
    // Without the flag, only two codes differ from Copy: 27 is skipped and 9 becomes InsertTab.
    EXPECT_EQ(KeyCopy::Skip, FocuslessKeyAction(27, false));
    EXPECT_EQ(KeyCopy::InsertTab, FocuslessKeyAction(9, false));
    for (int vk : {8, 13, 37, 40, 65, 112, 255}) {
        EXPECT_EQ(KeyCopy::Copy, FocuslessKeyAction(vk, false)) << vk;
    }
}

TEST(MessageBoxCaptions, ThirdButtonWidenedOnceBeyondElevenCharacters) {
    // The '&' counts toward the length. A true second argument, meaning already widened, always
    // prevents another widening.
    EXPECT_TRUE(ShouldWidenThirdButton(L"No &Shutdown", false));  // 12 characters
    EXPECT_FALSE(ShouldWidenThirdButton(L"&Abbrechen1", false));  // 11 characters
    EXPECT_FALSE(ShouldWidenThirdButton(L"No &Shutdown", true));
    EXPECT_FALSE(ShouldWidenThirdButton(L"", false));
}

}  // namespace
}  // namespace vp
