// The unit converter driven through its controls, as the user clicks and types.
#include "support/layout_check.h"
#include "tool_window_fixture.h"

namespace vp::tools::test {
namespace {

using namespace converter_ids;

TEST_F(ToolWindows, ConverterTakesTheSelectedNumberAndConverts) {
    // Characters 6 to 10 of the note are "12,5". The converter takes that selection on opening and
    // converts it at once, 12.5 km to 12500 m. remembered passes in, and receives back, the
    // category index.
    SetWindowTextW(note_, L"about 12,5 units");
    SendMessageW(note_, EM_SETSEL, 6, 10);
    int remembered = 0;
    ConverterWindow converter(context_, remembered);
    ASSERT_TRUE(converter.Open());
    HWND w = converter.hwnd();
    EXPECT_EQ(Text(w), L"Unit converter");
    EXPECT_EQ(Text(converter.Control(kText1)), L"12,5");
    EXPECT_EQ(Text(converter.Control(kText2)), L"12500");  // km to meter at once
    // The category combo lists every category.
    EXPECT_EQ(SendDlgItemMessageW(w, kCombKat, CB_GETCOUNT, 0, 0), kCategoryCount);

    Select(w, kCombKat, kTemperature);
    // A new category converts at once: 12.5 × 1.8 + 32 = 54.5. A new target waits for the button,
    // which then gives 12.5 + 273.15 = 285.65.
    EXPECT_EQ(Text(converter.Control(kText2)), L"54,5");
    // Changing the target alone waits for Convert.
    Select(w, kCombo2, 3);
    EXPECT_EQ(Text(converter.Control(kText2)), L"54,5");
    Click(w, kDoConvert);
    EXPECT_EQ(Text(converter.Control(kText2)), L"285,65");

    // The key filter: letters are refused, digits and the other mark taken; Enter converts.
    HWND input = converter.Control(kText1);
    SetWindowTextW(input, L"");
    // Type sends keystrokes, so the key filter drops 'x' and keeps '.'.
    Type(input, L"1x.5");
    EXPECT_EQ(Text(input), L"1.5");
    Type(input, L"\r");
    EXPECT_EQ(Text(input), L"1,5");  // read as the system's separator
    // Enter converts 1.5 + 273.15 = 274.65 and rewrites the input with the system's comma.
    EXPECT_EQ(Text(converter.Control(kText2)), L"274,65");
    Hold();
}

TEST_F(ToolWindows, ConverterReportsBadInputAndOverflow) {
    // Opening on the number systems category, -5 prints as its 32-bit two's complement FFFFFFFB.
    // In binary that is 29 ones followed by 011, 32 digits in all.
    int remembered = kNumberSystems;
    ConverterWindow converter(context_, remembered);
    ASSERT_TRUE(converter.Open());
    HWND w = converter.hwnd();
    SetWindowTextW(converter.Control(kText1), L"-5");
    Click(w, kDoConvert);
    EXPECT_EQ(Text(converter.Control(kText2)), L"FFFFFFFB");
    Select(w, kCombo2, kBinary);
    Click(w, kDoConvert);
    EXPECT_EQ(Text(converter.Control(kText2)), std::wstring(29, L'1') + L"011");
    EXPECT_EQ(Text(converter.Control(kLabInf)), L"32 Bit 2-Complement");

    SetWindowTextW(converter.Control(kText1), L"12a");
    Click(w, kDoConvert);
    // A bad number raises one box and clears the info label.
    EXPECT_EQ(g_boxes, 1);
    EXPECT_EQ(g_boxText, L"Invalid Number!");
    EXPECT_EQ(Text(converter.Control(kLabInf)), L"");

    Select(w, kCombKat, kLength);
    SetWindowTextW(converter.Control(kText1), L"1E305");
    // 1E305 km is 1E310 cm, more than a double can hold. It is reported in the result box and adds
    // no message box.
    Select(w, kCombo1, 0);  // km to cm overflows
    Select(w, kCombo2, 2);
    Click(w, kDoConvert);
    EXPECT_EQ(Text(converter.Control(kText2)), L"Invalid Number!");
    EXPECT_EQ(g_boxes, 1);  // a result, not a box
}

TEST_F(ToolWindows, ConverterResultGoesIntoTheNoteAndOntoTheClipboard) {
    SetWindowTextW(note_, L"start");
    // With the caret at the end of the note, kCmdPaste0 inserts the result there.
    SendMessageW(note_, EM_SETSEL, 5, 5);
    int remembered = 0;
    ConverterWindow converter(context_, remembered);
    ASSERT_TRUE(converter.Open());
    HWND w = converter.hwnd();
    SetWindowTextW(converter.Control(kText1), L"2");
    Click(w, kDoConvert);
    Click(w, kCmdPaste0);
    EXPECT_EQ(Text(note_), L"start2000");
    SendMessageW(note_, EM_SETSEL, 0, 2);  // with a selection: result, line break, old text
    Click(w, kCmdPaste0);
    // With "st" selected, the result, a line break and the old text take its place, as the comment
    // above says.
    EXPECT_EQ(Text(note_), L"2000\r\nstart2000");

    // kCmdPaste1 puts the result on the clipboard, read back here as CF_UNICODETEXT.
    Click(w, kCmdPaste1);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    std::wstring clip = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(clip, L"2000");

    // Escape closes; the category is remembered for the next opening.
    Select(w, kCombKat, kPressure);
    // IDCANCEL closes the window and stores the current category in remembered; reopening selects
    // that category again.
    SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(converter.IsOpen());
    EXPECT_EQ(remembered, kPressure);
    ASSERT_TRUE(converter.Open());
    EXPECT_EQ(SendDlgItemMessageW(converter.hwnd(), kCombKat, CB_GETCURSEL, 0, 0), kPressure);
}

TEST_F(ToolWindows, BothWindowsShowAllTheirControls) {
    // Side by side, also for screenshots (VP_SHOW_SECONDS).
    int remembered = kCoordinates;
    ConverterWindow converter(context_, remembered);
    CalculationsWindow calc(context_);
    ASSERT_TRUE(converter.Open());
    ASSERT_TRUE(calc.Open());
    RECT r{};
    GetWindowRect(calc.hwnd(), &r);
    SetWindowPos(calc.hwnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The converter is placed 4 pixels right of the calculations window, so neither hides the
    // other.
    SetWindowPos(converter.hwnd(), nullptr, r.right - r.left + 4, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    SetWindowTextW(converter.Control(kText1), L"12\u00B030'36''");
    Click(converter.hwnd(), kDoConvert);
    Select(calc.hwnd(), calc_ids::kCombHash, kMd5);
    Click(calc.hwnd(), calc_ids::kCommand9);
    Pump(100);
    EXPECT_TRUE(IsWindowVisible(calc.hwnd()) && IsWindowVisible(converter.hwnd()));
    vp::test::ExpectControlsFit(converter.hwnd());
    // Each window's controls are checked for fitting its layout after real input has filled them.
    vp::test::ExpectControlsFit(calc.hwnd());
    Hold();
}

}  // namespace
}  // namespace vp::tools::test
