// FrmCopyvp, the export wizard: four steps that write an export package (the importer with
// all notes, settings and reminder tasks appended) for moving everything to another computer.
//   0  what the wizard does (text 410)
//   1  the external note files to take along, as a check-box list (skipped when there are none)
//   2  the package file, preset on the desktop as vpYYYY-M-D.exe
//   3  the package is written on a worker thread, with progress
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "platform/handles.h"
#include "platform/package_export.h"
#include "transfer/transfer_rules.h"
#include "ui/kit.h"

namespace vp {

// Opens the wizard modally over owner (the options dialog's "Transfer" button calls this).
// dataFolder: the notes folder in use. The importer is taken from the program's own folder.
// saveNotes writes what has not been saved yet (the shown side note, the quick text, the main
// note's copy); it runs on this thread just before the package is packed.
void OpenExportWizard(HWND owner, const TextCatalogue& texts, SettingsStore& store,
                      std::wstring_view dataFolder, const std::function<void()>& saveNotes);

class ExportWizard : public ui::Dialog {
  public:
    // Label1, lblDesc, lbldescrkop, ListView1, lblDesc3, txtTargetFile, cmdbrowse, Progres,
    // cmdPrev, cmdNext, cmdCancel.
    enum : WORD {
        IDC_Label1 = 101,
        IDC_LblDesc,
        IDC_Lbldescrkop,
        IDC_ListView1,
        IDC_LblDesc3,
        IDC_TxtTargetFile,
        IDC_Cmdbrowse,
        IDC_Progres,
        IDC_CmdPrev,
        IDC_CmdNext,
        IDC_CmdCancel = IDCANCEL,
    };
    static constexpr UINT kProgress = WM_APP + 1;  // wParam: percent
    static constexpr UINT kFinished = WM_APP + 2;

    struct Setup {
        std::wstring dataFolder, importerPath, defaultTarget;
        std::vector<ExternalNoteRow> externalNotes;  // image notes' names without " (Image)"
        std::function<void()> saveNotes;             // see OpenExportWizard
    };
    ExportWizard(const TextCatalogue& texts, Setup setup);
    ~ExportWizard() override;

    INT_PTR Run(HWND owner);
    int step() const { return step_; }

  private:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ShowStep();
    void Move(int delta);
    void Browse();
    void StartBuild();
    void OnFinished();

    const TextCatalogue& texts_;
    Setup setup_;
    int step_ = 0;
    bool building_ = false;
    HWND list_ = nullptr, progress_ = nullptr;
    win::UniqueFont headingFont_, boldFont_;
    std::thread worker_;
    ExportResult result_;
    std::wstring target_;
};

}  // namespace vp
