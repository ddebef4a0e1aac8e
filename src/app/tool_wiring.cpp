#include "app/tool_wiring.h"

#include "app/app.h"

namespace vp {

ToolWiring::ToolWiring(App& app) : app_(app), context_{app.texts(), L".", true, nullptr, {}, {}} {
    context_.note = [this] { return app_.mainWindow().note(); };
    context_.exiting = [this] { return app_.state().exiting; };
    app_.openUnitConverter = [this] { OpenUnitConverter(); };
    app_.openCalculations = [this] { OpenCalculations(); };
    app_.onReadSettings.push_back([this] {
        // The frame exists from here on.
        app_.mainWindow().SetMenuAction(kMenuConverter, [this] { OpenUnitConverter(); });
        app_.mainWindow().SetMenuAction(kMenuCalculations, [this] { OpenCalculations(); });
    });
    app_.onFirstStart.push_back([this] {
        app_.mainWindow().SetMenuAction(kMenuConverter, [this] { OpenUnitConverter(); });
        app_.mainWindow().SetMenuAction(kMenuCalculations, [this] { OpenCalculations(); });
    });
    app_.messageFilters.push_back([this](MSG& message) {
        if (converter_ && converter_->IsOpen() && converter_->PreTranslate(message)) return true;
        return calculations_ && calculations_->IsOpen() && calculations_->PreTranslate(message);
    });
    app_.onUnload.push_back([this] { Close(); });
}

ToolWiring::~ToolWiring() {
    app_.openUnitConverter = nullptr;
    app_.openCalculations = nullptr;
}

void ToolWiring::OpenUnitConverter() {
    // The state the tools read is fixed once the program has started.
    context_.decimalSeparator = app_.state().decimalSeparator;
    context_.ntFamily = app_.state().ntFamily;
    context_.mainWindow = app_.mainWindow().handle();
    if (!converter_)
        converter_ = std::make_unique<tools::ConverterWindow>(context_, rememberedCategory_);
    converter_->Open();
}

void ToolWiring::OpenCalculations() {
    context_.decimalSeparator = app_.state().decimalSeparator;
    context_.ntFamily = app_.state().ntFamily;
    context_.mainWindow = app_.mainWindow().handle();
    // Made fresh each time it opens.
    if (calculations_ && !calculations_->IsOpen()) calculations_.reset();
    if (!calculations_) calculations_ = std::make_unique<tools::CalculationsWindow>(context_);
    calculations_->Open();
}

void ToolWiring::Close() {
    converter_.reset();
    calculations_.reset();
}

}  // namespace vp
