/*
 * Drives the encryption dialog with real Win32 messages, using in-memory files, a seeded random
 * source and a sink that records shown messages. In password mode the dialog hands the typed code
 * back through TakeCode. In save mode it encrypts params.text, writes it to params.filePath,
 * reports through the status and saved-path callbacks and remembers the chosen format. Each test
 * opens the dialog and pumps so queued messages are handled, sets control text directly, simulates
 * clicks as WM_COMMAND, then checks controls, messages, files and done(). One test checks that
 * AskCode disables its owner while it waits.
 */
#include "notes/ui/encryption_dialog.h"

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

// Reads up to 511 characters of a window's text. The zeroed buffer gives an empty string if
// nothing is copied.
std::wstring Text(HWND window) {
    wchar_t buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return buffer;
}

// Members are constructed in declaration order, so codec and random exist before cipher, and every
// service exists before the dialog. Seed 5 makes the random source repeat from run to run.
class EncryptionDialogTest : public ::testing::Test {
  public:
    test::Cp1252TestCodec codec;
    test::SeededRandom random{5};
    CipherContext cipher{codec, CipherSettings{}, random};
    test::MemoryFileMap files;
    RecordingMessages messages;
    TextCatalogue texts;
    EncrSaveMemory lastFormat;
    std::wstring status, savedPath;
    // The two callbacks store the reported status text and saved path so the save tests can check
    // them.
    EncryptionDialog dialog{texts,
                            messages,
                            cipher,
                            files,
                            lastFormat,
                            {[this](const std::wstring& text) { status = text; },
                             [this](const std::wstring& path) { savedPath = path; }}};

    HWND Item(int id) { return GetDlgItem(dialog.hwnd(), id); }
    bool Visible(int id) { return IsWindowVisible(Item(id)) != FALSE; }
    void Type(int id, const wchar_t* text) { SetWindowTextW(Item(id), text); }
    // Sends the same BN_CLICKED command the button would send, then pumps so the handler and
    // anything it posts have run before the test checks.
    void Click(int id) {
        SendMessageW(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(id)));
        Pump();
    }
    // Formats count from 1 and combo indexes from 0. CB_SETCURSEL raises no notification, so
    // CBN_SELCHANGE is sent by hand to let the dialog swap its boxes and label.
    void SelectFormat(int format) {
        SendMessageW(Item(EncryptionDialog::IDC_CombEncr), CB_SETCURSEL, format - 1, 0);
        SendMessageW(dialog.hwnd(), WM_COMMAND,
                     MAKEWPARAM(EncryptionDialog::IDC_CombEncr, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Item(EncryptionDialog::IDC_CombEncr)));
        Pump();
    }
    // passwordMode false puts the dialog in save mode. Preselect 0 leaves the default choice,
    // which the tests show as format 3.
    EncrDialogParams SaveParams(std::wstring text, int preselect = 0) {
        EncrDialogParams params;
        params.passwordMode = false;
        params.format = preselect;
        params.filePath = L"C:\\out.vcd";
        params.text = std::move(text);
        return params;
    }
};

TEST_F(EncryptionDialogTest, SideNotePasswordModeRefusesAnEmptyPasswordAndReturnsTheTypedOne) {
    EncrDialogParams params;
    params.format = 3;
    params.sideNote = true;
    params.hideCode = true;
    ASSERT_TRUE(dialog.Open(nullptr, params));
    Pump();
    EXPECT_EQ(Text(dialog.hwnd()), L"Vellumpad Encryption");
    // Side notes fix the format, so the combo is disabled and shows index 2, which is format 3.
    EXPECT_FALSE(IsWindowEnabled(Item(EncryptionDialog::IDC_CombEncr)));
    EXPECT_EQ(SendMessageW(Item(EncryptionDialog::IDC_CombEncr), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_LabCodeb)), L"Code:\r\n");
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_CmdIns)),
              L"&Save");  // no decrypting captions for notes
    EXPECT_TRUE(Visible(EncryptionDialog::IDC_TxtCodeHidden));
    EXPECT_FALSE(Visible(EncryptionDialog::IDC_TxtCode));
    EXPECT_EQ(GetFocus(), Item(EncryptionDialog::IDC_TxtCodeHidden));
    HoldForScreenshot();

    // With the hidden box empty, one message is shown and the dialog stays open.
    Click(EncryptionDialog::IDC_CmdIns);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, texts.GetText(kTextPleaseEnterOneOrMore));
    EXPECT_FALSE(dialog.done());

    Type(EncryptionDialog::IDC_TxtCodeHidden, L"Sesam öffne dich");
    Click(EncryptionDialog::IDC_CmdIns);
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(dialog.TakeCode().view(), L"Sesam öffne dich");
}

