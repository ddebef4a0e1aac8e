// The note tree and the note switch on real controls: a window laid out like the note area
// (selector buttons, the Zx box, the tree and Text1). VP_HOLD_MS keeps it on screen for a
// screenshot.
#include "notes/ui/note_tree_view.h"

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "notes/note_switch.h"
#include "notes/ui/tree_drop_target.h"
#include "notes/ui/window_note_view.h"
#include "platform/win_ansi_codec.h"
#include "platform/win_file_system.h"
#include "support/english_note_texts.h"

namespace vp {
namespace {

// Returns fixed English strings for a handful of text ids that the tree's menus and questions use;
// every other id goes to the shared English texts.
class Texts : public test::EnglishNoteTexts {
  public:
    std::wstring Text(int id, std::wstring_view german = {}) const override {
        switch (id) {
            case 128:
                return L"&Find";
            case 187:
                return L"Rename";
            case 346:
                return L"Notes";
            case 367:
                return L"New Category";
            case 369:
                return L"New Vellumpad";
            case 405:
                return L"Do you want to add a new Vellumpad with the external file \"%s\"?";
            default:
                return test::EnglishNoteTexts::Text(id, german);
        }
    }
};

// Answers the add-file question as told and appends dropped text to the note box.
class DropHost : public NoteTreeHost {
  public:
    // Every question is recorded. The answer is agree, which starts false, so a drop that asks is
    // declined unless a test sets it.
    bool ConfirmExternalNote(const std::wstring& question) override {
        questions.push_back(question);
        return agree;
    }
    // Puts the caret at the end of the note box and replaces the empty selection there, so the
    // dropped text is appended. Passing TRUE makes the change undoable.
    void AppendToShownNote(const std::wstring& text) override {
        const int end = GetWindowTextLengthW(note);
        SendMessageW(note, EM_SETSEL, end, end);
        SendMessageW(note, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    HWND note = nullptr;
    bool agree = false;
    std::vector<std::wstring> questions;
};

// The window procedure has no other route to the view. SetUp sets this after the tree exists, and
// TearDown clears it before the window is destroyed, so later notifications fall through to
// DefWindowProc.
NoteTreeView* g_tree = nullptr;

LRESULT CALLBACK HarnessProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && g_tree) {
        LRESULT result = 0;
        // Only a notification the tree claims returns its result; anything it does not handle goes
        // on to the default procedure.
        if (g_tree->OnNotify(*reinterpret_cast<NMHDR*>(lParam), &result)) return result;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class NoteTreeViewTest : public ::testing::Test {
  protected:
    // Builds a top-level window laid out like the note area and a per-process temp folder with a
    // file for note 1. It seeds three categories, notes 1, 2, 3, 4 and 7 and a collapse mask,
    // wires view, switch and tree together, and builds the tree.
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&init);
        WNDCLASSW cls{};
        cls.lpfnWndProc = HarnessProc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"VpNoteHarness";
        cls.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        // After the first test the class is already registered, so this call fails and the earlier
        // registration, which uses the same procedure, stays in use.
        RegisterClassW(&cls);
        window_ =
            CreateWindowExW(0, L"VpNoteHarness", L"Vellumpad", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                            0, 560, 360, nullptr, nullptr, cls.hInstance, nullptr);
        ASSERT_TRUE(window_);
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
                         int h) {
            HWND hwnd = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                        window_, nullptr, nullptr, nullptr);
            SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            return hwnd;
        };
        const wchar_t* captions[] = {L"T", L"Z1", L"Z2", L"Z3", L"Zx"};
        // Five push-like radio buttons. Only the first carries WS_GROUP, so all five form one
        // group; the tests treat index 4 as the Zx option.
        for (int i = 0; i < 5; ++i) {
            controls_.options[i] = child(L"BUTTON", captions[i],
                                         BS_AUTORADIOBUTTON | BS_PUSHLIKE | (i == 0 ? WS_GROUP : 0),
                                         4 + i * 30, 4, 28, 22);
        }
        controls_.zxText = child(L"EDIT", L"4", WS_BORDER | ES_NUMBER, 158, 4, 34, 22);
        controls_.zxScroll = child(L"SCROLLBAR", L"", SBS_HORZ, 194, 6, 40, 18);
        controls_.zxButton = child(L"BUTTON", L"\u25bc", 0, 236, 4, 22, 22);
        controls_.caption = child(L"STATIC", L"", SS_LEFT, 270, 8, 270, 18);
        controls_.text = child(L"EDIT", L"", WS_BORDER | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL,
                               214, 30, 326, 290);
        host_.note = controls_.text;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // Naming the folder after the process id keeps concurrent runs from sharing note files.
        folder_ = std::wstring(temp) + L"vptree" + std::to_wstring(GetCurrentProcessId());
        files_.CreateFolder(folder_);
        files_.WriteAtomic(InternalNoteFilePath(folder_, 1), "Milk\r\nBread\r\nCoffee");

