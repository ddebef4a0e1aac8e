// The options dialog `Opt`: four pages under the tab strip `TabStrip1` (LightTab), every control
// filled from the store on opening; only OK writes, after its checks in their fixed order. Shown
// without being modal from the main menu. A "?" switch (`Hilf`) turns on a help mode in which a
// click on a control explains it instead of changing it.
//
// Control ids carry the form's names (IDC_ChkFoc ...) or, where the form only numbered them,
// say what the control does with the form's name beside it (IDC_RunAtStartup, Check2); the
// tests use them.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "core/settings.h"
#include "core/text_catalogue.h"
#include "options/options_model.h"
#include "options/ui/light_tab.h"
#include "ui/kit.h"

namespace vp {

class UpdateCheckWindow;
class HelpTip;
class StripPreviewWindow;

// What the dialog needs from the running program.
class OptionsHost {
  public:
    virtual ~OptionsHost() = default;
    virtual HWND MainWindow() = 0;
    virtual RunningOptions Running() = 0;
    virtual int SelectedNoteButton() = 0;  // T 0, Z1..Z3 1..3, 4 none
    // The running colour array of the main window (frame, note background, note text).
    virtual void SetWindowColours(const std::array<uint32_t, 3>& colours) = 0;
    virtual void SuspendWakeHotkey() = 0;   // while the dialog is open
    virtual bool RegisterWakeHotkey() = 0;  // as stored; false (message shown) when refused
    virtual void SwitchToMainNote() = 0;
    virtual void SetNotesFolder(const std::wstring& folder) = 0;
    virtual void SetLanguageOffset(int storedOffset) = 0;
    virtual void SetVolumeSwitchOff() = 0;
    // Everything the store now says that takes effect at once.
    virtual void ApplySettings() = 0;
    virtual void ChangeFont(HWND owner) = 0;
    virtual void OpenTransfer() = 0;  // the export wizard, after the dialog has closed
    virtual void OpenUpdateCheck(HWND owner) = 0;
    virtual void OptionsClosed() = 0;  // the topmost state comes back
};

enum OptionsIds : int {
    IDC_Command1 = IDOK,      // OK
    IDC_Command2 = IDCANCEL,  // Cancel
    IDC_Command6 = 3001,      // Check for new version
    IDC_Hilf,                 // "?"
    IDC_TabStrip1,
    // General
    IDC_FrAllgopt,
    IDC_RunAtStartup,  // Check2
    IDC_WarnRemovableMedia,  // Check3
    IDC_SaveClipboardOnExit,  // Check4
    IDC_ChkFoc,
    IDC_ChkFocReset,
    IDC_EscapeSleeps,  // Check9
    IDC_ChkURLopen,
    IDC_ChkKontxt,
    IDC_ChkIgnoreFocusCtrlChars,
    IDC_chkStartNoSleep,
    IDC_FrSN,
    IDC_LabSN,
    IDC_CombSN,
    // Interface
    IDC_FrSprach,
    IDC_CombLang,
    IDC_FrCaret,
    IDC_ComCaret,
    IDC_Frame1,
    IDC_Combo1,
    IDC_Label1,
    IDC_Command7,
    IDC_Command3,
    IDC_FrTransp,
    IDC_ChkTransp,
    IDC_LabTransp1,
    IDC_ScrollTransp,
    IDC_LabTransp2,
    IDC_Command4,
    IDC_Animation,  // Check7
    IDC_CombAnim,
    IDC_AlwaysOnTop,  // Check1
    IDC_ShowStatusBar,  // Check5
    IDC_ChkDragdrop,
    IDC_ChkTime,
    IDC_ChkTaskbar,
    IDC_XpStyles,  // Check8
    // Sleep Mode
    IDC_LabdescrSlaf,
    IDC_ChkSchlWieA,
    IDC_pDesktop,
    IDC_LabPos,
    IDC_TxtPos,
    IDC_CombPos,
    IDC_LabLang,
    IDC_TxtLang,
    IDC_LabHoch,
    IDC_TxtHoch,
    IDC_ChkStreifz,
    IDC_TxtStreifz,
    IDC_LabMs,
    IDC_LabZoeger,
    IDC_ChkSchlWieH,
    IDC_FrSchlHotk,
    IDC_Label11,
    IDC_HotKey1,
    IDC_ChkAutosleep,
    // Misc
    IDC_FrKeys,
    IDC_LabKeys1,
    IDC_ComKeys1,
    IDC_LabKeys2,
    IDC_ComKeys2,
    IDC_LabKeys3,
    IDC_ComKeys3,
    IDC_LabKeys4,
    IDC_ComKeys4,
    IDC_Label6,
    IDC_ChkVolScale,
    IDC_ChkKeys,
    IDC_FrAutsav,
    IDC_ChkAutsav,
    IDC_LabEvery,
    IDC_TxtAutosav,
    IDC_LabMinutes,
    IDC_FrmLocat,
    IDC_Label10,
    IDC_TxtLocat,
    IDC_CmdLocatBrws,
    IDC_cmdTransfer,
    IDC_OptionsLast
};

class OptionsDialog : public ui::Dialog {
  public:
    OptionsDialog(Settings& settings, const TextCatalogue& texts, OptionsHost& host);
    ~OptionsDialog() override;

    bool Open();
    bool open() const { return hwnd() != nullptr; }
    void BringToFront();

  private:
    void OnInit() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnDestroy() override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void CreateSpecialControls();
    void FillLists();
    void Load();
    OptionsValues Read() const;
    void ShowPage(int page);
    void UpdateEnabling();
    void OnOk();
    void OnCancel();
    bool ConfirmDataFolder(const std::wstring& folder);
    void ShowFailure(int textId, bool systemModal);
    void PickColour();
    void SetColourItem(int item, uint32_t colour);
    void ShowColourOfItem();
    void BrowseFolder();
    void UpdatePreview();
    void OnPositionTyped();
    bool HelpClick(int id);  // in help mode: shows the help of a control
    void ShowHelp(int id);
    int PageOf(int id) const;
    std::wstring T(int id, std::wstring_view german = {}) const {
        return texts_.GetText(id, german);
    }

    Settings& settings_;
    const TextCatalogue& texts_;
    OptionsHost& host_;
    LightTab tabStrip_;
    std::unique_ptr<HelpTip> tip_;
    std::unique_ptr<StripPreviewWindow> previewWindow_;
    std::vector<StartNoteItem> startNotes_;
    OptionsValues loaded_;
    std::array<uint32_t, 4> colours_{};  // the running colour array (0..2) and vorForm3 (3)
    std::array<uint32_t, 3> coloursAtLoad_{};
    bool allKeysOffAtLoad_ = false;
    bool volumeKeysOff_ = false;  // the main window's volume switch is off
    bool helpMode_ = false;
    bool settingChecks_ = false;
    int lastPosition_ = 0;  // the last accepted screen position of the strip
    StripPreview preview_;
    std::optional<PreviewStrip> strip_;
    ui::SolidColour swatch_;
    win::UniqueFont helpFont_;
    bool closedByOk_ = false;
};

}  // namespace vp