TEST_F(EncryptionDialogTest, FilePasswordModeFormatOneWantsANumber) {
    EncrDialogParams params;
    params.format = 1;
    params.hideCode = true;
    ASSERT_TRUE(dialog.Open(nullptr, params));
    Pump();
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_Label1)), texts.GetText(kTextPleaseEnterTheCodeTo));
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_CmdIns)), L"&Open");
    EXPECT_TRUE(Visible(EncryptionDialog::IDC_TxtCodeNum));
    EXPECT_FALSE(Visible(EncryptionDialog::IDC_TxtCode));
    // hideCode makes the numeric box mask its input with '*'.
    EXPECT_EQ(SendMessageW(Item(EncryptionDialog::IDC_TxtCodeNum), EM_GETPASSWORDCHAR, 0, 0), L'*');

    // Letters typed into the numeric box are refused.
    Type(EncryptionDialog::IDC_TxtCodeNum, L"");
    // The key filter drops 'x' and lets '7' through.
    SendMessageW(Item(EncryptionDialog::IDC_TxtCodeNum), WM_CHAR, L'x', 0);
    SendMessageW(Item(EncryptionDialog::IDC_TxtCodeNum), WM_CHAR, L'7', 0);
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_TxtCodeNum)), L"7");

    Type(EncryptionDialog::IDC_TxtCodeNum, L"12a");  // pasted text gets past the key filter
    // The check on OK catches the letter and shows the number message.
    Click(EncryptionDialog::IDC_CmdIns);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, texts.GetText(kTextYouHaveToEnterA));
    EXPECT_FALSE(dialog.done());
    Type(EncryptionDialog::IDC_TxtCodeNum, L"42");
    Click(EncryptionDialog::IDC_CmdIns);
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(dialog.TakeCode().view(), L"42");
}

TEST_F(EncryptionDialogTest, HideCodeCarriesTheTypedWordsBetweenTheBoxes) {
    EncrDialogParams params;
    params.format = 2;
    ASSERT_TRUE(dialog.Open(nullptr, params));
    Pump();
    Type(EncryptionDialog::IDC_TxtCode, L"two words");
    Click(EncryptionDialog::IDC_ChkHPwd);  // the auto check box does not tick itself on WM_COMMAND
    SendMessageW(Item(EncryptionDialog::IDC_ChkHPwd), BM_SETCHECK, BST_CHECKED, 0);
    // Now that the box is checked, the text moves to the hidden box and the plain box is cleared,
    // so the code is read from the hidden box.
    Click(EncryptionDialog::IDC_ChkHPwd);
    EXPECT_TRUE(Visible(EncryptionDialog::IDC_TxtCodeHidden));
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_TxtCodeHidden)), L"two words");
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_TxtCode)), L"");
    Click(EncryptionDialog::IDC_CmdIns);
    EXPECT_EQ(dialog.TakeCode().view(), L"two words");
}

TEST_F(EncryptionDialogTest, SaveModeWritesAFileThatOpensWithTheSamePassword) {
    const std::wstring note = L"Einkauf: Milch, Brot — 3,50 €";
    ASSERT_TRUE(dialog.Open(nullptr, SaveParams(note)));
    Pump();
    EXPECT_TRUE(IsWindowEnabled(Item(EncryptionDialog::IDC_CombEncr)));
    EXPECT_EQ(SendMessageW(Item(EncryptionDialog::IDC_CombEncr), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_LabCodeb)), texts.GetText(kTextPleaseEnterOneOrMore));
    HoldForScreenshot();
    Click(EncryptionDialog::IDC_CmdIns);  // empty password
    ASSERT_EQ(messages.shown.size(), 1u);
    // The refused empty password writes nothing.
    EXPECT_EQ(files.writes, 0);

    Type(EncryptionDialog::IDC_TxtCode, L"pw");
    // With a password the note is encrypted and written, and format 3 is stored as the last
    // format.
    Click(EncryptionDialog::IDC_CmdIns);
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(status, texts.GetText(kTextSavingSuccessful));
    EXPECT_EQ(savedPath, L"C:\\out.vcd");
    EXPECT_EQ(lastFormat.value(), 3);
    ASSERT_EQ(files.files.count(L"C:\\out.vcd"), 1u);
    const std::string& written = files.files[L"C:\\out.vcd"];
    // The file starts with a header that names the format, and the plain word does not appear in
    // it.
    EXPECT_TRUE(written.starts_with("VellumpadVcd3"));
    EXPECT_EQ(written.find("Milch"), std::string::npos);

    TextLookup lookup = [this](int id, std::wstring_view german) {
        return texts.GetText(id, german);
    };
    PasswordPrompt prompt = [](int) { return SecureWString(L"pw"); };
    // Decrypting with a prompt that returns the same password must give back the exact note, dash
    // and euro sign included.
    DecryptFileResult opened =
        DecryptFile(L"C:\\out.vcd", {files, cipher, lookup, messages, prompt});
    EXPECT_EQ(opened.status, DecryptStatus::Ok);
    EXPECT_EQ(opened.text, note);
}

