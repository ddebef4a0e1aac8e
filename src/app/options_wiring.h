// The options dialog and the update assistant in the running program: the menu entry opens the
// dialog, which reads and writes the settings store and hands what takes effect at once to the
// main window and, through the application's hooks, to the wake strip and the sleep mode.
#pragma once

#include <windows.h>

#include <memory>

#include "app/app.h"
#include "dialogs/ui/update_check_window.h"
#include "options/ui/options_dialog.h"
#include "ui/kit.h"

namespace vp {

class OptionsWiring : public OptionsHost {
  public:
    explicit OptionsWiring(App& app);
    OptionsWiring(const OptionsWiring&) = delete;
    OptionsWiring& operator=(const OptionsWiring&) = delete;
    ~OptionsWiring() override;

    void OpenOptions();

  private:
    // OptionsHost
    HWND MainWindow() override;
    RunningOptions Running() override;
    int SelectedNoteButton() override;
    void SetWindowColours(const std::array<uint32_t, 3>& colours) override;
    void SuspendWakeHotkey() override;
    bool RegisterWakeHotkey() override;
    void SwitchToMainNote() override;
    void SetNotesFolder(const std::wstring& folder) override;
    void SetLanguageOffset(int storedOffset) override;
    void SetVolumeSwitchOff() override;
    void ApplySettings() override;
    void ChangeFont(HWND owner) override;
    void OpenTransfer() override;
    void OpenUpdateCheck(HWND owner) override;
    void OptionsClosed() override;

    std::wstring ProgramFolder() const;

    App& app_;
    std::unique_ptr<OptionsDialog> options_;
    std::unique_ptr<UpdateCheckWindow> updateCheck_;
    std::unique_ptr<ui::TopmostHandOff> handOff_;
    bool exporting_ = false;
};

}  // namespace vp
