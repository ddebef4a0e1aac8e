// The dialog `FrmInsert`: the user drags the crosshair onto any window on the screen; the text
// of the control under it is read (tools/ui/screen_text_reader.h), shown for review and
// appended to the note. The advanced view shows the target's handle, class and process, lets
// the user enable, show or set the text of the target, and reads through the accessibility
// interface instead.
//
// Controls: `Label1`, `PicFind` the crosshair, `Text1` the text, `CmdIns`, `CmdAbbr`,
// `CmdAdvanced`; advanced: `txtHwnd`, `txtClass`, `txtProcess`, `chkEnabled`, `chkVisible`,
// `chkUseAcc`, `CmdSet`.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "core/text_catalogue.h"
#include "tools/ui/screen_text_reader.h"
#include "ui/kit.h"

namespace vp::tools {

namespace insert_ids {
enum : int {
    kLabel1 = 100,
    kPicFind,
    kText1,
    kCmdIns,
    kCmdAdvanced,
    kTxtHwnd,
    kTxtClass,
    kTxtProcess,
    kChkEnabled,
    kChkVisible,
    kChkUseAcc,
    kCmdSet,
};
}

struct TextFromScreenHost {
    std::function<void(const std::wstring& text)> insert;  // appended to the main note
    std::function<void(const std::wstring& text)> status;  // the main window's status line
    std::function<void()> hideMainWindow;                  // while the crosshair is dragged
    std::function<void()> restoreMainWindow;               // afterwards, unless asleep
};

class TextFromScreenDialog : public ui::Dialog {
  public:
    TextFromScreenDialog(const TextCatalogue& texts, TextFromScreenHost host);
    ~TextFromScreenDialog() override;
    void Run(HWND owner);

    // For tests and the drag's end: reads the target at a screen point. The reading runs on a
    // worker thread (a slow or hung target, or a browser pane's copy, must not freeze the
    // dialog); the text box shows the result when it is done. A drop while a reading is under
    // way is ignored.
    void ReadAt(POINT screen);
    bool reading() const { return reading_; }
    std::function<void(TextFromScreenDialog&)> onOpen;
    HWND Control(int id) const { return Item(id); }
    HWND target() const { return target_.window; }
    bool advanced() const { return advanced_; }

  protected:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

  private:
    std::optional<LRESULT> OnCrosshair(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    void FinishRead();
    void WaitForReader();
    void ShowAdvanced();
    void Resize();

    const TextCatalogue& texts_;
    TextFromScreenHost host_;
    ScreenTarget target_;
    ui::Subclass crosshair_;
    bool dragging_ = false;
    bool mainHidden_ = false;
    bool advanced_ = false;
    bool reading_ = false;
    std::thread reader_;
    std::atomic<bool> readerDone_{false};
    ScreenRead finished_;  // written by the reader, read after it was joined
};

}  // namespace vp::tools
