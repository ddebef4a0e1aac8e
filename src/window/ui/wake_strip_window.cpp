/*
 * Runs the wake strip as a topmost, non-activating tool window that fills itself with one colour
 * and turns its window messages into calls on the WakeStripEvents callbacks. Mouse movement, the
 * hotkey, drops, timers and menu commands reach their callbacks through Call, which skips empty
 * ones, so any subset may be filled. Create makes the window hidden and StartTimers adds the
 * periodic timers. Show restarts the one-shot topmost timer, while Hide and OnDestroy kill the
 * delay timer.
 */
#include "window/ui/wake_strip_window.h"

#include <shellapi.h>

#include <algorithm>

#include "ui/modal.h"
#include "window/ui/sleep_win32.h"
#include "texts/text_ids.h"

namespace vp::win {

namespace {
// The five fixed entries count up from 100; own programs take ids 200 to 209.
enum MenuId : int {
    kPopWake = 100,
    kPopTask,
    kConvCalculations,
    kConvUnits,
    kBeend,
    kEigeneFirst = 200,  // own programs 0 to 9
};

// Calls only a filled std::function, since calling an empty one throws.
template <typename F, typename... Args>
void Call(const F& function, Args&&... args) {
    if (function) function(std::forward<Args>(args)...);
}
}  // namespace

WakeStripWindow::WakeStripWindow(TextLookup text, WakeStripEvents events)
    : text_(std::move(text)), events_(std::move(events)) {}

WakeStripWindow::~WakeStripWindow() { Destroy(); }

bool WakeStripWindow::Create(HINSTANCE) {
    // Design size 510 x 105 twips; 110 wide until a length is known.
    ui::WindowSpec spec;
    // WS_EX_TOOLWINDOW keeps the strip off the taskbar and out of Alt+Tab; WS_EX_ACCEPTFILES lets
    // files be dropped on it.
    spec.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_ACCEPTFILES;
    spec.style = WS_POPUP;
    spec.title = L"Vellumpad";
    spec.x = spec.y = 0;
    spec.width = TwipsToPixels(110);
    spec.height = TwipsToPixels(105);
    return ui::Window::Create({kClassName}, spec);
}

void WakeStripWindow::StartTimers() {
    // Intervals: the topmost refresh every 60 s, the one-shot topmost repair after 30 s, the
    // reminder check every 20 s.
    SetTimer(hwnd(), kTopTimer, 60000, nullptr);
    SetTimer(hwnd(), kOnTopOnceTimer, 30000, nullptr);
    SetTimer(hwnd(), kReminderTimer, 20000, nullptr);
}

void WakeStripWindow::OnDestroy() {
    // The delay timer is killed as well, since StartDelayTimer may have set it.
    for (UINT_PTR id : {kTopTimer, kOnTopOnceTimer, kReminderTimer, kDelayTimer}) {
        KillTimer(hwnd(), id);
    }
}

bool WakeStripWindow::OnMouse(UINT message, POINT, WPARAM) {
    switch (message) {
        // A button release, left or right, opens the menu; other mouse messages are left unhandled
        // (false).
        case WM_MOUSEMOVE:
            Call(events_.mouseMove);
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            ShowMenu();
            return true;
        default:
            return false;
    }
}

std::optional<LRESULT> WakeStripWindow::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_HOTKEY:
            // Only id 1, the id Win32SleepSystem registers, is forwarded; other hotkey ids are
            // consumed without effect.
            if (wParam == 1) Call(events_.hotkey);
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;  // touching the strip must not steal the focus
        default:
            return std::nullopt;
    }
}

bool WakeStripWindow::OnTimer(UINT_PTR id) {
    switch (id) {
        case kTopTimer:
            // Only a visible strip is raised again; a hidden one waits until Show.
            if (IsWindowVisible(hwnd())) SetTopmost(true);
            break;
        case kOnTopOnceTimer:
            // With no mainHidden callback the repair runs at once; otherwise the timer keeps
            // firing until the main window is hidden, then stops itself.
            if (!events_.mainHidden || events_.mainHidden()) {
                SetTopmost(true);
                KillTimer(hwnd(), kOnTopOnceTimer);
            }
            break;
        case kReminderTimer:
            Call(events_.reminderCheck);
            break;
        case kDelayTimer:
            // Killed first, so each StartDelayTimer call yields one delayTimer call rather than a
            // repeating one.
            KillTimer(hwnd(), kDelayTimer);
            Call(events_.delayTimer);
            break;
        default:
            return false;
    }
    return true;
}

bool WakeStripWindow::OnPaint() {
    PaintDC paint(hwnd());
    if (paint.get()) {
        RECT client;
        GetClientRect(hwnd(), &client);
        FillRect(paint.get(), &client, colour_.brush());
    }
    return true;
}

void WakeStripWindow::OnDropFiles(HDROP drop) {
    std::vector<std::wstring> files;
    // 0xFFFFFFFF asks for the number of files; a null buffer then asks for one path's length
    // without its terminator.
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        files.push_back(std::move(path));
    }
    // DragFinish releases the drop handle, so it comes after every query.
    DragFinish(drop);
    bool shift = KeyDown(VK_SHIFT);  // the drag came from another program
    Call(events_.dropFiles, files);
    // The files are handed over before the wake.
    Call(events_.dropped, shift);
}

