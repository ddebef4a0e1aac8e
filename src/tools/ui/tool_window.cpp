#include "tools/ui/tool_window.h"

namespace vp::tools {

bool ToolWindow::Open() {
    if (!hwnd()) {
        ui::WindowClass windowClass{look_.className};
        windowClass.background = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.icon = MainWindowIcon(context_.mainWindow, false);
        const std::wstring caption = context_.texts.GetText(look_.captionId);
        ui::WindowSpec spec{.exStyle = 0,
                            .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                            .title = caption};
        const ui::Dpi dpi = ui::Dpi::System();
        ui::CentreOnWorkArea(spec, dpi.Scale(look_.clientWidth), dpi.Scale(look_.clientHeight));
        if (!Create(windowClass, spec)) return false;
    }
    ShowWindow(hwnd(), SW_SHOWNORMAL);
    SetForegroundWindow(hwnd());
    SetFocus(Control(look_.firstFocus));
    return true;
}

bool ToolWindow::OnCreate() {
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(MainWindowIcon(context_.mainWindow, true)));
    // While a tool is open the always-on-top main window steps back so the tool stays visible.
    if (context_.mainWindow && IsWindowVisible(context_.mainWindow))
        handOff_ = std::make_unique<ui::TopmostHandOff>(context_.mainWindow);
    return CreateContent();
}

void ToolWindow::OnDestroy() {
    OnClosing();
    // The main window gets its topmost place back (while the program ends it is going away).
    handOff_.reset();
}

bool ToolWindow::PreTranslate(MSG& message) {
    if (!hwnd() || (message.hwnd != hwnd() && !IsChild(hwnd(), message.hwnd))) return false;
    if (OnControlKey(message)) return true;
    return IsDialogMessageW(hwnd(), &message) != FALSE;
}

}  // namespace vp::tools
