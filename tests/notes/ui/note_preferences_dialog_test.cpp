#include "notes/ui/note_preferences_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "core/memory_store.h"

namespace vp {
namespace {

// Node texts live in a map, so NodeText on a number that was never set inserts and returns an
// empty string.
class TreeStandIn : public NotePreferencesHost {
  public:
    std::wstring NodeText(int note) override { return nodes[note]; }
    void SetNodeText(int note, const std::wstring& text) override { nodes[note] = text; }
    void ShowMainNote() override { shown.push_back(0); }
    void ShowNote(int note) override { shown.push_back(note); }
    void ForgetPassword(int note) override { forgotten.push_back(note); }
    std::map<int, std::wstring> nodes;
    std::vector<int> shown, forgotten;
};

// Runs `drive` against the modal dialog once it is up, from a timer of the modal loop.
std::function<void(HWND)> driver;
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowW(L"#32770", nullptr);
    if (!dialog) return;
    KillTimer(nullptr, id);
    // While waiting, messages are pumped so the dialog keeps painting. A value atoi cannot read
    // gives 0, which means no wait.
    if (const char* seconds = std::getenv("VP_SHOW_SECONDS")) {
        const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(seconds)) * 1000;
        MSG msg;
        while (GetTickCount() < until) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(20);
        }
    }
    driver(dialog);
}

void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

class NotePreferencesDialogTest : public ::testing::Test {
  protected:
    NotePreferencesDialogTest() { store.CreateKey(kMainKey, RegRoot::CurrentUser); }
    // The note number is passed to the dialog's Run; the result is the dialog's end code.
    INT_PTR Run(int note, std::function<void(HWND)> drive) {
        driver = std::move(drive);
        SetTimer(nullptr, 0, 100, DriveDialog);
        return dialog.Run(nullptr, note);
    }
    MemoryStore store;
    TreeStandIn tree;
    RecordingMessages messages;
    TextCatalogue texts;
    NotePreferencesDialog dialog{texts, store, tree, messages};
};

// The "@" ending makes the encryption box start checked. Unchecking it and pressing OK rewrites
// the ending to "_", drops the "@" from the node text and forgets note 5's password. The host is
// then asked to show the main note, recorded as 0, followed by note 5.
TEST_F(NotePreferencesDialogTest, FillsFromTheEntryAndTurnsEncryptionOff) {
    store.Set(L"zzNot5", L"C:\\notes\\bank.txt\tBank@");
    tree.nodes[5] = L"Bank@";
    bool externalEnabled = false, imageEnabled = true, encrypted = false;
    std::wstring heading, name;
    INT_PTR result = Run(5, [&](HWND d) {
        wchar_t buffer[256];
        GetDlgItemTextW(d, NotePreferencesDialog::IDC_Label1, buffer, 256);
        heading = buffer;
        GetDlgItemTextW(d, NotePreferencesDialog::IDC_TxtNotnam, buffer, 256);
        name = buffer;
        externalEnabled = IsWindowEnabled(GetDlgItem(d, NotePreferencesDialog::IDC_Text1));
        imageEnabled = IsWindowEnabled(GetDlgItem(d, NotePreferencesDialog::IDC_TxtImagePath));
        encrypted = IsDlgButtonChecked(d, NotePreferencesDialog::IDC_ChkEncr) == BST_CHECKED;
        Click(d, NotePreferencesDialog::IDC_ChkEncr);
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(heading, L"Here you can determine how the note no. 5 is accessed.");
    EXPECT_EQ(name, L"Bank");
    EXPECT_TRUE(externalEnabled);
    EXPECT_FALSE(imageEnabled);
    EXPECT_TRUE(encrypted);
    EXPECT_EQ(store.Get(L"zzNot5"), L"C:\\notes\\bank.txt\tBank_");
    EXPECT_EQ(tree.nodes[5], L"Bank");
    EXPECT_EQ(tree.forgotten, std::vector<int>{5});
    EXPECT_EQ(tree.shown, (std::vector<int>{0, 5}));
}

// Choosing the image option unchecks and disables encryption. The saved entry puts "ii" before the
// picture path and ends in "_" even though it started with "@".
TEST_F(NotePreferencesDialogTest, DisplayAnImageClearsAndDisablesEncryption) {
    store.Set(L"zzNot4", L"\tNotiz@");
    bool encryptEnabled = true, encryptChecked = true;
    Run(4, [&](HWND d) {
        Click(d, NotePreferencesDialog::IDC_Option3);
        encryptEnabled = IsWindowEnabled(GetDlgItem(d, NotePreferencesDialog::IDC_ChkEncr));
        encryptChecked = IsDlgButtonChecked(d, NotePreferencesDialog::IDC_ChkEncr) == BST_CHECKED;
        SetDlgItemTextW(d, NotePreferencesDialog::IDC_TxtImagePath, L"C:\\cat.bmp");
        Click(d, IDOK);
    });
    EXPECT_FALSE(encryptEnabled);
    EXPECT_FALSE(encryptChecked);
    EXPECT_EQ(store.Get(L"zzNot4"), L"iiC:\\cat.bmp\tNotiz_");
}

// Cancel after an edit leaves the entry untouched and asks the host to show nothing.
TEST_F(NotePreferencesDialogTest, CancelChangesNothing) {
    store.Set(L"zzNot4", L"\tNotiz_");
    EXPECT_EQ(Run(4,
                  [&](HWND d) {
                      SetDlgItemTextW(d, NotePreferencesDialog::IDC_TxtNotnam, L"Anders");
                      Click(d, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_EQ(store.Get(L"zzNot4"), L"\tNotiz_");
    EXPECT_TRUE(tree.shown.empty());
}

}  // namespace
}  // namespace vp
