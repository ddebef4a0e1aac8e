// The unit converter and the calculations window wired into the program: the Tools menu, the
// wake strip's menu and the note's menu open them; they close with the program.
#pragma once

#include <memory>

#include "tools/ui/calculations_window.h"
#include "tools/ui/converter_window.h"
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

  private:
    void Close();

    App& app_;
    tools::ToolContext context_;
    int rememberedCategory_ = 0;  // kept for this run only
    std::unique_ptr<tools::ConverterWindow> converter_;
    std::unique_ptr<tools::CalculationsWindow> calculations_;
};

}  // namespace vp
