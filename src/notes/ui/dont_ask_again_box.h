// FrmMsgBoxn: the program's message box with a tick against showing it again
// (AskDontShowAgain). The prompt label grows with its text; the buttons are "&Yes" and "&No",
// or one "OK".
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "ui/dialog.h"

namespace vp {

class NoteTexts;
class SettingsStore;

struct DontShowAgainRequest {
    std::wstring text;
    int buttons = 2;         // 1: OK only; 2: Yes and No
    int disabledByTick = 0;  // the button (1 or 2) that the tick disables; 0 none
};

class DontAskAgainBox : public ui::Dialog {
  public:
    enum : WORD { IDC_Label1 = 101, IDC_DontShowAgain /* Check1 */, IDC_CmdK1, IDC_CmdK2 };

    explicit DontAskAgainBox(const NoteTexts& texts) : texts_(texts) {}

    // Shows the box modal. True when CmdK(1) was pressed.
    bool Run(HWND owner, DontShowAgainRequest request);
    // Whether the box was ticked when the window closed.
    bool ticked() const { return ticked_; }
    // Whether such a box of this process is open now (the volume keys rest meanwhile).
    static bool AnyOpen() { return openBoxes_ > 0; }

  private:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    void LayOut();
    void ApplyTick();

    const NoteTexts& texts_;
    DontShowAgainRequest request_;
    bool ticked_ = false;
    static inline int openBoxes_ = 0;  // boxes run on the GUI thread only
};

// The whole of AskDontShowAgain: takes the owner out of always-on-top while the box is open,
// and writes "1" to valueName (main settings key) when the box was ticked. Callers test the
// value first and do not call this when it is "1".
bool AskDontShowAgain(HWND owner, const NoteTexts& texts, SettingsStore& store,
                      const DontShowAgainRequest& request, std::wstring_view valueName);

}  // namespace vp
