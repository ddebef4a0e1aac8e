// The unit converter `Convertfrm`: a fixed tool window that converts one number between two
// units of a category (tools/unit_converter.h does the arithmetic). Non-modal; one at a time.
//
// Controls: `Label1` (bold), `CombKat` the category, `Label2` "From:", `Text1` the number,
// `Combo1` its unit, `doConvert`, `Label3` "to:", `Text2` the result, `Combo2` its unit,
// `LabInf` the two's complement note, `CmdPaste(0)` into the note, `CmdPaste(1)` onto the
// clipboard; Escape closes it (`Cmdcncl`).
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "platform/handles.h"
#include "tools/ui/tool_context.h"
#include "ui/kit.h"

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

class ConverterWindow : public ui::Window {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.Convertfrm";

    // rememberedCategory: the category chosen last, kept by the caller for the program's run.
    ConverterWindow(const ToolContext& context, int& rememberedCategory);
    ~ConverterWindow() override;

    // Shows the window (created on first use) and brings it to the front.
    bool Open();
    bool IsOpen() const { return hwnd() != nullptr; }
    // Tab, Enter and Escape as in a dialog; for the program's message loop.
    bool PreTranslate(MSG& message);

    // For tests and the program's hands: what the window shows.
    HWND Control(int id) const { return GetDlgItem(hwnd(), id); }
    void SelectCategory(int category);
    void ConvertNow();

  protected:
    bool OnCreate() override;
    void OnDestroy() override;
    bool OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnControlColour(UINT message, HDC dc, HWND control) override;

  private:
    void FillUnits();
    std::optional<LRESULT> OnNumberKey(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    std::wstring ResultText() const;

    const ToolContext& context_;
    int& rememberedCategory_;
    win::UniqueFont font_, boldFont_;
    ui::Subclass numberKeys_;
    std::unique_ptr<ui::TopmostHandOff> handOff_;
};

}  // namespace vp::tools
