// The unit converter `Convertfrm`: a fixed tool window that converts one number between two
// units of a category (tools/unit_converter.h does the arithmetic). Non-modal; one at a time.
//
// Controls: `Label1` (bold), `CombKat` the category, `Label2` "From:", `Text1` the number,
// `Combo1` its unit, `doConvert`, `Label3` "to:", `Text2` the result, `Combo2` its unit,
// `LabInf` the two's complement note, `CmdPaste(0)` into the note, `CmdPaste(1)` onto the
// clipboard; Escape closes it (`Cmdcncl`).
#pragma once

#include <windows.h>

#include <optional>

#include "platform/handles.h"
#include "tools/ui/tool_window.h"

namespace vp::tools {

namespace converter_ids {
enum : int {
    kLabel1 = 100,
    kCombKat,
    kLabel2,
    kText1,
    kCombo1,
    kDoConvert,
    kLabel3,
    kText2,
    kCombo2,
    kLabInf,
    kCmdPaste0,
    kCmdPaste1,
};
}

class ConverterWindow : public ToolWindow {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.Convertfrm";

    // rememberedCategory: the category chosen last, kept by the caller for the program's run.
    ConverterWindow(const ToolContext& context, int& rememberedCategory);
    ~ConverterWindow() override;

    // For tests and the program's hands: what the window shows.
    void SelectCategory(int category);
    void ConvertNow();

  protected:
    bool CreateContent() override;
    bool OnControlKey(MSG& message) override;
    void OnClosing() override;
    bool OnCommand(int id, int code, HWND control) override;

  private:
    void FillUnits();
    std::optional<LRESULT> OnNumberKey(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    std::wstring ResultText() const;

    int& rememberedCategory_;
    win::UniqueFont font_, boldFont_;
    ui::Subclass numberKeys_;
};

}  // namespace vp::tools
