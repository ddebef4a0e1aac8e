// The file commands on a real edit control and real files in a temporary folder: the main
// note's modified flag comes from EN_CHANGE as in the program, files are written by the Win32
// file system. The questions are scripted; the don't-show-again box is driven for real.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "core/text_catalogue.h"
#include "notes/catalogue_note_texts.h"
#include "notes/note_file_commands.h"
#include "notes/note_switch.h"
#include "notes/ui/encryption_dialog.h"
#include "notes/ui/dont_ask_again_box.h"
#include "notes/ui/win_file_prompts.h"
#include "notes/ui/window_note_view.h"
#include "platform/handles.h"
#include "platform/win_ansi_codec.h"
#include "platform/win_file_system.h"
#include "support/fake_file_prompts.h"
#include "support/fake_random.h"
#include "support/window_pump.h"
#include "texts/text_ids.h"

namespace vp {
namespace {

// The window procedure has no object of its own, so it reaches the note switch through this
// pointer. TearDown clears the pointer before destroying the window, so change notifications sent
// during teardown are not forwarded.
NoteSwitch* g_notes = nullptr;

// An edit control reports a change to its parent as WM_COMMAND with EN_CHANGE in the high word of
// wParam. That makes this the path by which typing marks the main note as modified.
LRESULT CALLBACK HarnessProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && g_notes) g_notes->OnTextChanged();
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::string ReadBytes(const std::wstring& path) {
    // The marker text makes a failed read show up as a readable mismatch rather than an empty
    // optional.
    return win::WinFileSystem().ReadAll(path).value_or("<unreadable>");
}

class NoteFileCommandsWindowTest : public ::testing::Test {
  protected:
    // The order matters: the controls exist before the view is built, the view and store before
    // the NoteSwitch, and all of them before NoteFileCommands, which holds references to each.
    void SetUp() override {
        WNDCLASSW cls{};
        cls.lpfnWndProc = HarnessProc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"VpFileCommandsHarness";
        // In a later test this registration fails because the class already exists, and
        // CreateWindowExW still uses the earlier registration.
        RegisterClassW(&cls);
        window_ = CreateWindowExW(0, cls.lpszClassName, L"Vellumpad", WS_OVERLAPPEDWINDOW, 0, 0,
                                  400, 300, nullptr, nullptr, cls.hInstance, nullptr);
        ASSERT_TRUE(window_);
        NoteControls controls;
        controls.text = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0,
                                        30, 380, 230, window_, nullptr, nullptr, nullptr);
        controls.caption = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 380, 20,
                                           window_, nullptr, nullptr, nullptr);
        edit_ = controls.text;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id in the folder name keeps concurrent test processes out of each other's
        // files.
        folder_ = std::wstring(temp) + L"vpfiles" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        // The main key is created in the in-memory store before the note switch and the commands
        // are built on it.
        store_.CreateKey(kMainKey, RegRoot::CurrentUser);

