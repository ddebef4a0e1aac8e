// The window of the toolbar text control (user control VPQtuicktxt) and its children:
//   Text1    the entry box            (IDC_Text1)
//   cmdVP    the wake button "VP"     (IDC_cmdVP), with its tool tip
//   lblError the status text          (IDC_lblError), shown instead of box and button
//   txtComm  the hidden command box   (IDC_txtComm) the main program writes its commands into
// It shows what QuickTextSession decides and hands the session its events.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "main_program_link.h"
#include "platform/handles.h"
#include "platform/registry_store.h"
#include "quick_text_window_ids.h"
#include "quicktext/quick_text_session.h"

namespace vp::quicktext {

class QuickTextWindow : public QuickTextView {
  public:
    QuickTextWindow();
    ~QuickTextWindow() override;
    QuickTextWindow(const QuickTextWindow&) = delete;
    QuickTextWindow& operator=(const QuickTextWindow&) = delete;

    // Creates the window as a child of parent at position (pixels) and starts the session.
    bool Create(HWND parent, const RECT& position);
    // Ends the session (hQuicktextQQ withdrawn, "VPbye" sent) and destroys the window.
    void Destroy();
    HWND handle() const { return window_; }
    void Move(const RECT& position);
    // Draws what the control shows into a foreign DC (a container's print or preview).
    void DrawInto(HDC dc, const RECT& bounds) const;

    // QuickTextView
    void ShowStatus(const std::wstring& text) override;
    void ShowBox() override;
    void SetBoxText(const std::wstring& text) override;
    void ApplyLook(const QuickTextLook& look) override;
    void SetWakeTip(const std::wstring& text) override;

    // The window class; registered on first use, unregistered when the library may unload.
    static void UnregisterClass();

  private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK BoxProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    void OnSize(int width, int height);
    void OnCommand(int id, int code);
    void OnMouseMove();
    LRESULT OnControlColour(HDC dc, HWND control);
    bool OnBoxKey(UINT message, WPARAM key);

    void CreateFont();
    int Pixels(int twips) const { return MulDiv(twips, dpi_, 1440); }
    int Twips(int pixels) const { return MulDiv(pixels, 1440, dpi_); }
    std::wstring TextOf(HWND window) const;

    HWND window_ = nullptr;
    HWND text1_ = nullptr, cmdVP_ = nullptr, lblError_ = nullptr, txtComm_ = nullptr;
    HWND tip_ = nullptr;
    HWND parent_ = nullptr;  // cached at the first mouse move
    int dpi_ = 96;
    QuickTextLayout layout_ = DesignLayout();
    QuickTextLook look_;
    std::wstring status_;
    std::wstring tipText_;
    win::UniqueFont font_;
    win::UniqueBrush controlBrush_, boxBrush_;

    RegistryStore store_;
    WinMainProgramLink link_;
    InstanceClaim claim_;
    std::unique_ptr<QuickTextSession> session_;
};

}  // namespace vp::quicktext