        store_.CreateKey(kMainKey, RegRoot::CurrentUser);
        // Each category value is a name followed by note numbers, each ending in ";". Personal
        // holds 1 and 2, Professional holds 3, 4 and 7, and the third holds none, which is what
        // lets it be deleted later.
        store_.Set(L"zzK1", L"Personal notes;1;2;");
        store_.Set(L"zzK2", L"Professional notes;3;4;7;");
        store_.Set(L"zzK3", L"Empty category;");
        store_.Set(L"zzKMax", L"3");
        store_.Set(L"NodeCollapse", L"3");
        store_.Set(L"zzNot1", L"\tShopping_");
        store_.Set(L"zzNot2", L"\tIdeas_");
        store_.Set(L"zzNot3", L"\tMeetings_");
        store_.Set(L"zzNot4", L"\tVellumpad 4_");
        store_.Set(L"zzNot7", L"\tBank@");

        // Order matters: the switch needs the view and the tree needs the switch. The view gets
        // its tree only after all three exist.
        view_ = std::make_unique<WindowNoteView>(controls_, texts_);
        notes_ = std::make_unique<NoteSwitch>(*view_, store_, files_, codec_, texts_, folder_);
        tree_ = std::make_unique<NoteTreeView>(store_, files_, texts_, *notes_, host_);
        g_tree = tree_.get();
        ASSERT_TRUE(tree_->Create(window_, 100, RECT{4, 30, 210, 320}));
        SendMessageW(tree_->hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        view_->SetTree(tree_.get());
        view_->SetCaption(L"(Untitled)");
        view_->CheckOption(0);
        view_->ShowZxControls(false);
        // Built last, after the view has its caption, option and Zx state, so the first build sees
        // the finished layout.
        tree_->BuildTree();
    }
    void TearDown() override {
        g_tree = nullptr;
        DestroyWindow(window_);
        // Deletes the files of notes 1 to 9, which covers every number these tests create.
        // RemoveDirectoryW only removes an empty folder.
        for (int n = 1; n <= 9; ++n) files_.Delete(InternalNoteFilePath(folder_, n));
        RemoveDirectoryW(folder_.c_str());
    }
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Asks only for the bold bit; the caller gets the state back through the optional out
    // parameter.
    std::wstring ItemText(HTREEITEM item, UINT* state = nullptr) {
        wchar_t buffer[256] = {};
        TVITEMW data{};
        data.mask = TVIF_TEXT | TVIF_STATE;
        data.stateMask = TVIS_BOLD;
        data.hItem = item;
        data.pszText = buffer;
        data.cchTextMax = 256;
        TreeView_GetItem(tree_->hwnd(), &data);
        if (state) *state = data.state;
        return buffer;
    }

