// The window of the toolbar text control (user control VPQtuicktxt) and its children:
//   Text1    the entry box            (IDC_Text1)
//   cmdVP    the wake button "VP"     (IDC_cmdVP), with its tool tip
//   lblError the status text          (IDC_lblError), shown instead of box and button
//   txtComm  the hidden command box   (IDC_txtComm) the main program writes its commands into
// It shows what QuickTextSession decides and hands the session its events.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "main_program_link.h"
#include "platform/registry_store.h"
#include "quick_text_window_ids.h"
#include "quicktext/quick_text_session.h"
#include "ui/kit.h"

namespace vp::quicktext {

class QuickTextWindow : public ui::Window, public QuickTextView {
  public:
    QuickTextWindow() = default;
    ~QuickTextWindow() override;

    // Creates the window as a child of parent at position (pixels) and starts the session.
    bool Create(HWND parent, const RECT& position);
    // Ends the session (hQuicktextQQ withdrawn, "VPbye" sent) and destroys the window.
    void Close();
    void Move(const RECT& position);
    // Draws what the control shows into a foreign DC (a container's print or preview).
    void DrawInto(HDC dc, const RECT& bounds) const;

    // QuickTextView
    void ShowStatus(const std::wstring& text) override;
    void ShowBox() override;
    void SetBoxText(const std::wstring& text) override;
    void ApplyLook(const QuickTextLook& look) override;
    void SetWakeTip(const std::wstring& text) override;

  protected:
    bool OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT kind, int width, int height) override;
    bool OnEraseBackground(HDC dc) override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMouse(UINT message, POINT client, WPARAM keys) override;
    std::optional<LRESULT> OnControlColour(UINT message, HDC dc, HWND control) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    std::optional<LRESULT> OnBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    void EndSession();
    void ForwardMouseMove();
    void MakeFont();
    COLORREF ControlBackground() const;

    HWND text1_ = nullptr, cmdVP_ = nullptr, lblError_ = nullptr, txtComm_ = nullptr;
    HWND tip_ = nullptr;
    HWND parent_ = nullptr;  // cached at the first mouse move
    ui::Dpi dpi_;
    QuickTextLayout layout_ = DesignLayout();
    QuickTextLook look_;
    std::wstring status_;
    std::wstring tipText_;
    win::UniqueFont font_;
    ui::SolidColour controlColour_, boxColour_;
    ui::Subclass boxSubclass_;

    RegistryStore store_;
    WinMainProgramLink link_;
    InstanceClaim claim_;
    std::unique_ptr<QuickTextSession> session_;
};

}  // namespace vp::quicktext
