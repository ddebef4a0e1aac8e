// FrmZnot, the side-note manager: edits the entries of the notes 4 to 99 as a whole (names and
// external files), creates and deletes entries, and rebuilds the tree when OK closes it. Modal;
// the rules live in NoteManagerModel, this class only shows them.
#pragma once

#include <windows.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "core/user_messages.h"
#include "notes/note_dialogs_model.h"
#include "ui/dialog.h"

namespace vp {

// What the manager needs of the main window and its tree.
class NoteManagerHost {
  public:
    virtual ~NoteManagerHost() = default;
    // The side note shown in the Zx view, 0 when none is open.
    virtual int ShownZxNote() = 0;
    // Selects the main note and shows it, so the open side note is saved and left.
    virtual void ShowMainNote() = 0;
    // Puts the number into TxtZnot and selects Zx again.
    virtual void ShowZxNote(int note) = 0;
    // The program is closing: the Zx view is not restored.
    virtual bool ProgramEnding() { return false; }
    // Rebuilds the tree leaving out the deleted notes (NoteTreeView::RebuildTree); entries are
    // the manager's list, from which the side-note menu is loaded again.
    virtual void RebuildTree(const std::set<int>& excluded,
                             const std::vector<NoteManagerModel::Item>& entries) = 0;
};

class NoteManagerDialog : public ui::Dialog {
  public:
    enum : WORD {
        IDC_Frame1 = 201,
        IDC_List1,
        IDC_Command5,  // New
        IDC_Command6,  // Delete entry
        IDC_Label2,
        IDC_Label3,
        IDC_TxtZnr,
        IDC_Label1,
        IDC_Text1,
        IDC_Frame2,
        IDC_Option1,  // Save as side note
        IDC_Option2,  // Use existing file
        IDC_Text2,
        IDC_Command4,  // browse
        IDC_Command3,  // Apply
        IDC_Command1 = IDOK,
        IDC_Command2 = IDCANCEL,
    };

    NoteManagerDialog(const TextCatalogue& texts, SettingsStore& store, const FileSystem& files,
                      NoteManagerHost& host, UserMessages& messages);

    // Shows the manager; IDOK when the entries were written and the tree rebuilt.
    INT_PTR Run(HWND owner);

  private:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void FillList(int selectNote);
    void OnSelect();
    void OnNew();
    void OnDelete();
    // Apply: false when the number or the file was refused (a message was shown).
    bool OnApply();
    void OnOk();
    void Browse();
    void DropMicroSign();
    void ValidateNumber();
    void SetStorage(bool useFile, const std::wstring& path, bool enabled);

    bool NumberEditable() const;
    // TxtZnr holds a number the model rejects: shows text 894 and keeps the focus there.
    bool RejectNumber();

    const TextCatalogue& texts_;
    SettingsStore& store_;
    const FileSystem& files_;
    NoteManagerHost& host_;
    UserMessages& messages_;
    std::optional<NoteManagerModel> model_;
};

}  // namespace vp
