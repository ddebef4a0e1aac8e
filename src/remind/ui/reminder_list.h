// The reminder list `erStart`: lists the reminder tasks (expired ones marked), opens the wizard
// to create or edit one, deletes, exports them to a registry file, and saves the table whenever
// it closes, however it is closed.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "remind/reminder_list_model.h"
#include "remind/ui/reminder_wizard.h"
#include "ui/dpi.h"
#include "ui/window.h"

namespace vp {

class ReminderListWindow : public ui::Window {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.erStart";
    enum ControlId : int {
        kIdFrame = 100,  // Frame1
        kIdList,         // List1
        kIdNew,          // Command3
        kIdDelete,       // Command5
        kIdEdit,         // Command4
        kIdExport,       // CmdExport
        kIdOk,           // Command1
        kIdNote,         // Label5
    };

    explicit ReminderListWindow(WizardEnvironment environment);
    ~ReminderListWindow() override;

    // Called after the list closed (and saved): the main window or the strip takes the topmost
    // place back.
    std::function<void()> onClosed;
    // Tells the sleep logic that a file dialog is open.
    std::function<void(bool open)> dialogOpen;

    // Opens the wizard on a new task at once (the note bar's reminder button).
    static constexpr int kNewTask = -1;
    // Shows the list modally; editSlot > 0 opens the wizard on that task at once (Bearbaussen),
    // kNewTask on a new one.
    void ShowModal(HWND owner, int editSlot = 0);

  protected:
    bool OnCommand(int id, int code, HWND control) override;
    bool OnClose() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    bool Create(HWND owner);
    void Fill();
    void UpdateButtons();
    int SelectedSlot() const;
    void OpenWizard(int slot);
    void DeleteSelected();
    void Export();
    void Close();

    WizardEnvironment env_;
    ui::Dpi dpi_;
    win::UniqueFont font_;
    bool done_ = false;
};

}  // namespace vp