TEST_F(EncryptionDialogTest, SaveModePreselectsTheLastFormatAndChecksTheNumericRange) {
    ASSERT_TRUE(dialog.Open(nullptr, SaveParams(L"abc", 1)));
    Pump();
    // Preselect 1 selects combo index 0, and the numeric box and number label come with it.
    EXPECT_EQ(SendMessageW(Item(EncryptionDialog::IDC_CombEncr), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_LabCodeb)),
              texts.GetText(kTextPleaseEnterHereANumber));
    EXPECT_TRUE(Visible(EncryptionDialog::IDC_TxtCodeNum));
    Type(EncryptionDialog::IDC_TxtCodeNum, L"5000");
    // 5000 is refused as outside the numeric range.
    Click(EncryptionDialog::IDC_CmdIns);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, texts.GetText(kTextYouHaveToEnterA));
    EXPECT_FALSE(dialog.done());

    // Switching to format 2 swaps in the text box and its label.
    SelectFormat(2);
    EXPECT_TRUE(Visible(EncryptionDialog::IDC_TxtCode));
    EXPECT_FALSE(Visible(EncryptionDialog::IDC_TxtCodeNum));
    EXPECT_EQ(Text(Item(EncryptionDialog::IDC_LabCodeb)), texts.GetText(kTextPleaseEnterOneOrMore));
    Type(EncryptionDialog::IDC_TxtCode, L"abcde");
    Click(EncryptionDialog::IDC_CmdIns);
    // The header now names format 2, and the last format follows.
    EXPECT_TRUE(files.files[L"C:\\out.vcd"].starts_with("VellumpadVcd24"));
    EXPECT_EQ(lastFormat.value(), 2);
}

TEST_F(EncryptionDialogTest, CancelledSaveWritesNothingAndSaysSo) {
    // An existing file of the same name must survive the cancel.
    files.files[L"C:\\out.vcd"] = "old content";
    ASSERT_TRUE(dialog.Open(nullptr, SaveParams(L"abc")));
    Pump();
    Type(EncryptionDialog::IDC_TxtCode, L"pw");
    // Cancel is pressed after a password is typed. Nothing is written, the aborted status is
    // reported, the code is empty and the last format stays 0.
    Click(EncryptionDialog::IDC_CmdAbbr);
    EXPECT_TRUE(dialog.done());
    EXPECT_EQ(status, texts.GetText(kTextSavingAborted));
    EXPECT_EQ(files.files[L"C:\\out.vcd"], "old content");
    EXPECT_TRUE(dialog.TakeCode().empty());
    EXPECT_EQ(lastFormat.value(), 0);
}

TEST_F(EncryptionDialogTest, SaveModeWithoutAFileClosesAtOnce) {
    EncrDialogParams params = SaveParams(L"abc");
    params.filePath.clear();
    // Save mode without a path has nothing to write to, so Open fails and the dialog already
    // counts as done.
    EXPECT_FALSE(dialog.Open(nullptr, params));
    EXPECT_TRUE(dialog.done());
}

// The timer callback gets no pointer to the test, so it reaches the fixture, the owner and the
// result through these globals.
EncryptionDialogTest* self;
HWND ownerWindow;
bool ownerDisabledMeanwhile;

TEST_F(EncryptionDialogTest, WaitingDisablesTheMainWindowUntilTheCompletionSignal) {
    // A visible top-level owner lets the test see whether AskCode disables it.
    HWND owner = CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    self = this;
    ownerWindow = owner;
    ownerDisabledMeanwhile = false;
    struct Typist {
        // Runs once inside AskCode's wait. It kills its own timer, records whether the owner is
        // disabled at that moment, types a code and posts IDOK to finish.
        static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            ownerDisabledMeanwhile = !IsWindowEnabled(ownerWindow);
            self->Type(EncryptionDialog::IDC_TxtCode, L"typed");
            PostMessageW(self->dialog.hwnd(), WM_COMMAND, IDOK, 0);
        }
    };
    // A thread timer with no window fires from the message loop that AskCode runs, about 200 ms
    // in.
    SetTimer(nullptr, 0, 200, Typist::OnTimer);
    // AskCode returns only once the dialog is done, and by then the owner must be enabled again.
    SecureWString code = AskCode(owner, dialog, 3, true, false);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(code.view(), L"typed");
    DestroyWindow(owner);
}

TEST_F(EncryptionDialogTest, ClosingTheWindowIsACancel) {
    EncrDialogParams params;
    params.format = 3;
    ASSERT_TRUE(dialog.Open(nullptr, params));
    Pump();
    Type(EncryptionDialog::IDC_TxtCode, L"typed");
    // WM_CLOSE counts as a cancel, so the typed code is discarded.
    SendMessageW(dialog.hwnd(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(dialog.done());
    EXPECT_TRUE(dialog.TakeCode().empty());
}

}  // namespace
}  // namespace vp
