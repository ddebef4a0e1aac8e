// The dialog `Progs` that edits the user's own programs (tools/own_programs.h), and the start
// of an entry through the shell. The dialog edits the slot array directly; OK writes it to the
// `prog` key and the caller rebuilds the menus.
//
// Controls: `List1` the names, `KnNeu`, `KnBearb`, `KnLösch`, `CmdUP(0)`/`CmdUP(1)` the arrows,
// `knOk`, `Command2`; the edit area `TxtNam`, `Text1` (the target) with `Command1` "...",
// `TxtPar`, `Command4` Add/Apply and `Command5` Cancel.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "tools/own_programs.h"
#include "ui/kit.h"

namespace vp::tools {

namespace progs_ids {
enum : int {
    kList1 = 100,
    kKnNeu,
    kKnBearb,
    kKnLoesch,
    kCmdUp,
    kCmdDown,
    kKnOk,
    kCommand2,
    kLabel3,
    kTxtNam,
    kLabel2,
    kText1,
    kCommand1,
    kLabel4,
    kTxtPar,
    kCommand4,
    kCommand5,
};
}

class OwnProgramsDialog : public ui::Dialog {
  public:
    OwnProgramsDialog(const TextCatalogue& texts, OwnPrograms& programs, SettingsStore& store);

    // Modal over owner; true when OK stored the list (the menus are then rebuilt by the caller).
    bool Run(HWND owner);
    // For tests: the dialog while it is open, and a hook run once it is.
    std::function<void(OwnProgramsDialog&)> onOpen;
    HWND Control(int id) const { return Item(id); }
    bool editAreaOpen() const { return editing_; }

  protected:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;

  private:
    void FillList(int select);
    void OnSelection();
    void OpenEditArea(bool open);
    void New();
    void Edit();
    void Delete();
    void MoveSelected(int direction);
    void Browse();
    void Accept();
    int SelectedSlot() const;
    void Message(int id, UINT icon = MB_ICONEXCLAMATION);

    const TextCatalogue& texts_;
    OwnPrograms& programs_;
    SettingsStore& store_;
    bool editing_ = false;
    std::optional<int> editedSlot_;  // Apply: the entry being edited
    bool stored_ = false;
};

// Whether an own program's target names something to start: a web address always, else an
// existing file (a name without "\" is looked up in the Windows system folder).
bool OwnProgramTargetExists(const std::wstring& target);

// Starts a menu entry's tag through the shell's "open" verb: the file and its parameters go to
// the shell as they are, never through a command line that blanks could split. A failure is
// shown as a system-modal message; false then.
bool StartOwnProgram(HWND owner, const std::wstring& tag, const TextCatalogue& texts);

// The plain run box: a program chosen in a file dialog (titled `title`) and started through the
// shell; a failure is shown. True when a program was started.
bool StartChosenProgram(HWND owner, const std::wstring& title, const TextCatalogue& texts);

}  // namespace vp::tools
