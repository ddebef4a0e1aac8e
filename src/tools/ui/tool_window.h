// What the tool windows (unit converter, calculations) have in common: a fixed pop-up with a
// caption and the main window's icon, sized for a client area given at 96 DPI and centred on
// the work area; while it is open the always-on-top main window steps back so the tool stays
// visible, and gets its place back when the tool closes. Tab, Enter and Escape work as in a
// dialog through PreTranslate; Escape (IDCANCEL) closes the tool.
#pragma once

#include <windows.h>

#include <memory>

#include "tools/ui/tool_context.h"
#include "ui/kit.h"

namespace vp::tools {

class ToolWindow : public ui::Window {
  public:
    struct Look {
        const wchar_t* className;
        int captionId;                  // text id of the caption
        int clientWidth, clientHeight;  // 96-DPI pixels
        int firstFocus;                 // control id that has the focus when the window opens
    };

    ToolWindow(const ToolContext& context, const Look& look) : context_(context), look_(look) {}

    // Shows the window (created on first use) and brings it to the front.
    bool Open();
    bool IsOpen() const { return hwnd() != nullptr; }
    // Tab, Enter and Escape as in a dialog; for the program's message loop.
    bool PreTranslate(MSG& message);
    HWND Control(int id) const { return GetDlgItem(hwnd(), id); }

  protected:
    // The controls, once the window exists; false makes opening fail.
    virtual bool CreateContent() = 0;
    // A key message for one of the window's controls, before the dialog keys: true when taken.
    virtual bool OnControlKey(MSG&) { return false; }
    // The window is closing; its controls still exist.
    virtual void OnClosing() {}

    bool OnCreate() final;
    void OnDestroy() final;

    const ToolContext& context_;

  private:
    Look look_;
    std::unique_ptr<ui::TopmostHandOff> handOff_;
};

}  // namespace vp::tools