    // The screen point at the middle of the node whose text is given.
    POINTL PointOn(const std::wstring& text) {
        std::vector<HTREEITEM> pending{TreeView_GetRoot(tree_->hwnd())};
        while (!pending.empty()) {
            HTREEITEM item = pending.back();
            pending.pop_back();
            if (!item) continue;
            if (ItemText(item) == text) {
                RECT rect{};
                TreeView_GetItemRect(tree_->hwnd(), item, &rect, TRUE);
                POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
                ClientToScreen(tree_->hwnd(), &middle);
                return {middle.x, middle.y};
            }
            pending.push_back(TreeView_GetNextSibling(tree_->hwnd(), item));
            pending.push_back(TreeView_GetChild(tree_->hwnd(), item));
        }
        // Not finding a node records a failure but lets the test go on with an off-screen point.
        ADD_FAILURE() << "no node " << ::testing::PrintToString(text);
        return {-1, -1};
    }
    std::wstring SelectedText() { return ItemText(TreeView_GetSelection(tree_->hwnd())); }
    HTREEITEM Node(const std::wstring& text) {
        const POINTL at = PointOn(text);
        return tree_->NodeAt({at.x, at.y});
    }
    // Searches top-level nodes only, so it works for categories, not notes.
    bool Expanded(const std::wstring& category) {
        HTREEITEM item = TreeView_GetRoot(tree_->hwnd());
        while (item && ItemText(item) != category)
            item = TreeView_GetNextSibling(tree_->hwnd(), item);
        EXPECT_NE(item, nullptr) << "no category " << ::testing::PrintToString(category);
        return item && (TreeView_GetItemState(tree_->hwnd(), item, TVIS_EXPANDED) & TVIS_EXPANDED);
    }
    // A real click of the pointer on a node, with the button given; the messages it makes are
    // handled before this returns.
    void ClickOn(const std::wstring& text, bool right = false) {
        const POINTL at = PointOn(text);
        SetForegroundWindow(window_);
        SetCursorPos(at.x, at.y);
        INPUT clicks[2]{};
        clicks[0].type = clicks[1].type = INPUT_MOUSE;
        clicks[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        clicks[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        SendInput(2, clicks, sizeof(INPUT));
        PumpFor(300);
    }
    void PressKey(WORD key) {
        INPUT keys[2]{};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = key;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
        PumpFor(200);
    }
    // Keeps dispatching messages for the given time, sleeping 10 ms between rounds, so input
    // queued by SendInput is handled.
    void PumpFor(DWORD milliseconds) {
        const DWORD until = GetTickCount() + milliseconds;
        while (GetTickCount() < until) {
            Pump();
            Sleep(10);
        }
    }

    HWND window_ = nullptr;
    NoteControls controls_;
    Texts texts_;
    MemoryStore store_;
    win::WinFileSystem files_;
    win::WinAnsiCodec codec_;
    DropHost host_;
    std::wstring folder_;
    std::unique_ptr<WindowNoteView> view_;
    std::unique_ptr<NoteSwitch> notes_;
    std::unique_ptr<NoteTreeView> tree_;
};

// The tree lists the main note, then the categories in store order. Category names are bold. Bank
// is the third child of Professional and keeps its "@" in the node text without bold. After the Zx
// box is set to 7, ShowNote(4) is expected to make note 7 current, show the Zx box and check the
// fifth option.
TEST_F(NoteTreeViewTest, ShowsBoldCategoriesLockMarksAndSwitchesNotes) {
    HWND tree = tree_->hwnd();
    HTREEITEM main = TreeView_GetRoot(tree);
    EXPECT_EQ(ItemText(main), L"Main Note");
    UINT state = 0;
    HTREEITEM personal = TreeView_GetNextSibling(tree, main);
    EXPECT_EQ(ItemText(personal, &state), L"Personal notes");
    EXPECT_TRUE(state & TVIS_BOLD);
    HTREEITEM professional = TreeView_GetNextSibling(tree, personal);
    HTREEITEM bank = TreeView_GetChild(tree, professional);
    for (int i = 0; i < 2; ++i) bank = TreeView_GetNextSibling(tree, bank);
    EXPECT_EQ(ItemText(bank, &state), L"Bank@");
    EXPECT_FALSE(state & TVIS_BOLD);

    notes_->ShowNote(1);
    Pump();
    EXPECT_EQ(view_->Text(), L"Milk\r\nBread\r\nCoffee");
    EXPECT_EQ(view_->Caption(), L"Shopping");
    EXPECT_EQ(ItemText(TreeView_GetSelection(tree)), L"Shopping");
    SetWindowTextW(controls_.zxText, L"7");
    notes_->ShowNote(4);
    Pump();
    EXPECT_EQ(notes_->current(), 7);
    EXPECT_TRUE(IsWindowVisible(controls_.zxText));
    EXPECT_EQ(ItemText(TreeView_GetSelection(tree)), L"Bank@");
    EXPECT_EQ(SendMessageW(controls_.options[4], BM_GETCHECK, 0, 0), BST_CHECKED);

    // If VP_HOLD_MS is set, the window stays up that many milliseconds for a screenshot, still
    // painting.
    if (const char* hold = std::getenv("VP_HOLD_MS")) {
        const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(hold));
        while (GetTickCount() < until) {
            Pump();
            Sleep(20);
        }
    }
}

// A new note in the selected category gets the lowest unused number, 5, since 1, 2, 3, 4 and 7 are
// taken. The number is appended to the category's list and the note is shown. Deleting the empty
// third category clears its entry and lowers zzKMax from 3 to 2.
TEST_F(NoteTreeViewTest, CommandsChangeTreeAndStore) {
    HWND tree = tree_->hwnd();
    HTREEITEM personal = TreeView_GetNextSibling(tree, TreeView_GetRoot(tree));
    TreeView_SelectItem(tree, personal);
    tree_->RunCommand(NoteTreeView::kCmdNewNote);
    Pump();
    EXPECT_EQ(store_.Get(L"zzNot5"), L"\tVellumpad 5_");
    EXPECT_EQ(store_.Get(L"zzK1"), L"Personal notes;1;2;5;");
    EXPECT_EQ(notes_->current(), 5);

    // The empty third category can be deleted; the others cannot.
    HTREEITEM third = TreeView_GetNextSibling(tree, TreeView_GetNextSibling(tree, personal));
    TreeView_SelectItem(tree, third);
    tree_->RunCommand(NoteTreeView::kCmdDeleteCategory);
    EXPECT_TRUE(store_.Get(L"zzK3").empty());
    EXPECT_EQ(store_.Get(L"zzKMax"), L"2");
}

TEST_F(NoteTreeViewTest, EveryClickOnANodeShowsItsNote) {
    ASSERT_EQ(notes_->current(), 0);
    // A category shows its first note, and that note stays selected.
    ClickOn(L"Professional notes");
    EXPECT_EQ(notes_->current(), 3);
    EXPECT_EQ(SelectedText(), L"Meetings");

    // A right click shows the node before its menu opens; Escape closes the menu, as a user
    // would, once it is up.
    std::atomic<bool> menuClosed = false;
    // Right-clicking opens a popup menu whose own modal loop holds up ClickOn on this thread. So a
    // second thread polls every 50 ms, for up to 100 rounds, for a visible window of the standard
    // menu class and sends Escape.
    std::thread closer([&] {
        for (int i = 0; i < 100 && !menuClosed; ++i, Sleep(50)) {
            HWND menu = FindWindowW(L"#32768", nullptr);
            if (menu && IsWindowVisible(menu)) {
                INPUT keys[2]{};
                keys[0].type = keys[1].type = INPUT_KEYBOARD;
                keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
                keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
                SendInput(2, keys, sizeof(INPUT));
                menuClosed = true;
            }
        }
    });
    ClickOn(L"Ideas", true);
    closer.join();
    EXPECT_TRUE(menuClosed) << "no menu";
    EXPECT_EQ(notes_->current(), 2);

    // Browsing with the keys shows nothing; a left click on the node reached, which the
    // control already has selected, shows it.
    SetFocus(tree_->hwnd());
    // The arrow keys move the selection from Ideas to Professional notes and then to Meetings, yet
    // current stays 2 until the click on Meetings.
    PressKey(VK_DOWN);
    ASSERT_EQ(SelectedText(), L"Professional notes");
    PressKey(VK_DOWN);
    ASSERT_EQ(SelectedText(), L"Meetings");
    EXPECT_EQ(notes_->current(), 2);
    ClickOn(L"Meetings");
    EXPECT_EQ(notes_->current(), 3);
}

// Each step changes which categories are open, and each following command must keep that state:
// New note, Sort, a main-note drop and a rebuild with nothing excluded. At the end only the first
// category is open, and the mask is expected to read "1".
TEST_F(NoteTreeViewTest, OpenAndClosedCategoriesStayAsTheUserLeftThem) {
    HWND tree = tree_->hwnd();
    ASSERT_TRUE(Expanded(L"Personal notes"));
    ASSERT_TRUE(Expanded(L"Professional notes"));
    TreeView_Expand(tree, TreeView_GetNextSibling(tree, TreeView_GetRoot(tree)), TVE_COLLAPSE);
    TreeView_SelectItem(tree, Node(L"Meetings"));
    tree_->RunCommand(NoteTreeView::kCmdNewNote);
    EXPECT_EQ(store_.Get(L"zzK2"), L"Professional notes;3;4;7;5;");
    EXPECT_FALSE(Expanded(L"Personal notes")) << "after New note";
    EXPECT_TRUE(Expanded(L"Professional notes")) << "after New note";

    TreeView_Expand(tree, Node(L"Personal notes"), TVE_EXPAND);
    TreeView_Expand(tree, Node(L"Professional notes"), TVE_COLLAPSE);
    TreeView_SelectItem(tree, Node(L"Personal notes"));
    tree_->RunCommand(NoteTreeView::kCmdSort);
    EXPECT_TRUE(Expanded(L"Personal notes")) << "after Sort";
    EXPECT_FALSE(Expanded(L"Professional notes")) << "after Sort";

    tree_->DropMainNote(Node(L"Shopping"));
    // After Sort, Ideas (2) comes before Shopping (1). The dropped main note takes the next free
    // number, 6, and lands right after its target.
    EXPECT_EQ(store_.Get(L"zzK1"), L"Personal notes;2;1;6;");
    EXPECT_FALSE(Expanded(L"Professional notes")) << "after a drag";

    tree_->RebuildTree({});
    EXPECT_TRUE(Expanded(L"Personal notes")) << "after the note manager";
    EXPECT_FALSE(Expanded(L"Professional notes")) << "after the note manager";
    EXPECT_EQ(tree_->CollapseMask(), L"1");
}

// BuildTree(true) opens the first category even though the mask is "0"; a plain BuildTree then
// follows the mask and leaves it closed.
TEST_F(NoteTreeViewTest, FirstStartOpensTheFirstCategoryWhateverTheMaskSays) {
    store_.Set(L"NodeCollapse", L"0");
    tree_->BuildTree(true);
    EXPECT_TRUE(Expanded(L"Personal notes"));
    EXPECT_FALSE(Expanded(L"Professional notes"));
    tree_->BuildTree();
    EXPECT_FALSE(Expanded(L"Personal notes")) << "a later start follows the mask";
}

TEST_F(NoteTreeViewTest, RenamedNotesKeepTheirNewNameInTheTreeAndTheTitle) {
    HWND tree = tree_->hwnd();
    // The note preferences rename through the node text: the next rebuild keeps it.
    tree_->SetNoteNodeText(2, L"Plans");
    TreeView_SelectItem(tree, Node(L"Meetings"));
    tree_->RunCommand(NoteTreeView::kCmdNewNote);
    EXPECT_NE(Node(L"Plans"), nullptr) << "the old name came back";

    // Rename of the shown note: entry, node and title.
    notes_->ShowNote(1);
    ASSERT_EQ(view_->Caption(), L"Shopping");
    SetFocus(tree);
    // Label editing needs the tree to have focus. EndEditLabelNow with FALSE commits the text,
    // which must reach the store entry, the node and the caption control.
    HWND edit = TreeView_EditLabel(tree, Node(L"Shopping"));
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, L"Groceries");
    TreeView_EndEditLabelNow(tree, FALSE);
    Pump();
    EXPECT_EQ(store_.Get(L"zzNot1"), L"\tGroceries_");
    EXPECT_NE(Node(L"Groceries"), nullptr);
    EXPECT_EQ(view_->Caption(), L"Groceries");
    wchar_t title[64] = {};
    GetWindowTextW(controls_.caption, title, 64);
    EXPECT_STREQ(title, L"Groceries");
}

// What another program offers in a drag: put on the clipboard and read back as a data object.
IDataObject* OfferFiles(const std::wstring& path) {
    const size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(global));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(),
           path.size() * sizeof(wchar_t));
    GlobalUnlock(global);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_HDROP, global);
    CloseClipboard();
    IDataObject* data = nullptr;
    OleGetClipboard(&data);
    return data;
}

