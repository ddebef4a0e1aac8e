/*
 * Implements the sleep controller's system and main-window interfaces with Win32 calls. Positions
 * cross the interface in twips and are converted to pixels at the system DPI on every call, in
 * both directions. Win32SleepSystem holds the window that receives the hotkey (id 1) and the owner
 * of message boxes, so SetHotkeyWindow has to come before RegisterHotkey. Win32SleepHost acts on a
 * main window and its note edit control, and each note method does nothing or returns an empty
 * value while no note control is attached.
 */
#include "window/ui/sleep_win32.h"

#include <psapi.h>

#include "platform/handles.h"
#include "ui/dpi.h"
#include "ui/modal.h"

namespace vp::win {

int ScreenDpi() { return ui::SystemDpi(); }

int PixelsToTwips(int pixels) { return ui::Dpi::System().PixelsToTwips(pixels); }
int TwipsToPixels(int twips) { return ui::Dpi::System().TwipsToPixels(twips); }

// Each value is converted on its own; right and bottom are rebuilt from the converted corner plus
// the converted size.
RECT TwipRectToPixels(const TwipRect& rect) {
    int left = TwipsToPixels(rect.left), top = TwipsToPixels(rect.top);
    return {left, top, left + TwipsToPixels(rect.width), top + TwipsToPixels(rect.height)};
}

// Sizes are taken in pixels first and then converted: at 96 DPI, a rect 100 pixels wide becomes
// 1500 twips wide.
TwipRect PixelRectToTwips(const RECT& rect) {
    return {PixelsToTwips(rect.left), PixelsToTwips(rect.top),
            PixelsToTwips(rect.right - rect.left), PixelsToTwips(rect.bottom - rect.top)};
}

void ForceForeground(HWND window, bool ownWindow) {
    HWND foreground = GetForegroundWindow();
    if (!window || window == foreground) return;
    if (!ownWindow && !IsWindowVisible(window)) return;
    DWORD windowThread = GetWindowThreadProcessId(window, nullptr);
    DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    // When the target's thread already owns the foreground, or nothing is in front, a plain
    // SetForegroundWindow is used.
    if (windowThread == foregroundThread || foregroundThread == 0) {
        SetForegroundWindow(window);
        return;
    }
    // Otherwise the two threads' input is joined around the call so the foreground can pass across
    // threads; the join is undone only if it succeeded.
    bool attached = AttachThreadInput(foregroundThread, windowThread, TRUE) != FALSE;
    SetForegroundWindow(window);
    BringWindowToTop(window);
    if (attached) AttachThreadInput(foregroundThread, windowThread, FALSE);
}

void PumpPendingMessages() {
    MSG msg;
    // With a null window, every message queued for this thread is dispatched until the queue is
    // empty.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Stopping here leaves any messages behind the quit in the queue.
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// ---- system ----------------------------------------------------------------------------------

WindowId Win32SleepSystem::Foreground() { return ToId(GetForegroundWindow()); }

void Win32SleepSystem::ForceForeground(WindowId window, bool ownWindow) {
    win::ForceForeground(ToHwnd(window), ownWindow);
}

void Win32SleepSystem::ClickAtCursor() {
    // Neither event carries MOUSEEVENTF_MOVE, so the zero coordinates are ignored and the press
    // and release land where the cursor already is.
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

bool KeyDown(int virtualKey) {
    // The keyboard's own state: while the program sleeps another program has the keyboard, so
    // the program's queue never sees the key and GetKeyState would not know it is held.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

bool Win32SleepSystem::ShiftHeld() { return KeyDown(VK_SHIFT); }

bool Win32SleepSystem::ModifierHeld() {
    return KeyDown(VK_SHIFT) || KeyDown(VK_CONTROL) || KeyDown(VK_MENU);
}

WindowId Win32SleepSystem::WindowUnderCursor() {
    POINT cursor{};
    // 0 stands for no window when the cursor position cannot be read.
    if (!GetCursorPos(&cursor)) return 0;
    return ToId(WindowFromPoint(cursor));
}

ScreenMetrics Win32SleepSystem::Screen() {
    ScreenMetrics screen;
    screen.monitorCount = GetSystemMetrics(SM_CMONITORS);
    // Primary and virtual-screen sizes are reported in twips, at the same system DPI as every
    // other conversion here.
    screen.primaryWidth = PixelsToTwips(GetSystemMetrics(SM_CXSCREEN));
    screen.primaryHeight = PixelsToTwips(GetSystemMetrics(SM_CYSCREEN));
    screen.virtualWidth = PixelsToTwips(GetSystemMetrics(SM_CXVIRTUALSCREEN));
    screen.virtualHeight = PixelsToTwips(GetSystemMetrics(SM_CYVIRTUALSCREEN));
    return screen;
}

bool Win32SleepSystem::OnAnyMonitor(const TwipRect& rect) {
    RECT pixels = TwipRectToPixels(rect);
    // MONITOR_DEFAULTTONULL makes a rect that touches no monitor give null, so any overlap with a
    // monitor counts.
    return MonitorFromRect(&pixels, MONITOR_DEFAULTTONULL) != nullptr;
}

void Win32SleepSystem::TrimWorkingSet() {
    // Passing -1 for both sizes asks the system to remove as many pages as it can from the working
    // set.
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

bool Win32SleepSystem::RegisterHotkey(int key, unsigned modifiers) {
    // The earlier registration is dropped first, so at most one hotkey with id 1 is registered on
    // this window.
    UnregisterHotkey();
    registered_ = RegisterHotKey(hotkeyWindow_, 1, modifiers, static_cast<UINT>(key)) != FALSE;
    return registered_;
}

void Win32SleepSystem::UnregisterHotkey() {
    UnregisterHotKey(hotkeyWindow_, 1);
    registered_ = false;
}

void Win32SleepSystem::ShowMessage(const std::wstring& text) {
    if (messageSink) {
        messageSink(text);
        return;
    }
    // MB_SYSTEMMODAL and MB_SETFOREGROUND keep the box in front even while another program is
    // active.
    MessageBoxW(messageOwner_, text.c_str(), L"Vellumpad",
                MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND);
}

// Blocks the calling thread; no messages are handled during the wait.
void Win32SleepSystem::Wait(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

// ---- main window ---------------------------------------------------------------------------

bool Win32SleepHost::IsShown() { return window_ && IsWindowVisible(window_); }

bool Win32SleepHost::IsMinimizedOrMaximized() { return IsIconic(window_) || IsZoomed(window_); }

void Win32SleepHost::RestoreNormal() { ShowWindow(window_, SW_RESTORE); }

TwipRect Win32SleepHost::Rect() {
    RECT rect{};
    GetWindowRect(window_, &rect);
    return PixelRectToTwips(rect);
}

void Win32SleepHost::SetRect(const TwipRect& rect) {
    RECT pixels = TwipRectToPixels(rect);
    SetWindowPos(window_, nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
                 pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32SleepHost::InnerWidth() {
    RECT client{};
    GetClientRect(window_, &client);
    return PixelsToTwips(client.right - client.left);
}

void Win32SleepHost::Show() {
    ShowWindow(window_, SW_SHOW);
    BringWindowToTop(window_);
}

void Win32SleepHost::Hide() { ShowWindow(window_, SW_HIDE); }

bool Win32SleepHost::AnimateSystem(bool show) {
    DWORD flags = show ? (AW_ACTIVATE | AW_HOR_POSITIVE) : (AW_HIDE | AW_HOR_NEGATIVE);
    if (AnimateWindow(window_, 200, flags)) return true;
    // Some systems refuse the animation for this window: the window still has to change.
    ShowWindow(window_, show ? SW_SHOW : SW_HIDE);
    // After the ShowWindow fallback, only ERROR_CALL_NOT_IMPLEMENTED counts as failure; any other
    // error still returns true.
    return GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
}

void Win32SleepHost::Repaint() {
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32SleepHost::AnimationFrame() {
    // Each step is drawn before the next; moving a window already takes a frame's time.
    UpdateWindow(window_);
    PumpPendingMessages();
}

std::wstring Win32SleepHost::NoteText() {
    if (!note_) return {};
    int length = GetWindowTextLengthW(note_);
    // The buffer has room for the terminator, and the string is cut back to the count actually
    // copied, which is 0 when reading fails.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(note_, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

void Win32SleepHost::SetNoteText(const std::wstring& text) {
    if (!note_) return;
    LRESULT modified = SendMessageW(note_, EM_GETMODIFY, 0, 0);
    SetWindowTextW(note_, text.c_str());
    // SetWindowTextW resets the control's modified flag, so the earlier flag is put back.
    SendMessageW(note_, EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}

NoteSelection Win32SleepHost::Selection() {
    if (!note_) return {};
    DWORD start = 0, end = 0;
    SendMessageW(note_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // EM_GETSEL gives start and end, stored here as start and length: 4 and 9 give {4, 5}.
    return {static_cast<int>(start), static_cast<int>(end - start)};
}

void Win32SleepHost::SetSelection(NoteSelection selection) {
    if (!note_) return;
    // End is rebuilt as start plus length; EM_SCROLLCARET then brings the caret into view.
    SendMessageW(note_, EM_SETSEL, static_cast<WPARAM>(selection.start),
                 static_cast<LPARAM>(selection.start + selection.length));
    SendMessageW(note_, EM_SCROLLCARET, 0, 0);
}

void Win32SleepHost::FocusNote() {
    if (note_ && IsWindowVisible(note_)) SetFocus(note_);
}

void Win32SleepHost::SetTopmost(bool topmost) { ui::SetTopmost(window_, topmost); }

void Win32SleepHost::SetTaskbarButton(bool shown) {
    // The shell only notices the style change while the window is hidden.
    bool visible = IsWindowVisible(window_) != FALSE;
    if (visible) ShowWindow(window_, SW_HIDE);
    LONG_PTR style = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    style = shown ? (style | WS_EX_APPWINDOW) : (style & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW));
    SetWindowLongPtrW(window_, GWL_EXSTYLE, style);
    // SW_SHOWNA shows the window again without activating it.
    if (visible) ShowWindow(window_, SW_SHOWNA);
}

bool Win32SleepHost::SetTransparency(int alpha) {
    LONG_PTR style = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    // Full opacity removes the layered style altogether; any lower alpha sets the style first,
    // since SetLayeredWindowAttributes needs it.
    if (alpha >= 255) {
        SetWindowLongPtrW(window_, GWL_EXSTYLE, style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        return true;
    }
    SetWindowLongPtrW(window_, GWL_EXSTYLE, style | WS_EX_LAYERED);
    return SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(alpha), LWA_ALPHA) != FALSE;
}

void Win32SleepHost::PumpEvents() { PumpPendingMessages(); }

}  // namespace vp::win