        view_ = std::make_unique<WindowNoteView>(controls, texts_);
        notes_ = std::make_unique<NoteSwitch>(*view_, store_, files_, codec_, texts_, folder_);
        g_notes = notes_.get();
        // Only the status callback is given real behaviour here: it captures each status line in
        // status_ for the tests to compare.
        FileCommandsHost host{[this](const std::wstring& s) { status_ = s; }, nullptr,
                              [] { return std::wstring(); }, nullptr};
        commands_ = std::make_unique<NoteFileCommands>(*notes_, *view_, store_, files_, codec_,
                                                       texts_, prompts_, host);
        commands_->SetCaption(texts_.Text(kTextUntitled));
    }
    void TearDown() override {
        g_notes = nullptr;
        DestroyWindow(window_);
        WIN32_FIND_DATAW found{};
        HANDLE find = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring path = folder_ + L"\\" + found.cFileName;
                // Attributes are reset first because DeleteFileW refuses read-only files.
                // RemoveDirectoryW removes only empty folders, which the folder made in the tests
                // is. The "." and ".." entries fail harmlessly.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveDirectoryW(path.c_str());
                } else {
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(find, &found));
            FindClose(find);
        }
        RemoveDirectoryW(folder_.c_str());
    }
    std::wstring Path(const wchar_t* name) const { return folder_ + L"\\" + name; }
    void Write(const std::wstring& path, const std::string& bytes) {
        // An ASSERT inside a helper only returns from the helper, so the calling test carries on
        // after a failed write.
        ASSERT_EQ(files_.WriteAtomic(path, bytes), FileError::None);
    }
    std::wstring EditText() const {
        // The buffer has room for the terminating NUL, and the count GetWindowTextW returns trims
        // it away. For example, "abc" gives a length of 3, a buffer of 4 and a result of 3.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit_)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(edit_, text.data(), int(text.size()))));
        return text;
    }
    void Type(const wchar_t* text) {
        // As the user types: EM_REPLACESEL sends EN_CHANGE (WM_SETTEXT does not, to a
        // multi-line box).
        SendMessageW(edit_, EM_SETSEL, 0, -1);
        SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
        // This check passes only if EN_CHANGE travelled through HarnessProc to OnTextChanged.
        ASSERT_TRUE(commands_->Changed());
    }
    void OpenByDialog(const std::wstring& path) {
        // The scripted open dialog returns this path the next time Open asks for a file.
        prompts_.openAnswer = path;
        commands_->Open();
    }

    // Members are destroyed in reverse order. commands_ is declared last so it goes before notes_,
    // view_, prompts_ and the store it refers to. texts_ follows catalogue_ because it is built
    // from it.
    TextCatalogue catalogue_;
    CatalogueNoteTexts texts_{catalogue_};
    HWND window_ = nullptr, edit_ = nullptr;
    std::wstring folder_, status_;
    MemoryStore store_;
    win::WinFileSystem files_;
    win::WinAnsiCodec codec_;
    std::unique_ptr<WindowNoteView> view_;
    std::unique_ptr<NoteSwitch> notes_;
    test::FakeFilePrompts prompts_;
    std::unique_ptr<NoteFileCommands> commands_;
};

TEST_F(NoteFileCommandsWindowTest, NewOpenSaveSaveAsRoundTrip) {
    const std::wstring a = Path(L"a.txt"), b = Path(L"b.txt");
    Write(a, "first line\r\nsecond line");
    // The hidden attribute is set here so the later save can be checked to keep it.
    SetFileAttributesW(a.c_str(), FILE_ATTRIBUTE_HIDDEN);
    OpenByDialog(a);
    EXPECT_EQ(EditText(), L"first line\r\nsecond line");
    EXPECT_FALSE(commands_->Changed());
    EXPECT_EQ(commands_->Caption(), a);
    // 23 is "first line" (10) + CR LF (2) + "second line" (11).
    EXPECT_EQ(status_, L"File has 23 characters");

    // The expectation below needs the ANSI codec to write é as the single byte 0xE9.
    Type(L"edited \u00e9");
    EXPECT_TRUE(commands_->Save());
    EXPECT_EQ(ReadBytes(a), "edited \xe9");
    EXPECT_FALSE(commands_->Changed());
    EXPECT_EQ(status_, L"Saving successful!");
    EXPECT_TRUE(GetFileAttributesW(a.c_str()) & FILE_ATTRIBUTE_HIDDEN) << "hidden stays hidden";

    Type(L"under another name");
    prompts_.saveAnswer = ChosenSaveFile{b, 1};
    EXPECT_TRUE(commands_->SaveAs());
    EXPECT_EQ(ReadBytes(b), "under another name");
    EXPECT_EQ(ReadBytes(a), "edited \xe9");
    EXPECT_EQ(commands_->Caption(), b);
    EXPECT_FALSE(commands_->Changed());
    // Recent files are listed newest first: b, then a.
    EXPECT_EQ(commands_->recentFiles().entries()[0].path, b);
    EXPECT_EQ(commands_->recentFiles().entries()[1].path, a);

    // A backup file is planted so the test can check that New removes it.
    Write(MainNoteBackupPath(folder_), "backup");
    Type(L"typed again");
    prompts_.answers = {Answer::No};
    EXPECT_TRUE(commands_->New());
    EXPECT_EQ(EditText(), L"");
    EXPECT_EQ(commands_->Caption(), L"(Untitled)");
    EXPECT_FALSE(commands_->Changed());
    EXPECT_FALSE(files_.Exists(MainNoteBackupPath(folder_)));
}

