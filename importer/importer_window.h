// frmMain of the importer: shows where the package comes from, asks for the notes folder and
// runs the import on a worker thread (stopping the running program may take a while).
#pragma once

#include <windows.h>

#include <string>
#include <thread>

#include "platform/handles.h"
#include "platform/package_import.h"
#include "transfer/import_package.h"
#include "ui/kit.h"

namespace vp {

class ImporterWindow : public ui::Dialog {
  public:
    // Control ids: Label1, lblDesc, lblTimedesc, lblDate, LblNamedesc, lblName, LabelWarn,
    // lblnoteddesc, txtFldrSavNotZw, cmdBrowse, cmdNext, cmdCancel.
    enum : WORD {
        IDC_Label1 = 101,
        IDC_LblDesc,
        IDC_LblTimedesc,
        IDC_LblDate,
        IDC_LblNamedesc,
        IDC_LblName,
        IDC_LabelWarn,
        IDC_Lblnoteddesc,
        IDC_TxtFldrSavNotZw,
        IDC_CmdBrowse,
        IDC_CmdNext = IDOK,
        IDC_CmdCancel = IDCANCEL,
    };
    static constexpr UINT kImportDone = WM_APP + 1;

    // exportTime, computerName: the header texts, decoded.
    ImporterWindow(const ImportPackage& package, int language, std::wstring exportTime,
                   std::wstring computerName, std::wstring presetFolder);
    ~ImporterWindow() override;

    // IDOK once the import succeeded.
    INT_PTR Run();
    const ImportOutcome& outcome() const { return outcome_; }

  private:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnNext();
    void OnBrowse();
    std::wstring Text(int id, std::wstring_view s = {}) const;

    const ImportPackage& package_;
    int language_;
    std::wstring exportTime_, computerName_, presetFolder_;
    win::UniqueFont titleFont_;
    std::thread worker_;
    bool busy_ = false;
    ImportOutcome outcome_;
};

}  // namespace vp
