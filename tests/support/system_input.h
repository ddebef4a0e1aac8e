// Real input as a user makes it, for tests that drive windows through the system: the moves and
// key presses go through the input queue like the mouse's and the keyboard's own.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace vp::test {

// An absolute mouse move to a point of the primary screen.
inline void SendMouseMove(int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

// The left button pressed or let go where the pointer is.
inline void SendLeftButton(bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
}

// One key pressed or let go: Ctrl or Shift held during a drag.
inline void SendKey(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

// The mouse moved from `from` to `to` in eight steps, as a hand moves it; pause(40) after each
// step lets the program follow (a plain Sleep, or a wait that keeps the test's own windows
// answering when one of them is the drop target).
template <typename Pause>
void MoveMouseInSteps(POINT from, POINT to, Pause pause) {
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        SendMouseMove(from.x + (to.x - from.x) * step / kSteps,
                      from.y + (to.y - from.y) * step / kSteps);
        pause(40);
    }
}

// Presses the keys in order and releases them in reverse order (Ctrl, Shift, Q: Ctrl+Shift+Q).
inline void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        inputs.push_back(down);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *--it;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace vp::test
