// The calculations window driven through its controls, with its message boxes read.
#include <ole2.h>
#include <shlobj.h>

#include "support/drag_source.h"
#include "tool_window_fixture.h"

namespace vp::tools::test {
namespace {

using vp::test::DragClipboardOnto;
using vp::test::PutOnClipboard;
using namespace calc_ids;

TEST_F(ToolWindows, CalculationsArithmeticAndDigests) {
    // kText1 and kText2 hold the operands, kCombo1 picks the operation, and clicking kLabel1
    // writes the result to kTxtCalcres. GCD(12, 18) is 6 and LCM is 36; dividing by 0 leaves only
    // "Error: ".
    CalculationsWindow calc(context_);
    ASSERT_TRUE(calc.Open());
    HWND w = calc.hwnd();
    EXPECT_EQ(Text(w), L"Calculations");
    SetWindowTextW(calc.Control(kText1), L"12");
    SetWindowTextW(calc.Control(kText2), L"18");
    Select(w, kCombo1, kGcd);
    Click(w, kLabel1);
    EXPECT_EQ(Text(calc.Control(kTxtCalcres)), L"6");
    Select(w, kCombo1, kLcm);
    Click(w, kLabel1);
    EXPECT_EQ(Text(calc.Control(kTxtCalcres)), L"36");
    SetWindowTextW(calc.Control(kText2), L"0");
    Select(w, kCombo1, kDivide);
    Click(w, kLabel1);
    EXPECT_EQ(Text(calc.Control(kTxtCalcres)), L"Error: ");

    // Digest and text functions work on kText3, are chosen in kCombHash, run by kCommand9 and
    // write to kText4. MD2 comes out in upper case, the other digests in lower case.
    SetWindowTextW(calc.Control(kText3), L"abc");
    struct Case {
        int function;
        const wchar_t* output;
    } cases[] = {
        {kMd2, L"DA853B0D3F88D99B30283A69E6DED6BB"},
        {kMd5, L"900150983cd24fb0d6963f7d28e17f72"},
        {kSha1, L"a9993e364706816aba3e25717850c26c9cd0d89d"},
        {kSha256, L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {kBase64Encode, L"YWJj"},
        {kRot13, L"nop"},
        {kTitleCase, L"Abc"},
        {kLen, L"3"},
    };
    for (const Case& c : cases) {
        Select(w, kCombHash, c.function);
        Click(w, kCommand9);
        EXPECT_EQ(Text(calc.Control(kText4)), c.output) << HashFunctionName(c.function);
    }
}

TEST_F(ToolWindows, CalculationsHashFilesBesideTheWindow) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vp_calc_file.txt";
    // The file holds "abc", so its MD5 must equal the digest of the text "abc" above.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "abc", 3, &written, nullptr);
    CloseHandle(file);

    CalculationsWindow calc(context_);
    ASSERT_TRUE(calc.Open());
    HWND w = calc.hwnd();
    SetWindowTextW(calc.Control(kTxtHashFile), path.c_str());
    // Choosing the file option switches the combo to kMd2, a function that works on files.
    Click(w, kOptHash1);
    EXPECT_EQ(SendDlgItemMessageW(w, kCombHash, CB_GETCURSEL, 0, 0), kMd2);  // a file function
    Select(w, kCombHash, kMd5);
    Click(w, kCommand9);
    // kText4 shows "..." while the file is hashed; messages are pumped for up to about 2 seconds
    // until it changes.
    for (int i = 0; i < 200 && Text(calc.Control(kText4)) == L"..."; ++i) Pump(10);
    EXPECT_EQ(Text(calc.Control(kText4)), L"900150983cd24fb0d6963f7d28e17f72");
    DeleteFileW(path.c_str());

    // Run again after the file was deleted, it must show exactly one message box, counted by the
    // fixture in g_boxes.
    Click(w, kCommand9);  // the file is gone
    EXPECT_EQ(g_boxes, 1);
    EXPECT_EQ(g_boxText, L"Error: File not found!");
}

TEST_F(ToolWindows, CalculationsTimestampsAndColours) {
    CalculationsWindow calc(context_);
    ASSERT_TRUE(calc.Open());
    HWND w = calc.hwnd();
    // kText6 is filled on opening.
    EXPECT_FALSE(Text(calc.Control(kText6)).empty());  // now, on opening

    SetWindowTextW(calc.Control(kText5), L"0");
    // kCommand4 turns the timestamp in kText5 into a UTC date in kText7 and a local one in
    // kLblLoct. Timestamp 0 falls on midnight UTC, so kText7 holds no time, while the local label
    // must show one.
    Click(w, kCommand4);
    const std::wstring utc = Text(calc.Control(kText7));
    EXPECT_NE(utc.find(L"1970"), std::wstring::npos) << utc;
    EXPECT_EQ(utc.find(L':'), std::wstring::npos) << "midnight prints as the date alone: " << utc;
    EXPECT_NE(Text(calc.Control(kLblLoct)).find(L':'), std::wstring::npos);
    // And back: the local date gives the same timestamp.
    SetWindowTextW(calc.Control(kText5), L"");
    // kCommand3 goes back from the local date to the timestamp and must give 0 again.
    Click(w, kCommand3);
    EXPECT_EQ(Text(calc.Control(kText5)), L"0");

    SetWindowTextW(calc.Control(kText5), L"soon");
    Click(w, kCommand4);
    EXPECT_EQ(g_boxText, L"Invalid Number!");
    // A day that February does not have is refused with a box.
    SetWindowTextW(calc.Control(kText6), L"31.02.2026");
    Click(w, kCommand3);
    EXPECT_EQ(g_boxText, L"Invalid Date!");
    // Each of the two bad inputs raised exactly one box.
    EXPECT_EQ(g_boxes, 2);

    // Either way between the HTML code and the colour number; the preview says when it failed.
    struct ColourCase {
        // Each case names its input box, the button that converts it, the box that must receive
        // the result, and the preview label's expected text.
        int box;
        const wchar_t* input;
        int button, result;
        const wchar_t *expected, *preview;
    } colours[] = {
        {kTxtFarbHT, L"#FF8000", kCmdFrabOK1, kTxtFarbHE, L"&H80FF", L""},
        {kTxtFarbHE, L"&HFF", kCmdFrabOK0, kTxtFarbHT, L"#FF0000", L""},
        {kTxtFarbHT, L"window", kCmdFrabOK1, kTxtFarbHE, L"&H80000005", L""},
        {kTxtFarbHT, L"#GG0000", kCmdFrabOK1, kTxtFarbHE, L"&H80000005", L"Invalid"},
    };
    // "#FF8000" turns into &H80FF: the red, green and blue bytes are reversed. &HFF is pure red.
    // The name "window" gives the system colour value &H80000005. "#GG0000" leaves that previous
    // result in place and shows "Invalid" in the preview.
    for (const ColourCase& c : colours) {
        SetWindowTextW(calc.Control(c.box), c.input);
        Click(w, c.button);
        EXPECT_EQ(Text(calc.Control(c.result)), c.expected) << c.input;
        EXPECT_EQ(Text(calc.Control(kLblFarbPrev)), c.preview) << c.input;
    }
    // Bad colours go to the preview only; no box is added.
    EXPECT_EQ(g_boxes, 2);
}

TEST_F(ToolWindows, TonesPlayOnceOrSayThereIsNoDevice) {
    CalculationsWindow calc(context_);
    ASSERT_TRUE(calc.Open());
    HWND w = calc.hwnd();
    Click(w, kCommand1 + 11);  // "1"
    // Without a box and not yet playing, 200 ms of pumping gives the tone time to start.
    if (g_boxes == 0 && !calc.TonePlaying()) Pump(200);
    if (g_boxes > 0) {
        // No wave output device: a clear message, and nothing left playing.
        EXPECT_EQ(g_boxText.rfind(L"Cannot open device ", 0), 0u) << g_boxText;
        EXPECT_FALSE(calc.TonePlaying());
    } else {
        EXPECT_TRUE(calc.TonePlaying());
        // After 400 ms more, the single tone must have ended despite the second key.
        Click(w, kCommand1 + 12);  // a second key within 200 ms changes nothing
        Pump(400);
        EXPECT_FALSE(calc.TonePlaying());
    }
    g_boxes = 0;
    SetWindowTextW(calc.Control(kText80), L"abc");
    Click(w, kCommand6);
    // The bad-frequency message is shown exactly as asserted here, whatever the window's language.
    EXPECT_EQ(g_boxText, L"Falsche Frequenz");
}

TEST_F(ToolWindows, CalculationsFileBoxTakesDroppedFilesAndText) {
    // OLE is needed for drag and drop. The block makes the window go away before OleUninitialize.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        CalculationsWindow calc(context_);
        ASSERT_TRUE(calc.Open());
        HWND w = calc.hwnd();
        HWND box = calc.Control(kTxtHashFile);
        Pump(100);

        // Text, a path dragged from an editor, say.
        const std::wstring text = L"C:\\windows\\win.ini";
        // The size includes the terminating null.
        PutOnClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(DragClipboardOnto(box), static_cast<DWORD>(DROPEFFECT_COPY));
        EXPECT_EQ(Text(box), text);
        // Dropped text switches the window to hashing a file with MD5.
        EXPECT_EQ(SendDlgItemMessageW(w, kOptHash1, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessageW(w, kCombHash, CB_GETCURSEL, 0, 0), kMd5);

        // A file list from the shell: its first file.
        SendDlgItemMessageW(w, kCombHash, CB_SETCURSEL, kRot13, 0);
        const wchar_t files[] = L"C:\\first.txt\0C:\\second.txt\0";
        // A DROPFILES header is followed by a wide, double-null-terminated list. pFiles is the
        // list's offset, and sizeof files includes both final nulls.
        std::string drop(sizeof(DROPFILES), '\0');
        auto* head = reinterpret_cast<DROPFILES*>(drop.data());
        head->pFiles = sizeof(DROPFILES);
        head->fWide = TRUE;
        drop.append(reinterpret_cast<const char*>(files), sizeof files);
        PutOnClipboard(CF_HDROP, drop.data(), drop.size());
        EXPECT_EQ(DragClipboardOnto(box), static_cast<DWORD>(DROPEFFECT_COPY));
        EXPECT_EQ(Text(box), L"C:\\first.txt");
        EXPECT_EQ(SendDlgItemMessageW(w, kCombHash, CB_GETCURSEL, 0, 0), kMd5);

        // Anything else is refused and changes nothing.
        const DWORD number = 42;
        // A privately registered format is refused: DROPEFFECT_NONE, and the box keeps its text.
        PutOnClipboard(RegisterClipboardFormatW(L"Vellumpad test data"), &number, sizeof number);
        EXPECT_EQ(DragClipboardOnto(box), static_cast<DWORD>(DROPEFFECT_NONE));
        EXPECT_EQ(Text(box), L"C:\\first.txt");
    }
    OleUninitialize();
}

}  // namespace
}  // namespace vp::tools::test