TEST_F(NoteFileCommandsWindowTest, ReadingRulesOnRealFiles) {
    struct Case {
        const wchar_t* name;
        std::string bytes;
        size_t questions;
        std::wstring text;  // empty: not opened
        bool notTextWarning;
    };
    // Lines of text: one 65000-character line takes the edit control long to wrap.
    std::string lines;
    while (lines.size() < 65001) lines += "some words on a line\r\n";
    const std::string exact = lines.substr(0, 65000);
    // The 65000-byte file opens without a question. One byte more brings one question, and
    // answering No leaves the note untitled and empty.
    const Case cases[] = {
        {L"exact.txt", exact, 0, std::wstring(exact.begin(), exact.end()), false},
        {L"larger.txt", lines.substr(0, 65001), 1, L"", false},
        // UTF-16 with its mark is text; a NUL in an 8-bit file is not, and is shown as a blank.
        {L"utf16.txt", std::string("\xff\xfeO\0k\0", 6), 0, L"Ok", false},
        {L"binary.txt", std::string("a\0b", 3), 0, L"a b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompts are reset and a new note is started for each case, so the counts and the
        // caption reflect this case alone.
        prompts_ = {};
        commands_->New();
        Write(Path(c.name), c.bytes);
        prompts_.answers = {Answer::No};  // "No" to the large-file question
        OpenByDialog(Path(c.name));
        EXPECT_EQ(prompts_.questions.size(), c.questions);
        EXPECT_EQ(EditText(), c.text);
        EXPECT_EQ(commands_->Caption(), c.text.empty() ? L"(Untitled)" : Path(c.name));
        ASSERT_EQ(prompts_.shown.size(), c.notTextWarning ? 1u : 0u);
        if (c.notTextWarning) {
            // Only the first 30 characters of the warning are compared.
            EXPECT_EQ(prompts_.shown[0].text.substr(0, 30), L"The file you want to open is n");
        }
    }
}

TEST_F(NoteFileCommandsWindowTest, FolderLockedAndMissingFilesLeaveTheNote) {
    // The three cases are a folder that carries a file name, a file held open elsewhere, and a
    // file that does not exist. None of them may replace the typed note.
    const std::wstring folder = Path(L"folder.txt"), locked = Path(L"locked.txt");
    CreateDirectoryW(folder.c_str(), nullptr);
    Write(locked, "locked");
    // Share mode 0 makes every other open of the file fail with a sharing violation while this
    // handle lives.
    win::UniqueKernelHandle hold(CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(hold);
    commands_->SetCaption(Path(L"mine.txt"));
    for (const std::wstring& path : {folder, locked, Path(L"missing.txt")}) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        prompts_ = {};
        Type(L"my note");
        prompts_.answers = {Answer::No};
        OpenByDialog(path);
        ASSERT_EQ(prompts_.shown.size(), 1u);
        // rfind with a start position of 0 succeeds only at position 0, so this is a prefix test.
        EXPECT_EQ(prompts_.shown[0].text.rfind(L"Error Opening the file: " + path, 0), 0u)
            << std::string(prompts_.shown[0].text.begin(), prompts_.shown[0].text.end());
        EXPECT_EQ(EditText(), L"my note");
        EXPECT_EQ(commands_->Caption(), Path(L"mine.txt"));
        EXPECT_TRUE(commands_->Changed());
    }
}

TEST_F(NoteFileCommandsWindowTest, FailedWriteLeavesOldFileWholeAndNoteChanged) {
    const std::wstring readOnly = Path(L"ro.txt"), locked = Path(L"busy.txt");
    Write(readOnly, "old read-only");
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    Write(locked, "old busy");
    win::UniqueKernelHandle hold(
        CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(hold);
    for (const std::wstring& path : {readOnly, locked}) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        prompts_ = {};
        commands_->SetCaption(path);
        Type(L"new text");
        EXPECT_FALSE(commands_->Save());
        EXPECT_TRUE(commands_->Changed()) << "not reported as saved";
        EXPECT_EQ(status_, L"Error: ");
        ASSERT_EQ(prompts_.shown.size(), 1u);
        EXPECT_EQ(prompts_.shown[0].text.rfind(L"Error Saving the File: ", 0), 0u);
    }
    // The handle is released before the old contents are read back.
    hold.reset();
    EXPECT_EQ(ReadBytes(readOnly), "old read-only");
    EXPECT_EQ(ReadBytes(locked), "old busy");
    // No temporary file is left beside them.
    WIN32_FIND_DATAW found{};
    // Any *.tmp file left in the folder makes FindFirstFileW succeed and the check fail.
    HANDLE find = FindFirstFileW((folder_ + L"\\*.tmp").c_str(), &found);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE);
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

TEST_F(NoteFileCommandsWindowTest, DroppedFileBecomesTheMainNote) {
    const std::wstring dropped = Path(L"dropped \u00e4.txt");
    Write(dropped, "one\rtwo\r\nthree\r\n");
    // A drop as the shell hands it over: DROPFILES and a double-NUL-ended list of names.
    const std::wstring list = dropped + L'\0' + Path(L"second.txt") + L'\0' + L'\0';
    // GHND gives zeroed, movable memory sized for the header plus the name list.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    ASSERT_TRUE(memory);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the start of the block to the list, and fWide marks the names as
    // UTF-16.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    memcpy(header + 1, list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    const std::vector<std::wstring> paths = DroppedFilePaths(static_cast<HDROP>(memory));
    // DragFinish releases the drop memory once the paths have been copied out.
    DragFinish(static_cast<HDROP>(memory));
    ASSERT_EQ(paths, (std::vector<std::wstring>{dropped, Path(L"second.txt")}));

    Type(L"before");
    prompts_.answers = {Answer::No};
    // Of the two dropped paths, the caption shows that the first is opened. The lone CR after
    // "one" comes back as CR LF, and the trailing line break is gone from the edit text.
    commands_->DropFiles(paths);
    EXPECT_EQ(EditText(), L"one\r\ntwo\r\nthree");
    EXPECT_EQ(commands_->Caption(), dropped);
    EXPECT_FALSE(commands_->Changed());
}

// ---- FrmMsgBoxn -----------------------------------------------------------------------------

struct BoxScript {
    // tick and press are inputs to DriveBox. The remaining fields are filled by DriveBox from the
    // live box.
    bool tick = false;
    WORD press = DontAskAgainBox::IDC_CmdK1;
    bool secondEnabledAfterTick = true;
    std::wstring check, first, second;
    bool secondVisible = true;
    bool labelFits = false;
};
BoxScript* g_script = nullptr;

std::wstring ItemText(HWND dialog, int id) {
    wchar_t buffer[256] = {};
    GetDlgItemTextW(dialog, id, buffer, 256);
    return buffer;
}

// The thread timer polls until a dialog-class window with this caption exists, then kills itself
// so the script runs once. The modal box's own message loop dispatches the timer.
void CALLBACK DriveBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(L"#32770", L"Vellumpad");
    if (!box) return;
    KillTimer(nullptr, timer);
    BoxScript& s = *g_script;
    s.check = ItemText(box, DontAskAgainBox::IDC_DontShowAgain);
    s.first = ItemText(box, DontAskAgainBox::IDC_CmdK1);
    s.second = ItemText(box, DontAskAgainBox::IDC_CmdK2);
    s.secondVisible = IsWindowVisible(GetDlgItem(box, DontAskAgainBox::IDC_CmdK2)) != FALSE;
    RECT label{}, check{};
    GetWindowRect(GetDlgItem(box, DontAskAgainBox::IDC_Label1), &label);
    GetWindowRect(GetDlgItem(box, DontAskAgainBox::IDC_DontShowAgain), &check);
    // The prompt label fits when it ends above the tick box and is more than 30 pixels tall.
    s.labelFits = label.bottom <= check.top && label.bottom - label.top > 30;
    test::HoldForScreenshot();
    if (s.tick) {
        HWND tick = GetDlgItem(box, DontAskAgainBox::IDC_DontShowAgain);
        SendMessageW(tick, BM_CLICK, 0, 0);
        // The second button is checked right after the tick, before any button is pressed.
        s.secondEnabledAfterTick = IsWindowEnabled(GetDlgItem(box, DontAskAgainBox::IDC_CmdK2));
    }
    if (s.press == IDCANCEL)
        SendMessageW(box, WM_COMMAND, IDCANCEL, 0);  // Escape
    else
        SendMessageW(GetDlgItem(box, s.press), BM_CLICK, 0, 0);
}

