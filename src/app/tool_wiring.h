// The unit converter and the calculations window wired into the program: the Tools menu, the
// wake strip's menu and the note's menu open them; they close with the program.
#pragma once

#include <memory>

#include "tools/ui/calculations_window.h"
#include "notes/ui/sketch_mode.h"
#include "tools/own_programs.h"
#include "tools/ui/converter_window.h"
#include "tools/ui/quick_volume_window.h"
#include "tools/ui/screen_ruler_window.h"
#include "tools/ui/tool_context.h"

namespace vp {

class App;

class ToolWiring {
  public:
    explicit ToolWiring(App& app);
    ToolWiring(const ToolWiring&) = delete;
    ToolWiring& operator=(const ToolWiring&) = delete;
    ~ToolWiring();

    void OpenUnitConverter();
    void OpenCalculations();
    void OpenOwnProgramsDialog();
    void OpenTaskManager();
    void OpenSystemInfo();
    void OpenScreenRuler();
    void SwitchVolumeKeys(bool on);
    void OpenTextFromScreen();
    void ApplyVolumeKeys();

  private:
    void Close();
    tools::QuickVolumeOptions ReadVolumeOptions();
    std::wstring ProgramFolder() const;
    void WireMenus();
    void LoadOwnPrograms();
    void BuildOwnProgramMenu();
    void StartOwnProgram(int slot);

    App& app_;
    tools::ToolContext context_;
    int rememberedCategory_ = 0;  // kept for this run only
    std::unique_ptr<tools::ConverterWindow> converter_;
    std::unique_ptr<tools::CalculationsWindow> calculations_;
    tools::OwnPrograms ownPrograms_;
    std::unique_ptr<tools::ScreenRulerWindow> ruler_;
    bool rulerHidMainWindow_ = false;
    std::unique_ptr<tools::VolumeLibraryDll> volumeLibrary_;
    std::unique_ptr<tools::QuickVolumeWindow> quickVolume_;
    std::unique_ptr<SketchMode> sketch_;
};

}  // namespace vp
