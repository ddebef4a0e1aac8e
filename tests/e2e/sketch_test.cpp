// Sketch mode from the running vellumpad.exe with the real mouse: with Draw chosen, a drag on the
// bare note area beside the note box draws there at once and a click draws a dot, while the
// window stays where it is, and the pointer there is the pen's; with Write chosen the same drag
// moves the window as before.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ui/main_window_ids.h"
#include "notes/ui/sketch_mode.h"
#include "support/e2e_support.h"
#include "support/system_input.h"

namespace {

using namespace vp::e2e;
using vp::test::SendMouseMove;

// Lets the program take the input that was sent.
void Settle(DWORD milliseconds = 150) { Sleep(milliseconds); }

void ClickAt(POINT screen) {
    SendMouseMove(screen.x, screen.y);
    Settle(80);
    vp::test::SendLeftButton(true);
    Settle(60);
    vp::test::SendLeftButton(false);
    Settle();
}

POINT CentreOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

COLORREF ScreenPixel(POINT screen) {
    HDC dc = GetDC(nullptr);
    const COLORREF colour = GetPixel(dc, screen.x, screen.y);
    ReleaseDC(nullptr, dc);
    return colour;
}

// With VP_HOLD_MS set the window stays that long, for a screenshot from outside.
void Hold() {
    if (const char* hold = std::getenv("VP_HOLD_MS")) Sleep(static_cast<DWORD>(std::atoi(hold)));
}

class SketchEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        EndRunningProgramAndClearStore();
        ASSERT_FALSE(ProgramRunning()) << "an earlier instance is still running";
        WriteInstalledStart(FreshTempFolder(L"vp-e2e-sketch"));
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }
};

// The first point below the middle of the note box where the main window itself is under the
// mouse: the bare note area between the note box and the status line.
POINT BareNoteAreaBelowTheNote(HWND main) {
    RECT client{};
    GetClientRect(main, &client);
    POINT point{client.right * 2 / 3, client.bottom / 2};
    ClientToScreen(main, &point);
    RECT frame{};
    GetWindowRect(main, &frame);
    for (; point.y < frame.bottom; ++point.y)
        if (WindowFromPoint(point) == main) return point;
    return {-1, -1};
}

// The pointer shown once the mouse rests at a screen point.
HCURSOR PointerAt(POINT screen) {
    SendMouseMove(screen.x, screen.y);
    Settle(200);
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

void Drag(POINT from, POINT to) {
    SendMouseMove(from.x, from.y);
    Settle(80);
    vp::test::SendLeftButton(true);
    Settle(80);
    for (int step = 1; step <= 4; ++step) {
        SendMouseMove(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
        Settle(60);
    }
    vp::test::SendLeftButton(false);
    Settle();
}

TEST_F(SketchEndToEnd, DrawingOnTheBareNoteAreaAndTheWindowDragOutsideDrawMode) {
    Program program;
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (main = program.MainWindow()) && IsWindowVisible(main); }));
    HWND bar = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        bar = FindWindowExW(main, nullptr, vp::SketchMode::kClassName, nullptr);
        return bar && IsWindowVisible(bar);
    }));
    Settle(500);
    const POINT start = BareNoteAreaBelowTheNote(main);
    ASSERT_GE(start.y, 0) << "no bare note area below the note box";
    const COLORREF background = ScreenPixel(start);
    ASSERT_NE(background, RGB(0, 0, 0));
    RECT before{};
    GetWindowRect(main, &before);

    // Draw: a drag along the bare area draws a black line there at once, a click a dot; the
    // window stays where it is.
    ClickAt(CentreOf(GetDlgItem(bar, vp::sketch_ids::kDraw)));
    // The pen's pointer over the bare area, as over the note box.
    HWND note = GetDlgItem(main, vp::main_window::kIdText1);
    ASSERT_NE(note, nullptr);
    const HCURSOR pen = PointerAt(CentreOf(note));
    EXPECT_NE(pen, nullptr);
    EXPECT_EQ(PointerAt(start), pen) << "the bare note area keeps the arrow in Draw mode";
    const POINT end{start.x - 60, start.y};
    Drag(start, end);
    const POINT dot{start.x - 90, start.y};
    ClickAt(dot);
    RECT after{};
    GetWindowRect(main, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    for (const POINT point : {start, POINT{start.x - 30, start.y}, end, dot})
        EXPECT_EQ(ScreenPixel(point), RGB(0, 0, 0)) << "at " << point.x << "," << point.y;
    EXPECT_EQ(ScreenPixel({start.x - 75, start.y}), background) << "between the line and the dot";
    Hold();

    // These lines are not kept: a repaint of the window takes them away.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    EXPECT_TRUE(WaitFor([&] { return ScreenPixel({start.x - 30, start.y}) == background; }, 5000));

    // Write: the same drag moves the window, as a press on the background always did.
    ClickAt(CentreOf(GetDlgItem(bar, vp::sketch_ids::kWrite)));
    EXPECT_NE(PointerAt(start), pen) << "the pen's pointer stayed after Write";
    Drag(start, {start.x + 40, start.y + 30});
    EXPECT_TRUE(WaitFor(
        [&] {
            GetWindowRect(main, &after);
            return after.left == before.left + 40 && after.top == before.top + 30;
        },
        5000))
        << "the window moved to " << after.left << "," << after.top << " from " << before.left
        << "," << before.top;
    EXPECT_EQ(ScreenPixel({start.x + 40 - 30, start.y + 30}), background);
}

}  // namespace