// The timer is set before AskDontShowAgain because the box is modal and the call only returns
// after DriveBox presses a button. As the tests show, pressing IDC_CmdK1 yields true and IDC_CmdK2
// or Escape yields false.
bool RunBox(BoxScript& script, SettingsStore& store, int buttons, bool tick, WORD press) {
    script.tick = tick;
    script.press = press;
    g_script = &script;
    // With a null window, SetTimer returns a fresh id, which the callback receives and kills.
    SetTimer(nullptr, 0, 50, DriveBox);
    TextCatalogue catalogue;
    CatalogueNoteTexts texts(catalogue);
    const std::wstring prompt =
        texts.Text(kTextYouWantToSaveThe) + L"\r\n" + texts.Text(kTextAreYouSureThatYou);
    const bool result = AskDontShowAgain(nullptr, texts, store, {prompt, buttons, 2}, L"Vcheck");
    g_script = nullptr;
    return result;
}

TEST(DontAskAgainBox, TickDisablesNoAndIsRemembered) {
    MemoryStore store;
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    BoxScript plain;
    EXPECT_FALSE(RunBox(plain, store, 2, false, DontAskAgainBox::IDC_CmdK2));
    EXPECT_EQ(plain.check, L"Do not show this message again");
    EXPECT_EQ(plain.first, L"&Yes");
    EXPECT_EQ(plain.second, L"&No");
    EXPECT_TRUE(plain.labelFits) << "the prompt's lines are all above the tick";
    // An empty value means nothing was stored for the untouched tick.
    EXPECT_EQ(store.Get(L"Vcheck"), L"");

    BoxScript ticked;
    EXPECT_TRUE(RunBox(ticked, store, 2, true, DontAskAgainBox::IDC_CmdK1));
    EXPECT_FALSE(ticked.secondEnabledAfterTick);
    EXPECT_EQ(store.Get(L"Vcheck"), L"1");

    // Escape with the tick set answers No, which the tick disables: the tick is not kept.
    MemoryStore fresh;
    // A fresh store keeps the "1" saved above from hiding what Escape leaves behind.
    fresh.CreateKey(kMainKey, RegRoot::CurrentUser);
    BoxScript escaped;
    EXPECT_FALSE(RunBox(escaped, fresh, 2, true, IDCANCEL));
    EXPECT_EQ(fresh.Get(L"Vcheck"), L"");

    BoxScript one;
    EXPECT_TRUE(RunBox(one, store, 1, false, DontAskAgainBox::IDC_CmdK1));
    EXPECT_EQ(one.first, L"OK");
    EXPECT_FALSE(one.secondVisible);
}

