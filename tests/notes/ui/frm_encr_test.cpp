/*
 * Exercises FrmEncr through real window messages. The file store is in memory, the random source
 * is seeded and shown messages are recorded. Password mode is checked for format handling, the
 * numeric and hidden boxes, and refusing empty or malformed codes. Save mode is checked for
 * writing an encrypted file that decrypts with the same password, remembering the format, and
 * reporting success or abort through the callbacks. Every test opens the dialog and pumps, then
 * acts through SetWindowText and WM_COMMAND, and finally reads done(), TakeCode and the recorded
 * state.
 */
#include "notes/ui/frm_encr.h"

#include <gtest/gtest.h>


#include "support/cp1252_test_codec.h"
#include "support/fake_random.h"
#include "support/memory_file_map.h"
#include "support/window_pump.h"
#include "texts/text_ids.h"

namespace vp {
namespace {

using test::HoldForScreenshot;
using test::Pump;

// Copies at most 511 characters of window text into a zeroed buffer, so a failed read yields an
// empty string.
std::wstring Text(HWND window) {
    wchar_t buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return buffer;
}

// Construction follows declaration order: cipher is built from codec and random, and the dialog
// from every service declared before it. The seed keeps encryption output repeatable.
class FrmEncrTest : public ::testing::Test {
  public:
    test::Cp1252TestCodec codec;
    test::SeededRandom random{5};
    CipherContext cipher{codec, CipherSettings{}, random};
    test::MemoryFileMap files;
    RecordingMessages messages;
    TextCatalogue texts;
    EncrSaveMemory lastFormat;
    std::wstring status, savedPath;
    // The callbacks capture the status text and the saved path for the save-mode checks.
    FrmEncr dialog{texts,
                   messages,
                   cipher,
                   files,
                   lastFormat,
                   {[this](const std::wstring& text) { status = text; },
                    [this](const std::wstring& path) { savedPath = path; }}};

    HWND Item(int id) { return GetDlgItem(dialog.hwnd(), id); }
    bool Visible(int id) { return IsWindowVisible(Item(id)) != FALSE; }
    void Type(int id, const wchar_t* text) { SetWindowTextW(Item(id), text); }
    // Delivers the button's BN_CLICKED command to the dialog and pumps, so its effects are
    // complete before the next check.
    void Click(int id) {
        SendMessageW(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(id)));
        Pump();
    }
    // Turns a 1-based format into a combo index and sends the change notification by hand, since
    // CB_SETCURSEL sends none.
    void SelectFormat(int format) {
        SendMessageW(Item(FrmEncr::IDC_CombEncr), CB_SETCURSEL, format - 1, 0);
        SendMessageW(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(FrmEncr::IDC_CombEncr, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Item(FrmEncr::IDC_CombEncr)));
        Pump();
    }
    // Builds save-mode parameters for a fixed path. Preselect 0 keeps the dialog's own default,
    // format 3.
    EncrDialogParams SaveParams(std::wstring text, int preselect = 0) {
        EncrDialogParams params;
        params.passwordMode = false;
        params.format = preselect;
        params.filePath = L"C:\\out.vcd";
        params.text = std::move(text);
        return params;
    }
};

TEST_F(FrmEncrTest, SideNotePasswordModeRefusesAnEmptyPasswordAndReturnsTheTypedOne) {
    EncrDialogParams params;
    params.format = 3;
    params.sideNote = true;
    params.hideCode = true;
    ASSERT_TRUE(dialog.Open(nullptr, params));
    Pump();
    EXPECT_EQ(Text(dialog.hwnd()), L"Vellumpad Encryption");
    // For side notes the format combo is locked on format 3, index 2.
    EXPECT_FALSE(IsWindowEnabled(Item(FrmEncr::IDC_CombEncr)));
    EXPECT_EQ(SendMessageW(Item(FrmEncr::IDC_CombEncr), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(Item(FrmEncr::IDC_LabCodeb)), L"Code:\r\n");
    EXPECT_EQ(Text(Item(FrmEncr::IDC_CmdIns)), L"&Save");  // no decrypting captions for notes
    EXPECT_TRUE(Visible(FrmEncr::IDC_TxtCodeHidden));
    EXPECT_FALSE(Visible(FrmEncr::IDC_TxtCode));
    EXPECT_EQ(GetFocus(), Item(FrmEncr::IDC_TxtCodeHidden));
    HoldForScreenshot();

    // Confirming with no code shows one message and leaves the dialog open.
    Click(FrmEncr::IDC_CmdIns);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, texts.GetText(kTextPleaseEnterOneOrMore));
    EXPECT_FALSE(dialog.done());

    Type(FrmEncr::IDC_TxtCodeHidden, L"Sesam öffne dich");
    Click(FrmEncr::IDC_CmdIns);
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(dialog.TakeCode().view(), L"Sesam öffne dich");
}

TEST_F(FrmEncrTest, FilePasswordModeFormatOneWantsANumber) {
    EncrDialogParams params;
    params.format = 1;
    params.hideCode = true;
    ASSERT_TRUE(dialog.Open(nullptr, params));
    Pump();
    EXPECT_EQ(Text(Item(FrmEncr::IDC_Label1)), texts.GetText(kTextPleaseEnterTheCodeTo));
    EXPECT_EQ(Text(Item(FrmEncr::IDC_CmdIns)), L"&Open");
    EXPECT_TRUE(Visible(FrmEncr::IDC_TxtCodeNum));
    EXPECT_FALSE(Visible(FrmEncr::IDC_TxtCode));
    // The numeric box hides input with '*' because hideCode is set.
    EXPECT_EQ(SendMessageW(Item(FrmEncr::IDC_TxtCodeNum), EM_GETPASSWORDCHAR, 0, 0), L'*');

    // Letters typed into the numeric box are refused.
    Type(FrmEncr::IDC_TxtCodeNum, L"");
    // Only the digit survives the key filter.
    SendMessageW(Item(FrmEncr::IDC_TxtCodeNum), WM_CHAR, L'x', 0);
    SendMessageW(Item(FrmEncr::IDC_TxtCodeNum), WM_CHAR, L'7', 0);
    EXPECT_EQ(Text(Item(FrmEncr::IDC_TxtCodeNum)), L"7");

    Type(FrmEncr::IDC_TxtCodeNum, L"12a");  // pasted text gets past the key filter
    // Text set directly skips the key filter, so the OK check refuses "12a".
    Click(FrmEncr::IDC_CmdIns);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, texts.GetText(kTextYouHaveToEnterA));
    EXPECT_FALSE(dialog.done());
    Type(FrmEncr::IDC_TxtCodeNum, L"42");
    Click(FrmEncr::IDC_CmdIns);
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(dialog.TakeCode().view(), L"42");
}