void WakeStripWindow::ShowMenu() {
    if (events_.waking && events_.waking()) return;
    UniqueMenu menu(CreatePopupMenu());
    if (!menu) return;
    // An entry whose tool is not there is shown disabled.
    auto add = [&](int id, int textId, std::wstring_view german, bool enabled) {
        // Each caption comes from text_ by id; without text_ the given fallback text is used.
        std::wstring caption = text_ ? text_(textId, german) : std::wstring(german);
        AppendMenuW(menu.get(), MF_STRING | (enabled ? 0 : MF_GRAYED), static_cast<UINT_PTR>(id),
                    caption.c_str());
    };
    add(kPopWake, kTextWakeUpSleepWakeStrip, {}, true);
    // Task manager, calculations and unit converter are greyed out while their callbacks are
    // empty.
    add(kPopTask, kTextTaskManagerSleepWakeStrip, {}, static_cast<bool>(events_.taskManager));
    add(kConvCalculations, kTextCalculations, {}, static_cast<bool>(events_.calculations));
    add(kConvUnits, kTextUnitConverter, {}, static_cast<bool>(events_.unitConverter));
    add(kBeend, kTextExitVellumpad, {}, true);
    // The own programs follow behind a separator, which stays hidden while there are none.
    std::vector<std::wstring> programs =
        events_.ownPrograms ? events_.ownPrograms() : std::vector<std::wstring>{};
    bool separator = false;
    // At most ten programs are listed. Empty captions are skipped but keep their index, so entry i
    // always sends 200 + i.
    for (size_t i = 0; i < programs.size() && i < 10; ++i) {
        if (programs[i].empty()) continue;
        if (!separator) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            separator = true;
        }
        AppendMenuW(menu.get(), MF_STRING, kEigeneFirst + i, programs[i].c_str());
    }
    // The wake entry is shown as the menu's default item.
    SetMenuDefaultItem(menu.get(), kPopWake, FALSE);
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu needs the foreground to close when the user clicks elsewhere.
    SetForegroundWindow(hwnd());
    // TrackPopupMenu blocks until the menu closes and delivers the chosen entry to this window as
    // WM_COMMAND.
    TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hwnd(), nullptr);
    // The empty message after the menu lets the next click elsewhere close it properly.
    PostMessageW(hwnd(), WM_NULL, 0, 0);
}

bool WakeStripWindow::OnCommand(int id, int, HWND) {
    switch (id) {
        case kPopWake:
            Call(events_.wake);
            break;
        case kPopTask:
            Call(events_.taskManager);
            break;
        case kConvCalculations:
            Call(events_.calculations);
            break;
        case kConvUnits:
            Call(events_.unitConverter);
            break;
        case kBeend:
            Call(events_.exit);
            break;
        default:
            // Ids outside 200..209 are left unhandled (false).
            if (id < kEigeneFirst || id >= kEigeneFirst + 10) return false;
            // The callback receives the index 0..9, not the menu id.
            Call(events_.ownProgram, id - kEigeneFirst);
            break;
    }
    return true;
}

TwipRect WakeStripWindow::Rect() {
    RECT rect{};
    GetWindowRect(hwnd(), &rect);
    return PixelRectToTwips(rect);
}

void WakeStripWindow::Place(const TwipRect& rect) {
    RECT pixels = TwipRectToPixels(rect);
    // Never thinner than a pixel, so that the mouse can always reach it.
    int width = std::max<int>(1, pixels.right - pixels.left);
    int height = std::max<int>(1, pixels.bottom - pixels.top);
    // SWP_NOZORDER keeps the strip's place in the z-order and SWP_NOACTIVATE leaves the focus
    // where it is.
    SetWindowPos(hwnd(), nullptr, pixels.left, pixels.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void WakeStripWindow::SetColour(uint32_t colour) {
    colour_.Set(colour);
    // The whole client area is invalidated so that OnPaint refills it with the new colour.
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void WakeStripWindow::SetTopmost(bool topmost) { ui::SetTopmost(hwnd(), topmost); }

void WakeStripWindow::Show() {
    // SW_SHOWNOACTIVATE shows the strip without taking the focus from the window in front.
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    // A new sleep: the one-shot topmost repair runs again.
    SetTimer(hwnd(), kOnTopOnceTimer, 30000, nullptr);
}

void WakeStripWindow::Hide() {
    // A pending wake delay is dropped, so a hidden strip gets no delayTimer call.
    KillTimer(hwnd(), kDelayTimer);
    ShowWindow(hwnd(), SW_HIDE);
}

void WakeStripWindow::StartDelayTimer(int milliseconds) {
    // At least 1 ms, so a zero or negative delay still runs through the timer.
    SetTimer(hwnd(), kDelayTimer, static_cast<UINT>(std::max(1, milliseconds)), nullptr);
}

void WakeStripWindow::StopDelayTimer() { KillTimer(hwnd(), kDelayTimer); }

}  // namespace vp::win
