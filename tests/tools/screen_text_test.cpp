/*
 * Checks the plain helpers behind reading text from other programs' windows. They map a window
 * class name to a control kind and join item lines and table rows into clipboard text. They also
 * spot text that is only white space, print a handle in decimal and hex, and shift the point a
 * drop aims at.
 */
#include "tools/screen_text.h"

#include <gtest/gtest.h>

namespace vp::tools {
namespace {

// Thunder-prefixed variants count as their base kinds, and a name that merely contains ListView
// counts as a list view. Letter case matters, and "Thunder" alone is no kind.
TEST(ScreenText, KindsByClassName) {
    struct Case {
        const wchar_t* name;
        ControlKind kind;
    } cases[] = {
        {L"ListBox", ControlKind::kListBox},
        {L"ThunderRT6ListBox", ControlKind::kListBox},
        {L"ThunderListBox", ControlKind::kListBox},
        {L"listbox", ControlKind::kOther},  // class names compare exactly
        {L"ComboBox", ControlKind::kComboBox},
        {L"ThunderRT6ComboBox", ControlKind::kComboBox},
        {L"SysListView32", ControlKind::kListView},
        {L"ListView20WndClass", ControlKind::kListView},
        {L"MyListViewEx", ControlKind::kListView},
        {L"SysTreeView32", ControlKind::kTreeView},
        {L"TreeView20WndClass", ControlKind::kTreeView},
        {L"Internet Explorer_Server", ControlKind::kBrowser},
        {L"Edit", ControlKind::kOther},
        {L"Thunder", ControlKind::kOther},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOfClass(c.name), c.kind) << c.name;
}

TEST(ScreenText, LinesAndRows) {
    // Every line ends in CRLF, the last and empty ones included; no lines give empty text.
    EXPECT_EQ(JoinLines({L"one", L"", L"three"}), L"one\r\n\r\nthree\r\n");
    EXPECT_EQ(JoinLines({}), L"");
    // Cells of a row are joined by tabs and each row ends in CRLF, so an empty cell leaves two
    // tabs side by side.
    EXPECT_EQ(JoinRows({{L"a", L"b", L"c"}, {L"d", L"", L"f"}}), L"a\tb\tc\r\nd\t\tf\r\n");
}

TEST(ScreenText, SmallRules) {
    EXPECT_TRUE(HoldsNothing(L" \r\n\t "));
    EXPECT_TRUE(HoldsNothing(L""));
    EXPECT_FALSE(HoldsNothing(L" x "));
    EXPECT_EQ(HandleText(1234), L"1234 = 0x4D2");
    // Values above 32 bits are printed in full in both bases.
    EXPECT_EQ(HandleText(0x100000000ull), L"4294967296 = 0x100000000");
    // TargetPoint moves the point 6 left and 7 up.
    const DropPoint moved = TargetPoint({100, 50});
    EXPECT_EQ(moved.x, 94);
    EXPECT_EQ(moved.y, 43);
    // Coordinates that would go negative stop at zero.
    const DropPoint corner = TargetPoint({3, 5});
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
}

}  // namespace
}  // namespace vp::tools
