// Shared by the tool window tests: a fixture with a note box, message boxes of the thread read
// and answered from a timer, and the user's clicks and keys.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/text_catalogue.h"
#include "support/window_pump.h"
#include "tools/ui/calculations_window.h"
#include "tools/ui/converter_window.h"
#include "tools/calculations.h"
#include "tools/encodings.h"
#include "tools/unit_converter.h"

namespace vp::tools::test {

inline void Pump(int milliseconds) {
    const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (GetTickCount() < until);
}

inline std::wstring Text(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Message boxes of this thread are read and answered from a thread timer, which the box's own
// loop runs.
inline std::wstring g_boxText;
inline int g_boxes = 0;
// A named CALLBACK function, not a lambda: a lambda converts only to the default calling
// convention, which is not the 32-bit build's stdcall.
inline BOOL CALLBACK AnswerOneBox(HWND window, LPARAM) {
    wchar_t cls[32] = {};
    GetClassNameW(window, cls, 32);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    g_boxText = Text(GetDlgItem(window, 0xFFFF));
    ++g_boxes;
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}
inline void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &AnswerOneBox, 0);
}

class ToolWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        texts_.SetLanguage(lang::kEnglish);
        note_ = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE, 0, 0, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
        context_.decimalSeparator = L",";
        context_.note = [this] { return note_; };
        context_.exiting = [] { return false; };
        g_boxText.clear();
        g_boxes = 0;
        timer_ = SetTimer(nullptr, 0, 50, &AnswerBox);
    }
    void TearDown() override {
        KillTimer(nullptr, timer_);
        DestroyWindow(note_);
    }
    static void Select(HWND window, int comboId, int index) {
        HWND combo = GetDlgItem(window, comboId);
        SendMessageW(combo, CB_SETCURSEL, index, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    static void Click(HWND window, int id) { SendDlgItemMessageW(window, id, BM_CLICK, 0, 0); }
    static void Type(HWND edit, const std::wstring& keys) {
        for (wchar_t ch : keys) SendMessageW(edit, WM_CHAR, ch, 0);
    }
    // With VP_SHOW_SECONDS set the window stays on screen that long, for a screenshot.
    static void Hold() { vp::test::HoldForScreenshot(); }

    TextCatalogue texts_;
    ToolContext context_{texts_, L".", true, nullptr, {}, {}};
    HWND note_ = nullptr;
    UINT_PTR timer_ = 0;
};

}  // namespace vp::tools::test