IDataObject* OfferText(const std::wstring& text) {
    // The copy includes the terminating zero, as CF_UNICODETEXT expects.
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(global), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(global);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, global);
    CloseClipboard();
    IDataObject* data = nullptr;
    OleGetClipboard(&data);
    return data;
}

// OLE is set up after the base fixture and shut down before it, so the drop target only lives
// while OLE is initialised.
class TreeDropTest : public NoteTreeViewTest {
  protected:
    void SetUp() override {
        NoteTreeViewTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        target_ = std::make_unique<TreeDropTarget>(*tree_);
    }
    void TearDown() override {
        OleUninitialize();
        NoteTreeViewTest::TearDown();
    }
    std::unique_ptr<TreeDropTarget> target_;
};

// Dragging over Ideas selects the node without showing its note. Dropping a .JPG file adds an
// image note with no question, named after the file, as the lowest free number in the first
// category, and shows it. Dropping a .png asks first; once agreed, it goes into the category of
// the node under the cursor.
TEST_F(TreeDropTest, DroppedPictureBecomesAnImageNoteAndOtherFilesAreAskedAbout) {
    IDataObject* picture = OfferFiles(L"C:\\photos\\cat.JPG");
    ASSERT_NE(picture, nullptr);
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(target_->DragEnter(picture, 0, PointOn(L"Ideas"), &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(SelectedText(), L"Ideas");
    EXPECT_EQ(notes_->current(), 0) << "dragging over a node showed its note";
    target_->Drop(picture, 0, PointOn(L"Ideas"), &effect);
    picture->Release();
    EXPECT_TRUE(host_.questions.empty()) << "a picture is not asked about";
    // The lowest free number, 5, in the first category, shown at once.
    EXPECT_EQ(store_.Get(L"zzNot5"), L"iiC:\\photos\\cat.JPG\tcat.JPG_");
    EXPECT_EQ(store_.Get(L"zzK1"), L"Personal notes;1;2;5;");
    EXPECT_EQ(notes_->current(), 5);

    IDataObject* png = OfferFiles(L"C:\\photos\\dog.png");
    effect = DROPEFFECT_COPY;
    target_->DragEnter(png, 0, PointOn(L"Ideas"), &effect);
    target_->Drop(png, 0, PointOn(L"Ideas"), &effect);
    ASSERT_EQ(host_.questions.size(), 1u);
    EXPECT_NE(host_.questions[0].find(L"C:\\photos\\dog.png"), std::wstring::npos);
    // The first .png drop was declined, so number 6 must still be free.
    EXPECT_EQ(store_.Get(L"zzNot6"), L"") << "declined, yet a note was added";
    // Into the category of the node under the cursor, not always the first.
    host_.agree = true;
    target_->DragEnter(png, 0, PointOn(L"Meetings"), &effect);
    target_->Drop(png, 0, PointOn(L"Meetings"), &effect);
    png->Release();
    EXPECT_EQ(store_.Get(L"zzNot6"), L"C:\\photos\\dog.png\tdog.png_");
    EXPECT_EQ(store_.Get(L"zzK2"), L"Professional notes;3;4;7;6;");
    EXPECT_EQ(store_.Get(L"zzK1"), L"Personal notes;1;2;5;");
}

// For an untitled main note, the drop moves its text into new note 5 and empties and unmarks the
// main note. When the main note has a file caption, its text and caption stay, and the copy, note
// 6, goes right after Meetings.
TEST_F(TreeDropTest, MainNoteDraggedIntoTheTreeMovesWhenUntitledAndIsCopiedOtherwise) {
    SetWindowTextW(controls_.text, L"plan for today");
    notes_->SetMainModified(true);
    tree_->DropMainNote(
        tree_->NodeAt({PointOn(L"Personal notes").x, PointOn(L"Personal notes").y}));
    EXPECT_EQ(store_.Get(L"zzK1"), L"Personal notes;1;2;5;");
    ASSERT_EQ(notes_->current(), 5);
    wchar_t shown[256] = {};
    GetWindowTextW(controls_.text, shown, 256);
    EXPECT_STREQ(shown, L"plan for today");
    EXPECT_EQ(notes_->MainText(), L"") << "the untitled main note's text did not move";
    EXPECT_FALSE(notes_->mainModified());

    // A main note with a file keeps its text; the new note lands right after the target.
    notes_->ShowNote(0);
    SetWindowTextW(controls_.text, L"from a file");
    view_->SetCaption(L"C:\\notes\\list.txt");
    tree_->DropMainNote(tree_->NodeAt({PointOn(L"Meetings").x, PointOn(L"Meetings").y}));
    EXPECT_EQ(store_.Get(L"zzK2"), L"Professional notes;3;6;4;7;");
    EXPECT_EQ(notes_->current(), 6);
    EXPECT_EQ(notes_->MainText(), L"from a file");
    EXPECT_EQ(notes_->MainCaption(), L"C:\\notes\\list.txt");
}

// Over a category, text gets DROPEFFECT_NONE and the selection does not move. Over Shopping the
// drop shows note 1, and the host appends " and tea" to the end of its text.
TEST_F(TreeDropTest, DroppedTextGoesToTheEndOfTheNoteUnderTheCursor) {
    IDataObject* text = OfferText(L" and tea");
    ASSERT_NE(text, nullptr);
    DWORD effect = DROPEFFECT_COPY;
    const std::wstring before = SelectedText();
    target_->DragEnter(text, 0, PointOn(L"Personal notes"), &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "a category took text";
    EXPECT_EQ(SelectedText(), before);
    effect = DROPEFFECT_COPY;
    target_->DragOver(0, PointOn(L"Shopping"), &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
    target_->Drop(text, 0, PointOn(L"Shopping"), &effect);
    text->Release();
    EXPECT_EQ(notes_->current(), 1);
    wchar_t shown[256] = {};
    GetWindowTextW(controls_.text, shown, 256);
    EXPECT_STREQ(shown, L"Milk\r\nBread\r\nCoffee and tea");
}

}  // namespace
}  // namespace vp
