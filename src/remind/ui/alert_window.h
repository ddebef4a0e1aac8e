// The alert window `Alert`: a small always-on-top window without a caption that shows a
// reminder text and lets the user silence the task for today, edit, delete or run it; in
// countdown mode it counts 60 seconds down before a shutdown, restart or log-off.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "core/text_catalogue.h"
#include "platform/handles.h"
#include "remind/scheduler.h"
#include "ui/drawing.h"
#include "ui/window.h"

namespace vp {

struct AlertColours {
    COLORREF window = 12632256;  // farbe0: window and buttons
    COLORREF back = 8421376;     // farbe1: text box, label and check box background
    COLORREF text = 16777215;    // farbe2: their text
};

struct AlertOptions {
    std::wstring text;
    bool offerDontShow = false;        // chkDontshow
    bool showExecuteNow = false;       // CmdVerpnunausf
    std::optional<int> countdownMode;  // 0..2: countdown before that power action
};

class AlertWindow : public ui::Window {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.Alert";
    // Control ids, also for tests and for programs that drive the window from outside.
    enum ControlId : int {
        kIdOk = IDOK,    // Command1
        kIdTitle = 100,  // Label1
        kIdText,         // derText
        kIdDontShow,     // chkDontshow
        kIdExecuteNow,   // CmdVerpnunausf
        kIdEdit,         // Command3
        kIdDelete,       // Command2
    };
    static constexpr UINT_PTR kTopTimer = 1, kCountdownTimer = 2;

    AlertWindow(const TextCatalogue& texts, AlertColours colours);
    ~AlertWindow() override;

    // Called when the alert closes with OK: the wake strip takes the topmost place back.
    std::function<void()> onOkClosed;

    // Shows the window modally over `owner` (may be null); returns an alert_result value.
    int ShowModal(HWND owner, const AlertOptions& options);
    // Closes the alert as its OK button does (the window going to sleep answers it so).
    void Confirm();

  protected:
    bool OnCommand(int id, int code, HWND control) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnEraseBackground(HDC dc) override;
    std::optional<LRESULT> OnControlColour(UINT message, HDC dc, HWND control) override;
    bool OnClose() override;
    void OnDestroy() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    bool Create(HWND owner);
    void SetText(const std::wstring& text);
    void Close(int result);

    const TextCatalogue& texts_;
    AlertColours colours_;
    AlertOptions options_;
    ui::Dpi dpi_;
    win::UniqueFont font_, titleFont_;
    ui::SolidColour window_, back_;
    int result_ = alert_result::kNone;
    int secondsLeft_ = 0;
    std::wstring text_;
    bool done_ = false;
};

}  // namespace vp