// ---- the common dialogs ---------------------------------------------------------------------

std::wstring g_dialogTitle;
// The title and the flag are globals because the timer callback has no other way to receive them.
bool g_dialogSeen = false;

void CALLBACK CancelFileDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowW(L"#32770", g_dialogTitle.c_str());
    if (!dialog) return;
    KillTimer(nullptr, timer);
    g_dialogSeen = true;
    test::HoldForScreenshot();
    // The cancel is posted rather than sent, so the dialog handles it in its own loop and
    // ChooseOpenFile or ChooseSaveFile returns with no file chosen.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST(WinFilePrompts, FileDialogsShowTheirTitleAndCancelChoosesNothing) {
    TextCatalogue catalogue;
    CatalogueNoteTexts texts(catalogue);
    MemoryStore store;
    WinFilePrompts prompts(nullptr, texts, store);
    // The first pass shows the open dialog and the second the save dialog, the latter with a
    // default file name.
    for (const bool save : {false, true}) {
        const FileDialogRequest request{texts.Text(save ? 636 : 633), texts.Text(save ? 637 : 634),
                                        L"C:\\windows\\win.ini", save ? L"note.vcd" : L""};
        g_dialogTitle = request.title;
        g_dialogSeen = false;
        SetTimer(nullptr, 0, 100, CancelFileDialog);
        const bool chosen = save ? prompts.ChooseSaveFile(request).has_value()
                                 : prompts.ChooseOpenFile(request).has_value();
        EXPECT_TRUE(g_dialogSeen) << "no dialog titled "
                                  << std::string(g_dialogTitle.begin(), g_dialogTitle.end());
        EXPECT_FALSE(chosen);
    }
}

