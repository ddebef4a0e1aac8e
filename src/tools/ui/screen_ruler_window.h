// The screen ruler `FrmScrDist`: the user drags the pencil to a start point, presses Ctrl
// there and at each further corner, and releases the button at the end. The path is drawn as
// a rubber band on a transparent overlay over the whole screen (the screen itself is never
// drawn on, so it is unchanged afterwards); the length shows in pixels and centimetres at the
// DPI of the monitor the path ends on.
//
// Controls: `Label1` the instruction, `Command2` the pencil (painted by the window),
// `Label2(0)` "Distance:", `Text1(0)` pixels with `Label2(1)`, `Text1(1)` with "cm".
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "core/text_catalogue.h"
#include "platform/handles.h"
#include "tools/screen_ruler.h"
#include "ui/kit.h"

namespace vp::tools {

namespace ruler_ids {
enum : int {
    kLabel1 = 100,
    kDistance,
    kPixels,
    kPixelsUnit,
    kCentimetres,
    kCmUnit,
    kTilde1,
    kTilde2
};
}

struct ScreenRulerHost {
    std::function<void()> hideMainWindow;     // when a measurement starts
    std::function<void()> restoreMainWindow;  // at its end and at close, unless asleep
    std::wstring decimalSeparator = L".";
};

class ScreenRulerWindow : public ui::Window {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.FrmScrDist";

    ScreenRulerWindow(const TextCatalogue& texts, ScreenRulerHost host);
    ~ScreenRulerWindow() override;

    bool Open();
    bool IsOpen() const { return hwnd() != nullptr; }
    HWND Control(int id) const { return GetDlgItem(hwnd(), id); }
    // The pencil's rectangle in screen pixels (tests drag from it).
    RECT PencilOnScreen() const;
    bool measuring() const { return measuring_; }
    HWND overlay() const;

  protected:
    bool OnCreate() override;
    void OnDestroy() override;
    bool OnPaint() override;
    bool OnMouse(UINT message, POINT client, WPARAM keys) override;
    bool OnKey(UINT message, WPARAM key, LPARAM flags) override;
    bool OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    class Overlay;
    RECT PencilRect() const;
    void Begin();
    void Corner();
    void Finish();
    POINT CursorOnScreen() const;

    const TextCatalogue& texts_;
    ScreenRulerHost host_;
    win::UniqueFont font_;
    std::unique_ptr<Overlay> overlay_;
    RulerPath path_;
    bool measuring_ = false;  // the button is held on a drag from the pencil
    bool drawing_ = false;    // a first Ctrl fixed the start
};

}  // namespace vp::tools
