// The main window's note bar and recent-file menu in this process: the bar's command buttons
// work only once something is wired to them, Enter in the quick-text box and its copy button
// reach the controller, and the recent entries show file names while "(Empty)" ones stay grey.
#include "core/ui/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/tooltips.h"
#include "support/window_pump.h"

namespace vp {
namespace {

constexpr int kCopyQuickTextId = 106;

class CountingController : public FrameController {
  public:
    void OnCommandBoxText(const std::wstring&) override {}
    bool OnExitRequested(bool) override { return false; }
    void OnSleepRequested() override {}
    void OnMinuteTick() override {}
    void OnQuickTextChangedByUser(const std::wstring&) override {}
    void OnQuickTextPut() override { ++puts; }
    void OnFocuslessSwitch(bool) override {}
    void OnGiveBackGesture() override {}
    int puts = 0;
};

std::wstring MenuText(HMENU menu, UINT id) {
    wchar_t buffer[512] = {};
    GetMenuStringW(menu, id, buffer, 512, MF_BYCOMMAND);
    return buffer;
}

bool MenuEnabled(HMENU menu, UINT id) {
    return (GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The text of a tool of the window: a control, or an area by its id.
std::wstring ToolTipOf(HWND window, UINT_PTR tool) {
    wchar_t buffer[512] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = window;
    info.uId = tool;
    info.lpszText = buffer;
    if (HWND tip = test::ToolTipOwnedBy(window))
        SendMessageW(tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
    return buffer;
}

std::wstring ToolTipOf(HWND window, HWND control) {
    return ToolTipOf(window, reinterpret_cast<UINT_PTR>(control));
}

// The text of the tool tip the window shows at a point of its client area.
std::wstring ToolTipAt(HWND window, POINT client) {
    wchar_t buffer[512] = {};
    TTHITTESTINFOW hit{};
    hit.hwnd = window;
    hit.pt = client;
    hit.ti.cbSize = sizeof(hit.ti);
    hit.ti.lpszText = buffer;
    HWND tip = test::ToolTipOwnedBy(window);
    if (!tip || !SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit))) return {};
    return ToolTipOf(window, hit.ti.uId);
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&init);
        texts.SetLanguage(lang::kEnglish);
        ASSERT_TRUE(window.Create());
        window.SetLayoutMode(3);  // the note bar and the tree shown
        ShowWindow(window.handle(), SW_SHOWNA);
        test::Pump();
    }
    TextCatalogue texts;
    CountingController controller;
    MainWindow window{GetModuleHandleW(nullptr), texts, controller};
};

TEST_F(MainWindowTest, BarButtonsWorkOnlyOnceWiredAndTheQuickTextReachesTheController) {
    HWND reminder = window.reminderButton();
    ASSERT_NE(reminder, nullptr);
    EXPECT_FALSE(IsWindowEnabled(reminder)) << "a button that does nothing was offered";
    int opened = 0;
    const UINT id = static_cast<UINT>(GetDlgCtrlID(reminder));
    window.SetMenuAction(id, [&] { ++opened; });
    EXPECT_TRUE(IsWindowEnabled(reminder));
    SendMessageW(reminder, BM_CLICK, 0, 0);
    EXPECT_EQ(opened, 1);
    window.SetMenuAction(id, nullptr);
    EXPECT_FALSE(IsWindowEnabled(reminder));

    // Enter in the box and the copy button put the text; other keys are typing.
    HWND quick = window.quickText();
    SendMessageW(quick, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(controller.puts, 0);
    SendMessageW(quick, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(controller.puts, 1);
    HWND copy = GetDlgItem(window.handle(), kCopyQuickTextId);
    SendMessageW(copy, BM_CLICK, 0, 0);
    EXPECT_EQ(controller.puts, 2);
    EXPECT_EQ(ToolTipOf(window.handle(), copy), L"Paste");
}

TEST_F(MainWindowTest, RecentEntriesShowTheFileNameAndEmptyOnesStayGrey) {
    HMENU menu = window.menu();
    ASSERT_NE(menu, nullptr);
    int opened = 0;
    // Either order: the files first (start-up) or the actions first.
    window.SetRecentFile(2, L"C:\\Notes\\Tom & Jerry.txt");
    window.SetRecentFile(6, L"(Leer)");  // the caption of an old version, stored as a file
    for (UINT id = kMenuRecent2; id <= kMenuRecent6; ++id)
        window.SetMenuAction(id, [&] { ++opened; });
    window.SetRecentFile(3, L"D:/plain.txt");
    window.SetRecentFile(4, L"");

    const struct {
        UINT id;
        const wchar_t* caption;
        bool enabled;
        const wchar_t* path;
    } cases[] = {
        {kMenuRecent2, L"Tom && Jerry.txt", true, L"C:\\Notes\\Tom & Jerry.txt"},
        {kMenuRecent2 + 1, L"plain.txt", true, L"D:/plain.txt"},
        {kMenuRecent2 + 2, L"(Empty)", false, L""},
        {kMenuRecent2 + 3, L"(Empty)", false, L""},
        {kMenuRecent6, L"(Empty)", false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(MenuText(menu, c.id), c.caption);
        EXPECT_EQ(MenuEnabled(menu, c.id), c.enabled);
        EXPECT_EQ(window.RecentFile(int(c.id - kMenuRecent2) + 2), c.path);
    }
    // Filled, then emptied again: grey again, and an action set later does not enable it.
    window.SetRecentFile(2, L"");
    window.SetMenuAction(kMenuRecent2, [&] { ++opened; });
    EXPECT_FALSE(MenuEnabled(menu, kMenuRecent2));
    EXPECT_EQ(opened, 0);
}

TEST_F(MainWindowTest, AShortenedTitleShowsTheWholePathAsItsToolTip) {
    HWND frame = window.handle();
    // A point inside the title, left in the top row.
    const POINT title{window.TwipsToPixels(400), window.TwipsToPixels(frame::kTopRowTop + 100)};
    window.SetTitle(L"C:\\...\\list.txt", L"C:\\Users\\me\\Documents\\list.txt");
    EXPECT_EQ(ToolTipAt(frame, title), L"C:\\Users\\me\\Documents\\list.txt");
    // Still over the title after the window changed its size.
    SetWindowPos(frame, nullptr, 0, 0, 700, 400, SWP_NOMOVE | SWP_NOZORDER);
    test::Pump();
    EXPECT_EQ(ToolTipAt(frame, title), L"C:\\Users\\me\\Documents\\list.txt");
    // A title shown whole has none.
    window.SetTitle(L"(Untitled)");
    EXPECT_EQ(ToolTipAt(frame, title), L"");
}

// The bar between the tree and the note: a double click hides and shows the tree, and dragging
// it to the left edge hides it.
TEST_F(MainWindowTest, SeparatorDoubleClickTogglesTheTreeAndDraggingToTheEdgeHidesIt) {
    constexpr int kSeparatorId = 102;
    HWND separator = GetDlgItem(window.handle(), kSeparatorId);
    ASSERT_NE(separator, nullptr);
    ASSERT_TRUE(window.treeShown());
    SendMessageW(separator, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_FALSE(window.treeShown());
    SendMessageW(separator, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_TRUE(window.treeShown());

    // A small drag to the left keeps the tree; one to the edge hides it.
    RECT bar{};
    GetWindowRect(separator, &bar);
    const int y = (bar.top + bar.bottom) / 2;
    auto drag = [&](int fromX, int toX) {
        SetCursorPos(fromX, y);
        SendMessageW(separator, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SetCursorPos(toX, y);
        SendMessageW(separator, WM_MOUSEMOVE, MK_LBUTTON, 0);
        SendMessageW(separator, WM_LBUTTONUP, 0, 0);
    };
    drag(bar.left, bar.left - 5);
    EXPECT_TRUE(window.treeShown());
    GetWindowRect(separator, &bar);
    RECT frame{};
    GetWindowRect(window.handle(), &frame);
    const int shownAt = bar.left;
    drag(bar.left, frame.left + 2);
    EXPECT_FALSE(window.treeShown());
    // Dragged out again from the edge, the tree follows the bar.
    GetWindowRect(separator, &bar);
    drag(bar.left, bar.left + 3);
    EXPECT_FALSE(window.treeShown()) << "a bar barely moved keeps the tree hidden";
    drag(bar.left, shownAt);
    EXPECT_TRUE(window.treeShown());
    GetWindowRect(separator, &bar);
    EXPECT_NEAR(bar.left, shownAt, 3);
}

// A control's place in its parent's client area.
std::array<LONG, 4> PlaceOf(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right, rect.bottom};
}
BOOL CALLBACK CollectPlace(HWND child, LPARAM places) {
    reinterpret_cast<std::vector<std::array<LONG, 4>>*>(places)->push_back(PlaceOf(child));
    return TRUE;
}
// Every control's place, in creation order.
std::vector<std::array<LONG, 4>> PlacesOf(HWND window) {
    std::vector<std::array<LONG, 4>> places;
    EnumChildWindows(window, CollectPlace, reinterpret_cast<LPARAM>(&places));
    return places;
}

// A hidden window (a start, or asleep) places only its note box at once, since a text put into
// it wraps at its width; the other controls follow once, as the window shows. Shown, it must
// look exactly as a window that was laid out while visible.
TEST(MainWindowLayout, HiddenItPlacesOnlyTheNoteAndShowingPlacesTheRest) {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&init);
    TextCatalogue texts;
    texts.SetLanguage(lang::kEnglish);
    CountingController controller;
    MainWindow visible{GetModuleHandleW(nullptr), texts, controller};
    MainWindow hidden{GetModuleHandleW(nullptr), texts, controller};
    ASSERT_TRUE(visible.Create());
    ASSERT_TRUE(hidden.Create());
    ShowWindow(visible.handle(), SW_SHOWNA);
    // The same changes to both: the bar and the tree, the status line, a new size.
    for (MainWindow* window : {&visible, &hidden}) {
        window->SetLayoutMode(3);
        window->SetStatusLineShown(false);
        SetWindowPos(window->handle(), nullptr, 0, 0, 620, 380,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    test::Pump();
    const auto expected = PlacesOf(visible.handle());
    EXPECT_EQ(PlaceOf(hidden.note()), PlaceOf(visible.note()))
        << "the hidden window's note box did not follow its layout";
    EXPECT_NE(PlacesOf(hidden.handle()), expected)
        << "every control was placed while hidden: nothing was saved";

    // Shown by SetWindowPos (as a wake may do) or by ShowWindow: placed before the first paint.
    SetWindowPos(hidden.handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_EQ(PlacesOf(hidden.handle()), expected);
    ShowWindow(hidden.handle(), SW_HIDE);
    hidden.SetStatusLineShown(true);
    visible.SetStatusLineShown(true);
    ShowWindow(hidden.handle(), SW_SHOWNA);
    EXPECT_EQ(PlacesOf(hidden.handle()), PlacesOf(visible.handle()));
    // The tooltips come after the first paint.
    test::Pump();
    HWND copy = GetDlgItem(hidden.handle(), kCopyQuickTextId);
    EXPECT_EQ(ToolTipOf(hidden.handle(), copy), L"Paste");
}

}  // namespace
}  // namespace vp