// ---- encrypted files through FrmEncr ---------------------------------------------------------

struct EncrScript {
    std::wstring code;
    bool cancel = false;
    bool seen = false;
};
EncrScript* g_encr = nullptr;

void CALLBACK DriveEncrDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowW(L"#32770", L"Vellumpad Encryption");
    // The dialog must also be visible before both code boxes are filled and the dialog is
    // confirmed or cancelled.
    if (!dialog || !IsWindowVisible(dialog)) return;
    KillTimer(nullptr, timer);
    g_encr->seen = true;
    SetDlgItemTextW(dialog, EncryptionDialog::IDC_TxtCode, g_encr->code.c_str());
    SetDlgItemTextW(dialog, EncryptionDialog::IDC_TxtCodeHidden, g_encr->code.c_str());
    PostMessageW(dialog, WM_COMMAND, g_encr->cancel ? IDCANCEL : IDOK, 0);
}

TEST(WinEncryptedFiles, SaveAndOpenThroughTheEncryptionDialog) {
    TextCatalogue texts;
    RecordingMessages messages;
    win::WinAnsiCodec codec;
    test::SeededRandom random;
    CipherContext cipher{codec, CipherSettings{}, random};
    win::WinFileSystem files;
    EncrSaveMemory lastFormat;
    WinEncryptedFiles encrypted(nullptr, texts, messages, cipher, files, lastFormat);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path =
        std::wstring(temp) + L"vpencrypted" + std::to_wstring(GetCurrentProcessId()) + L".vcd";
    // The script is taken by value, and g_encr points at this copy only while step runs. The timer
    // is set first because the encryption dialog is modal.
    auto run = [&](EncrScript script, auto&& step) {
        g_encr = &script;
        SetTimer(nullptr, 0, 50, DriveEncrDialog);
        auto result = step();
        EXPECT_TRUE(script.seen) << "the encryption dialog was not shown";
        g_encr = nullptr;
        return result;
    };

    // A cancelled save reports the aborted status and creates no file.
    auto saved = run({L"open sesame", true}, [&] { return encrypted.Save(path, L"text"); });
    EXPECT_FALSE(saved.saved);
    EXPECT_EQ(saved.status, texts.GetText(kTextSavingAborted));
    EXPECT_FALSE(files.Exists(path)) << "a cancelled save writes nothing";

    saved = run({L"open sesame", false}, [&] { return encrypted.Save(path, L"Geheim \u00e4"); });
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.status, L"Saving successful!");
    const std::string bytes = ReadBytes(path);
    // The file starts with its marker text, and the plain word must not appear anywhere in the
    // bytes.
    EXPECT_TRUE(bytes.starts_with("VellumpadVcd3"));
    EXPECT_EQ(bytes.find("Geheim"), std::string::npos) << "never in the clear";

    const DecryptFileResult opened =
        run({L"open sesame", false}, [&] { return encrypted.Open(path); });
    EXPECT_EQ(opened.status, DecryptStatus::Ok);
    EXPECT_EQ(opened.text, L"Geheim \u00e4");
    // Cancelling the dialog on open gives the Cancelled status.
    const DecryptFileResult cancelled = run({L"", true}, [&] { return encrypted.Open(path); });
    EXPECT_EQ(cancelled.status, DecryptStatus::Cancelled);
    DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace vp
