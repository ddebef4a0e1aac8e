// The detailed day-condition page as a window: loading, typing, leaving boxes, validation and
// the summary sentence. With VP_HOLD_MS set the window stays up that long for a screenshot.
#include "remind/ui/day_condition_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "../remind_fixtures.h"

namespace vp::win {
namespace {

// Reads up to 511 characters of a child control's text. Longer text is cut off.
std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// Dispatches everything already queued without blocking, so focus changes and other queued work of
// the page are handled before the next check.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Returns English text for the catalogue ids the tests compare against, and the German default
// passed in for every other id.
std::wstring CatalogueText(int id, std::wstring_view german) {
    switch (id) {
        case 142:
            return L"Day";
        case 143:
            return L"Month";
        case 144:
            return L"Year";
        case 341:
            return L"Weekday";
        case 159:
            return L"to";
        case 932:
            return L"from the beginning of the Month";
        case 933:
            return L"from the end of the Month";
        case 662:
            return L"Invalid Date!";
    }
    return std::wstring(german);
}

// Converts a 96-dpi pixel size to the screen's dpi. For example, at 144 dpi, 520 becomes 780.
int Scaled(int pixels) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(pixels, dpi, 96);
}

class DayConditionPageTest : public ::testing::Test {
  protected:
    // RegisterClassW's result is ignored: from the second test on the class already exists, and
    // window creation still finds it. WS_EX_CONTROLPARENT lets dialog navigation reach the page's
    // controls.
    void SetUp() override {
        WNDCLASSW hostClass = {};
        hostClass.lpfnWndProc = DefWindowProcW;
        hostClass.hInstance = GetModuleHandleW(nullptr);
        hostClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        hostClass.lpszClassName = L"VpErTagExTestHost";
        RegisterClassW(&hostClass);
        host.reset(CreateWindowExW(WS_EX_CONTROLPARENT, L"VpErTagExTestHost",
                                   L"Reminder: day condition", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                                   20, Scaled(520), Scaled(300), nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(host);
        // The page is created as a child of the host at 12,12. The pump lets its first layout and
        // summary settle.
        ASSERT_TRUE(page.Create(host.get(), 12, 12));
        Pump();
    }
    // With VP_HOLD_MS set, the window keeps processing messages for that many milliseconds. A
    // value that atoi reads as 0 means no wait.
    void TearDown() override {
        if (const char* hold = std::getenv("VP_HOLD_MS")) {
            const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(hold));
            while (GetTickCount() < until) {
                Pump();
                Sleep(20);
            }
        }
    }
    HWND Item(DayConditionPage::Control id) { return page.Item(id); }

    // The clock's day 23 is what the second day box holds in the typing test, as its summary
    // shows.
    test::FixedClock clock{2005, 4, 23};
    FixedLocaleNames names = FixedLocaleNames::English();
    RecordingMessages messages;
    // page is declared before host, so members are destroyed in reverse order and the host window
    // goes first.
    DayConditionPage page{DayConditionPageEnvironment{
        CatalogueText, false, SummaryLanguage::English, &names, &clock, &messages}};
    UniqueWindow host;
};

TEST_F(DayConditionPageTest, LoadsAConditionAndValidatesItBack) {
    // The page is loaded from a two-part condition, split at |. The checks read back the boxes,
    // the counting mode, the weekday and the summary built from it.
    page.SetZDate(L"11-41-2005-5|02-45-2007-1");
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(page.hwnd(), DayConditionPage::IDC_chkTag), BST_CHECKED);
    EXPECT_EQ(TextOf(Item(DayConditionPage::IDC_TxtTag0)), L"05");
    EXPECT_EQ(TextOf(Item(DayConditionPage::IDC_TxtTag1)), L"01");
    EXPECT_EQ(TextOf(Item(DayConditionPage::IDC_cmbLetzte)), L"from the end of the Month");
    EXPECT_EQ(TextOf(Item(DayConditionPage::IDC_CombWoche0)), L"Friday");
    EXPECT_EQ(TextOf(Item(DayConditionPage::IDC_TxtJahr1)), L"2007");
    EXPECT_TRUE(IsWindowEnabled(Item(DayConditionPage::IDC_TxtMonat0)));
    EXPECT_EQ(TextOf(Item(DayConditionPage::IDC_LabSet)),
              L"You will be reminded from the 5th last to the last day from Friday to Monday in "
              L"the years "
              L"between 2005 and 2007 from November to February.");
    // Validieren has to succeed before ZDate yields the re-encoded condition, which here equals
    // the loaded one. No message is shown.
    ASSERT_TRUE(page.Validieren());
    EXPECT_EQ(page.ZDate(), L"11-41-2005-5|02-45-2007-1");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DayConditionPageTest, NothingTickedIsEveryDayAndRangesStayDisabled) {
    EXPECT_FALSE(IsWindowEnabled(Item(DayConditionPage::IDC_TxtTag0)));
    EXPECT_FALSE(IsWindowEnabled(Item(DayConditionPage::IDC_CombWoche1)));
    // With no box ticked, the condition is the plain every-day one. ZDate returns "1" for it.
    EXPECT_EQ(TextOf(Item(DayConditionPage::IDC_LabSet)), L"You will be reminded every day.");
    EXPECT_EQ(TextOf(Item(DayConditionPage::IDC_chkTag)), L"Day from:");
    ASSERT_TRUE(page.Validieren());
    EXPECT_EQ(page.ZDate(), L"1");
}

TEST_F(DayConditionPageTest, TypingAndLeavingBoxesFollowTheInputRules) {
    // Ticking the day box enables the day range boxes, which start disabled.
    SendMessageW(Item(DayConditionPage::IDC_chkTag), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(Item(DayConditionPage::IDC_TxtTag0)));
    HWND from = Item(DayConditionPage::IDC_TxtTag0);
    SetFocus(from);
    // Selecting everything first makes each typed character replace the box's text.
    SendMessageW(from, EM_SETSEL, 0, -1);
    // 'a' and '-' are refused, 7 and 9 are taken, and 1 is refused as a third digit, which leaves
    // "79".
    for (wchar_t key : {L'a', L'7', L'-', L'9', L'1'}) SendMessageW(from, WM_CHAR, key, 0);
    EXPECT_EQ(TextOf(from), L"79");  // letters refused, no third digit
    SendMessageW(from, EM_SETSEL, 0, -1);
    SendMessageW(from, WM_CHAR, L'3', 0);
    // The focus change sends the box its kill-focus notification. The pump lets the page pad "3"
    // to "03" and rebuild the summary.
    SetFocus(Item(DayConditionPage::IDC_TxtTag1));  // leaving the box pads it
    Pump();
    EXPECT_EQ(TextOf(from), L"03");
    EXPECT_EQ(TextOf(Item(DayConditionPage::IDC_LabSet)),
              L"You will be reminded from the 3rd to the 23rd day.");

    // Counting from the end puts the larger number first.
    SendMessageW(Item(DayConditionPage::IDC_cmbLetzte), CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL sends no notification of its own, so the test sends CBN_SELCHANGE to the page
    // by hand.
    SendMessageW(page.hwnd(), WM_COMMAND,
                 MAKEWPARAM(DayConditionPage::IDC_cmbLetzte, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(DayConditionPage::IDC_cmbLetzte)));
    // After the switch, the first box holds 23, the larger of 3 and 23.
    EXPECT_EQ(TextOf(from), L"23");
    ASSERT_TRUE(page.Validieren());
    EXPECT_EQ(page.ZDate(), L"xx-43-xxxx-x|xx-63-xxxx-x");
}

TEST_F(DayConditionPageTest, AnImpossibleDateIsRefusedWithAMessage) {
    // Day 30 of month 02 is impossible. Validieren fails and records exactly one message with the
    // catalogue's invalid-date text.
    page.SetZDate(L"02-30-2005-x|02-30-2005-x");
    EXPECT_FALSE(page.Validieren());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, L"Invalid Date!");
}

TEST_F(DayConditionPageTest, RandomConditionsSurviveTheWindow) {
    // The fixed seed 11 makes every run use the same 60 conditions: months 01 to 09, days 10 to 27
    // and weekdays 1 to 7. Both halves share the month and the day.
    std::mt19937 random(11);
    for (int i = 0; i < 60; ++i) {
        const std::wstring month = L"0" + std::to_wstring(1 + random() % 9);
        const std::wstring day = std::to_wstring(10 + random() % 18);
        const std::wstring condition = month + L"-" + day + L"-xxxx-" +
                                       std::to_wstring(1 + random() % 7) + L"|" + month + L"-" +
                                       day + L"-xxxx-" + std::to_wstring(1 + random() % 7);
        page.SetZDate(condition);
        ASSERT_TRUE(page.Validieren());
        ASSERT_EQ(page.ZDate(), condition);
    }
    // The page is left filled so that a VP_HOLD_MS screenshot shows a full condition.
    page.SetZDate(L"11-41-2005-5|02-45-2007-1");  // leave something to look at
}

}  // namespace
}  // namespace vp::win
