#include <gtest/gtest.h>

#include <functional>

#include "core/memory_store.h"
#include "notes/ui/note_manager_dialog.h"
#include "support/memory_file_map.h"
#include "support/window_pump.h"

namespace vp {
namespace {

// Records each host call as a string so a test can compare the whole sequence at once. RebuildTree
// appends the excluded numbers in set order, so excluding 7 and 4 is recorded as "rebuild 4 7". It
// also keeps the entries it was given. ShownZxNote returns whatever the test put in shownZx.
class MainWindowStandIn : public NoteManagerHost {
  public:
    int ShownZxNote() override { return shownZx; }
    void ShowMainNote() override { calls.push_back(L"main"); }
    void ShowZxNote(int note) override { calls.push_back(L"zx " + std::to_wstring(note)); }
    void RebuildTree(const std::set<int>& excluded,
                     const std::vector<NoteManagerModel::Item>& entries) override {
        std::wstring call = L"rebuild";
        for (int note : excluded) call += L" " + std::to_wstring(note);
        calls.push_back(call);
        rebuiltWith = entries;
    }
    int shownZx = 0;
    std::vector<std::wstring> calls;
    std::vector<NoteManagerModel::Item> rebuiltWith;
};

// Runs `drive` against the modal manager once it is up, from a timer of the modal loop.
std::function<void(HWND)> managerDriver;
// Runs on every 100 ms tick until a top-level window of the standard dialog class exists; only
// then is the timer killed, so the driver runs once per Run. The timer has no window, so the
// dialog's own modal loop dispatches it.
void CALLBACK DriveManager(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(L"#32770", nullptr);
    if (!dialog) return;
    KillTimer(nullptr, id);
    managerDriver(dialog);
}

using test::HoldForScreenshot;
using test::Pump;

using D = NoteManagerDialog;

// BM_CLICK makes the button send its click notification to the dialog, the same path a mouse click
// takes.
void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Reads at most 511 characters; longer text comes back cut short.
std::wstring Text(HWND dialog, int id) {
    wchar_t buffer[512] = {};
    GetDlgItemTextW(dialog, id, buffer, 512);
    return buffer;
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// Tests the ES_READONLY style bit, not the enabled state, so a box can be read-only yet still
// enabled.
bool ReadOnly(HWND dialog, int id) {
    return (GetWindowLongPtrW(GetDlgItem(dialog, id), GWL_STYLE) & ES_READONLY) != 0;
}

// Selects a list item as a click does (LB_SETCURSEL itself sends no notification).
void Select(HWND dialog, const std::wstring& name) {
    HWND list = GetDlgItem(dialog, D::IDC_List1);
    // A start index of -1 searches the whole list. If the name is missing, the ASSERT ends only
    // this helper, and the caller carries on.
    const LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_NE(index, LB_ERR) << std::string(name.begin(), name.end());
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The WM_COMMAND with LBN_SELCHANGE stands in for the notification a real click would send, so
    // the dialog loads the chosen entry into its boxes.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(D::IDC_List1, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

// Pairs the text of a list line with its item data; the defaulted == lets whole vectors be
// compared in one EXPECT.
struct ListItem {
    std::wstring name;
    int note;
    bool operator==(const ListItem&) const = default;
};
// Going by the expectations, the item data holds the note number, for example {L"Bank", 9}. Each
// line is read into a 256-character buffer.
std::vector<ListItem> ListItems(HWND dialog) {
    HWND list = GetDlgItem(dialog, D::IDC_List1);
    std::vector<ListItem> items;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
        wchar_t buffer[256] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
        items.push_back({buffer, static_cast<int>(SendMessageW(list, LB_GETITEMDATA, i, 0))});
    }
    return items;
}

// With lParam TRUE, WM_NEXTDLGCTL moves focus to that exact control through the dialog manager, so
// the dialog's focus-loss handling runs as it would for a user.
void Focus(HWND dialog, int id) {
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}

// The seeded entries are note 4, an internal note with no path; note 7, whose value starts with
// "ii" before a picture path; and note 9, which has a file path and ends in "@". Only bank.txt and
// ideas.txt exist in the file map.
class NoteManagerWindowTest : public ::testing::Test {
  protected:
    NoteManagerWindowTest() {
        store.CreateKey(kMainKey, RegRoot::CurrentUser);
        store.Set(L"zzNot4", L"\tEinkauf_");
        store.Set(L"zzNot7", L"iiC:\\pics\\cat.bmp\tKatze_");
        store.Set(L"zzNot9", L"C:\\notes\\bank.txt\tBank@");
        files.files[L"C:\\notes\\bank.txt"] = "x";
        files.files[L"C:\\notes\\ideas.txt"] = "y";
    }
    // The driver must be stored before the timer is armed. The return value is the code the dialog
    // ended with, such as IDOK or IDCANCEL.
    INT_PTR Run(std::function<void(HWND)> drive) {
        managerDriver = std::move(drive);
        SetTimer(nullptr, 0, 100, DriveManager);
        return manager.Run(nullptr);
    }
    MemoryStore store;
    test::MemoryFileMap files;
    MainWindowStandIn host;
    RecordingMessages messages;
    TextCatalogue texts;
    // Declared last because members are built in declaration order, so every reference passed here
    // already exists.
    NoteManagerDialog manager{texts, store, files, host, messages};
};

// The list is in note-number order. Selecting Bank fills the boxes from the file-backed entry.
// Selecting the picture note disables the storage choices and Apply. An edit followed by Cancel is
// then checked to change nothing.
TEST_F(NoteManagerWindowTest, ListsTheEntriesAndShowsTheSelectedOne) {
    // The dialog is expected to give this value back through ShowZxNote when it closes, as "zx 9".
    host.shownZx = 9;
    std::vector<ListItem> items;
    std::wstring caption, number, name, path;
    bool numberReadOnly = false, useFile = false, storageEnabled = false;
    bool imageStorageEnabled = true, imageApplyEnabled = true;
    INT_PTR result = Run([&](HWND d) {
        wchar_t buffer[128] = {};
        GetWindowTextW(d, buffer, 128);
        caption = buffer;
        items = ListItems(d);
        Select(d, L"Bank");
        number = Text(d, D::IDC_TxtZnr);
        numberReadOnly = ReadOnly(d, D::IDC_TxtZnr);
        name = Text(d, D::IDC_Text1);
        path = Text(d, D::IDC_Text2);
        useFile = IsDlgButtonChecked(d, D::IDC_Option2) == BST_CHECKED;
        storageEnabled = Enabled(d, D::IDC_Option1) && Enabled(d, D::IDC_Command3);
        HoldForScreenshot();
        Select(d, L"Katze");
        imageStorageEnabled = Enabled(d, D::IDC_Option2) || Enabled(d, D::IDC_Text2);
        imageApplyEnabled = Enabled(d, D::IDC_Command3);
        // This edit is made after switching to the picture note, so Cancel has to discard it.
        SetDlgItemTextW(d, D::IDC_Text1, L"Anders");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(caption, L"Note maintenance");
    EXPECT_EQ(items, (std::vector<ListItem>{{L"Einkauf", 4}, {L"Katze", 7}, {L"Bank", 9}}));
    EXPECT_EQ(number, L"9");
    EXPECT_TRUE(numberReadOnly);
    EXPECT_EQ(name, L"Bank");
    EXPECT_EQ(path, L"C:\\notes\\bank.txt");
    EXPECT_TRUE(useFile);
    EXPECT_TRUE(storageEnabled);
    EXPECT_FALSE(imageStorageEnabled);
    EXPECT_FALSE(imageApplyEnabled);
    // Cancel writes nothing and rebuilds nothing; the side note shown before comes back.
    EXPECT_EQ(store.Get(L"zzNot7"), L"iiC:\\pics\\cat.bmp\tKatze_");
    EXPECT_EQ(store.Get(L"zzNot9"), L"C:\\notes\\bank.txt\tBank@");
    EXPECT_EQ(host.calls, (std::vector<std::wstring>{L"main", L"zx 9"}));
}

// New (Command5) proposes the lowest free number, 5, because 4, 7 and 9 are taken, along with a
// default name and focus on the number box. Apply then adds that entry. Renaming Bank must keep
// its "@" ending. Delete (Command6) removes 4 and 7, and OK writes the text still in the boxes.
TEST_F(NoteManagerWindowTest, NewApplyDeleteAndOkWriteTheEntriesAndRebuildTheTree) {
    std::wstring newNumber, newName;
    bool newNumberFocused = false, appliedReadOnly = false;
    std::vector<ListItem> afterApply, afterDelete;
    INT_PTR result = Run([&](HWND d) {
        Click(d, D::IDC_Command5);
        newNumber = Text(d, D::IDC_TxtZnr);
        newName = Text(d, D::IDC_Text1);
        newNumberFocused = GetFocus() == GetDlgItem(d, D::IDC_TxtZnr);
        SetDlgItemTextW(d, D::IDC_Text1, L"Ideen");
        Click(d, D::IDC_Option2);
        SetDlgItemTextW(d, D::IDC_Text2, L"C:\\notes\\ideas.txt");
        Click(d, D::IDC_Command3);
        afterApply = ListItems(d);
        appliedReadOnly = ReadOnly(d, D::IDC_TxtZnr);
        // Renaming an encrypted note keeps it encrypted.
        Select(d, L"Bank");
        SetDlgItemTextW(d, D::IDC_Text1, L"Konto");
        Click(d, D::IDC_Command3);
        Select(d, L"Einkauf");
        Click(d, D::IDC_Command6);
        // A picture note cannot be edited here, but it can be deleted.
        Select(d, L"Katze");
        Click(d, D::IDC_Command6);
        afterDelete = ListItems(d);
        // OK applies what is still in the boxes.
        Select(d, L"Ideen");
        SetDlgItemTextW(d, D::IDC_Text1, L"Ideen 2");
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(newNumber, L"5");
    EXPECT_EQ(newName, L"Vellumpad");
    EXPECT_TRUE(newNumberFocused);
    EXPECT_EQ(afterApply,
              (std::vector<ListItem>{{L"Einkauf", 4}, {L"Ideen", 5}, {L"Katze", 7}, {L"Bank", 9}}));
    EXPECT_TRUE(appliedReadOnly);
    EXPECT_EQ(afterDelete, (std::vector<ListItem>{{L"Ideen", 5}, {L"Konto", 9}}));
    EXPECT_TRUE(store.ReadValue(RegRoot::CurrentUser, kMainKey, L"zzNot4").notFound);
    EXPECT_EQ(store.Get(L"zzNot5"), L"C:\\notes\\ideas.txt\tIdeen 2_");
    EXPECT_TRUE(store.ReadValue(RegRoot::CurrentUser, kMainKey, L"zzNot7").notFound);
    EXPECT_EQ(store.Get(L"zzNot9"), L"C:\\notes\\bank.txt\tKonto@");
    // Only one rebuild reaches the host, and it excludes the deleted notes 4 and 7; the entries it
    // receives start with the renamed note 5.
    EXPECT_EQ(host.calls, (std::vector<std::wstring>{L"rebuild 4 7"}));
    ASSERT_EQ(host.rebuiltWith.size(), 2u);
    EXPECT_EQ(host.rebuiltWith[0].note, 5);
    EXPECT_EQ(host.rebuiltWith[0].name, L"Ideen 2");
}

// Each value reruns the dialog on the same fixture. The message list is cleared for each run, but
// the store is shared, so the final checks cover all three runs.
TEST_F(NoteManagerWindowTest, NumbersOutside4To99AreRefusedAndKeepTheFocus) {
    for (const wchar_t* number : {L"100", L"3", L"0"}) {
        messages.shown.clear();
        bool focusKept = false;
        std::size_t afterLeaving = 0;
        Run([&](HWND d) {
            Click(d, D::IDC_Command5);
            SetDlgItemTextW(d, D::IDC_TxtZnr, number);
            Focus(d, D::IDC_Text1);
            // Lets the message that the focus change queued run before the counts are read.
            Pump();
            afterLeaving = messages.shown.size();
            focusKept = GetFocus() == GetDlgItem(d, D::IDC_TxtZnr);
            Click(d, D::IDC_Command3);  // Apply refuses it as well
            Click(d, IDOK);             // and so does OK: the dialog stays
            Click(d, IDCANCEL);
        });
        SCOPED_TRACE(std::string(number, number + wcslen(number)));
        EXPECT_EQ(afterLeaving, 1u);
        EXPECT_TRUE(focusKept);
        // One refusal each on leaving the box, on Apply and on OK; the third Click, Cancel, is
        // what closes the dialog.
        ASSERT_EQ(messages.shown.size(), 3u);
        EXPECT_EQ(messages.shown[0].text,
                  L"Invalid number! Please enter a number between 4 and 99.");
        EXPECT_TRUE(host.calls.empty());
    }
    EXPECT_EQ(store.Get(L"zzNot5"), L"");
    EXPECT_TRUE(store.ReadValue(RegRoot::CurrentUser, kMainKey, L"zzNot100").notFound);
}

// OK on a path that is missing from the file map shows one message and leaves the dialog open;
// once the path exists, OK closes and stores it.
TEST_F(NoteManagerWindowTest, AMissingFileIsRefusedUntilItExists) {
    INT_PTR result = Run([&](HWND d) {
        Select(d, L"Einkauf");
        Click(d, D::IDC_Option2);
        SetDlgItemTextW(d, D::IDC_Text2, L"C:\\notes\\gone.txt");
        Click(d, IDOK);
        EXPECT_TRUE(IsWindow(d));
        SetDlgItemTextW(d, D::IDC_Text2, L"C:\\notes\\ideas.txt");
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, L"File does not exist!");
    EXPECT_EQ(store.Get(L"zzNot4"), L"C:\\notes\\ideas.txt\tEinkauf_");
}

TEST_F(NoteManagerWindowTest, TheMicroSignCannotBeTypedIntoTheName) {
    std::wstring name;
    Run([&](HWND d) {
        Click(d, D::IDC_Command5);
        HWND edit = GetDlgItem(d, D::IDC_Text1);
        SetWindowTextW(edit, L"");
        // The micro sign is fed as a typed character between A and B and is expected to be
        // dropped, leaving "AB".
        for (wchar_t ch : std::wstring(L"A\u00B5B")) SendMessageW(edit, WM_CHAR, ch, 0);
        name = Text(d, D::IDC_Text1);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(name, L"AB");
}

TEST_F(NoteManagerWindowTest, KeyboardTabOrderDefaultButtonAndEscape) {
    std::vector<int> order;
    LRESULT defaultId = 0;
    INT_PTR result = Run([&](HWND d) {
        defaultId = LOWORD(SendMessageW(d, DM_GETDEFID, 0, 0));
        HWND item = GetDlgItem(d, D::IDC_List1);
        do {
            order.push_back(GetDlgCtrlID(item));
            item = GetNextDlgTabItem(d, item, FALSE);
        } while (item && item != GetDlgItem(d, D::IDC_List1) && order.size() < 20);
        Focus(d, D::IDC_Text1);
        // Escape is posted to the focused edit box rather than sent, so the modal loop's dialog
        // message handling turns it into IDCANCEL.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(defaultId, IDOK);
    EXPECT_EQ(order, (std::vector<int>{D::IDC_List1, D::IDC_Command5, D::IDC_Command6,
                                       D::IDC_TxtZnr, D::IDC_Text1, D::IDC_Option1, D::IDC_Text2,
                                       D::IDC_Command4, D::IDC_Command3, IDOK, IDCANCEL}));
}

// Return posted to the name box goes through the default button, IDOK, which both applies the new
// name and closes the dialog.
TEST_F(NoteManagerWindowTest, EnterInTheNameAppliesAndClosesThroughOk) {
    INT_PTR result = Run([&](HWND d) {
        Select(d, L"Einkauf");
        SetDlgItemTextW(d, D::IDC_Text1, L"Markt");
        Focus(d, D::IDC_Text1);
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(store.Get(L"zzNot4"), L"\tMarkt_");
}

}  // namespace
}  // namespace vp