TEST_F(FrmEncrTest, HideCodeCarriesTheTypedWordsBetweenTheBoxes) {
    EncrDialogParams params;
    params.format = 2;
    ASSERT_TRUE(dialog.Open(nullptr, params));
    Pump();
    Type(FrmEncr::IDC_TxtCode, L"two words");
    Click(FrmEncr::IDC_ChkHPwd);  // the auto check box does not tick itself on WM_COMMAND
    SendMessageW(Item(FrmEncr::IDC_ChkHPwd), BM_SETCHECK, BST_CHECKED, 0);
    // With the box checked, the typed text moves to the hidden box and the plain box is emptied.
    Click(FrmEncr::IDC_ChkHPwd);
    EXPECT_TRUE(Visible(FrmEncr::IDC_TxtCodeHidden));
    EXPECT_EQ(Text(Item(FrmEncr::IDC_TxtCodeHidden)), L"two words");
    EXPECT_EQ(Text(Item(FrmEncr::IDC_TxtCode)), L"");
    Click(FrmEncr::IDC_CmdIns);
    EXPECT_EQ(dialog.TakeCode().view(), L"two words");
}

TEST_F(FrmEncrTest, SaveModeWritesAFileThatOpensWithTheSamePassword) {
    const std::wstring note = L"Einkauf: Milch, Brot — 3,50 €";
    ASSERT_TRUE(dialog.Open(nullptr, SaveParams(note)));
    Pump();
    EXPECT_TRUE(IsWindowEnabled(Item(FrmEncr::IDC_CombEncr)));
    EXPECT_EQ(SendMessageW(Item(FrmEncr::IDC_CombEncr), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(Item(FrmEncr::IDC_LabCodeb)), texts.GetText(kTextPleaseEnterOneOrMore));
    HoldForScreenshot();
    Click(FrmEncr::IDC_CmdIns);  // empty password
    ASSERT_EQ(messages.shown.size(), 1u);
    // The empty password is refused before anything is written.
    EXPECT_EQ(files.writes, 0);

    Type(FrmEncr::IDC_TxtCode, L"pw");
    // A password makes the dialog encrypt, write, report success and remember format 3.
    Click(FrmEncr::IDC_CmdIns);
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(status, texts.GetText(kTextSavingSuccessful));
    EXPECT_EQ(savedPath, L"C:\\out.vcd");
    EXPECT_EQ(lastFormat.value(), 3);
    ASSERT_EQ(files.files.count(L"C:\\out.vcd"), 1u);
    const std::string& written = files.files[L"C:\\out.vcd"];
    // The header names the format, and the plain text is not readable in the file.
    EXPECT_TRUE(written.starts_with("VellumpadVcd3"));
    EXPECT_EQ(written.find("Milch"), std::string::npos);

    TextLookup lookup = [this](int id, std::wstring_view german) {
        return texts.GetText(id, german);
    };
    PasswordPrompt prompt = [](int) { return SecureWString(L"pw"); };
    // The written file must decrypt with the same password to the exact original note.
    DecryptFileResult opened =
        DecryptFile(L"C:\\out.vcd", {files, cipher, lookup, messages, prompt});
    EXPECT_EQ(opened.status, DecryptStatus::Ok);
    EXPECT_EQ(opened.text, note);
}

TEST_F(FrmEncrTest, SaveModePreselectsTheLastFormatAndChecksTheNumericRange) {
    ASSERT_TRUE(dialog.Open(nullptr, SaveParams(L"abc", 1)));
    Pump();
    // Preselect 1 chooses index 0, so the number label and numeric box are shown.
    EXPECT_EQ(SendMessageW(Item(FrmEncr::IDC_CombEncr), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(Item(FrmEncr::IDC_LabCodeb)), texts.GetText(kTextPleaseEnterHereANumber));
    EXPECT_TRUE(Visible(FrmEncr::IDC_TxtCodeNum));
    Type(FrmEncr::IDC_TxtCodeNum, L"5000");
    // A number outside the allowed range brings up the number message and keeps the dialog open.
    Click(FrmEncr::IDC_CmdIns);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, texts.GetText(kTextYouHaveToEnterA));
    EXPECT_FALSE(dialog.done());

    // Format 2 brings back the text box and the general label.
    SelectFormat(2);
    EXPECT_TRUE(Visible(FrmEncr::IDC_TxtCode));
    EXPECT_FALSE(Visible(FrmEncr::IDC_TxtCodeNum));
    EXPECT_EQ(Text(Item(FrmEncr::IDC_LabCodeb)), texts.GetText(kTextPleaseEnterOneOrMore));
    Type(FrmEncr::IDC_TxtCode, L"abcde");
    Click(FrmEncr::IDC_CmdIns);
    // The file now carries the format 2 header, and the last format becomes 2.
    EXPECT_TRUE(files.files[L"C:\\out.vcd"].starts_with("VellumpadVcd24"));
    EXPECT_EQ(lastFormat.value(), 2);
}

TEST_F(FrmEncrTest, CancelledSaveWritesNothingAndSaysSo) {
    files.files[L"C:\\out.vcd"] = "old content";
    ASSERT_TRUE(dialog.Open(nullptr, SaveParams(L"abc")));
    Pump();
    Type(FrmEncr::IDC_TxtCode, L"pw");
    // Aborting after typing a password leaves the old file as it was, reports the abort, returns
    // no code and leaves the last format at 0.
    Click(FrmEncr::IDC_CmdAbbr);
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(status, texts.GetText(kTextSavingAborted));
    EXPECT_EQ(files.files[L"C:\\out.vcd"], "old content");
    EXPECT_TRUE(dialog.TakeCode().empty());
    EXPECT_EQ(lastFormat.value(), 0);
}

TEST_F(FrmEncrTest, SaveModeWithoutAFileClosesAtOnce) {
    EncrDialogParams params = SaveParams(L"abc");
    params.filePath.clear();
    // Without a file path, Open returns false and the dialog counts as done at once.
    EXPECT_FALSE(dialog.Open(nullptr, params));
    EXPECT_TRUE(dialog.done());
}

// A plain timer callback has no context, so these globals carry the fixture, the owner and the
// observed state.
FrmEncrTest* self;
HWND ownerWindow;
bool ownerDisabledMeanwhile;

TEST_F(FrmEncrTest, WaitingDisablesTheMainWindowUntilTheCompletionSignal) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    self = this;
    ownerWindow = owner;
    ownerDisabledMeanwhile = false;
    struct Typist {
        // Fires once while AskCode waits: it records whether the owner is disabled, types the code
        // and posts IDOK.
        static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            ownerDisabledMeanwhile = !IsWindowEnabled(ownerWindow);
            self->Type(FrmEncr::IDC_TxtCode, L"typed");
            PostMessageW(self->dialog.hwnd(), WM_COMMAND, IDOK, 0);
        }
    };
    // The windowless timer is dispatched by the message loop that AskCode runs.
    SetTimer(nullptr, 0, 200, Typist::OnTimer);
    // After AskCode returns, the owner is enabled again and the typed code comes back.
    SecureWString code = AskCode(owner, dialog, 3, true, false);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(code.view(), L"typed");
    DestroyWindow(owner);
}

TEST_F(FrmEncrTest, ClosingTheWindowIsACancel) {
    EncrDialogParams params;
    params.format = 3;
    ASSERT_TRUE(dialog.Open(nullptr, params));
    Pump();
    Type(FrmEncr::IDC_TxtCode, L"typed");
    // Closing the window is treated as a cancel, so no code is kept.
    SendMessageW(dialog.hwnd(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(dialog.done());
    EXPECT_TRUE(dialog.TakeCode().empty());
}

}  // namespace
}  // namespace vp
