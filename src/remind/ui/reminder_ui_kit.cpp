/*
 * Shared Win32 helpers for the reminder windows: DPI scaling, the message font, child controls, a
 * modal loop and line-end conversion. Scale reads the screen's vertical DPI. CreateMessageFont
 * uses Scale only when the system metrics can't be read. RunModalLoop disables the owner and pumps
 * messages through the dialog manager. When it ends, it enables the owner again and re-posts any
 * WM_QUIT it met.
 */
#include "remind/ui/reminder_ui_kit.h"

namespace vp::ui {

Scale::Scale() {
    win::WindowDC screen(nullptr);
    if (screen.get()) dpi_ = GetDeviceCaps(screen.get(), LOGPIXELSY);
    // If the screen DC can't be had or reports no DPI, 96 gives a scale of 1.
    if (dpi_ <= 0) dpi_ = 96;
}

win::UniqueFont CreateMessageFont(bool bold) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONTW font{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        font = metrics.lfMessageFont;
    } else {
        // The negative height asks for a character height of 12 design pixels, for example 15 at
        // 120 DPI.
        font.lfHeight = -Scale()(12);
        lstrcpynW(font.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
    }
    if (bold) font.lfWeight = FW_BOLD;
    return win::UniqueFont(CreateFontIndirectW(&font));
}

HWND AddControl(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, int x,
                int y, int width, int height, int id, HFONT font, DWORD exStyle) {
    HWND control = CreateWindowExW(
        exStyle, className, text.c_str(), WS_CHILD | style, x, y, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (control && font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void RunModalLoop(HWND window, HWND owner, const bool& done) {
    // Only an owner that was enabled is enabled again afterwards, so one disabled by an outer
    // modal loop stays disabled.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    MSG message;
    bool quit = false;
    int quitCode = 0;
    while (!done && IsWindow(window)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            // WM_QUIT's exit code is kept and posted again after the owner is enabled, so the main
            // loop still ends.
            quitCode = static_cast<int>(message.wParam);
            break;
        }
        // GetMessageW returns -1 on error, and the loop stops.
        if (got < 0) break;
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (quit) PostQuitMessage(quitCode);
}

std::wstring WithCrLf(const std::wstring& text) {
    std::wstring result;
    // The reserve allows for roughly one added CR per 16 characters.
    result.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a lone LF gets a CR, and an existing CR LF is kept, so "a\r\nb\nc" becomes
        // "a\r\nb\r\nc".
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) result += L'\r';
        result += text[i];
    }
    return result;
}

}  // namespace vp::ui
