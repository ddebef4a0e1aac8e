// The calculations window `ConvertCalc`: arithmetic on two numbers (`Frame1`), checksums and
// encodings (`Frame2`), Unix timestamps (`Frame3`), tones through the wave output (`Frame4`)
// and HTML colour codes with colour picking from the screen (`Frame5`). Non-modal; one at a
// time, made fresh each time it opens.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "platform/drop_data.h"
#include "platform/handles.h"
#include "platform/tool_services.h"
#include "platform/wave_player.h"
#include "tools/tones.h"
#include "tools/ui/tool_window.h"

namespace vp::tools {

namespace calc_ids {
enum : int {
    kIntro = 200,  // the label across the top
    kFrame1,
    kCombo1,
    kText1,
    kText2,
    kLabel1,
    kLabel16,
    kTxtCalcres,
    kFZ1,
    kFrame2,
    kOptHash0,
    kOptHash1,
    kText3,
    kTxtHashFile,
    kCmdHashfile,
    kCombHash,
    kCommand9,
    kLabel3,
    kText4,
    kFZ2,
    kFrame3,
    kLabel5,
    kText6,
    kLblLoct,
    kLabel6,
    kText7,
    kLabel4,
    kText5,
    kCommand3,
    kCommand4,
    kHlif,
    kFrame4,
    kLabel8,
    kLabel9,
    kLabel10,
    kLabel12,
    kText80,
    kLabel11,
    kText81,
    kCommand6,
    kCommand5,
    kCheck1,
    kFrame5,
    kTxtFarbHT,
    kCmdFrabOK1,
    kLabel14,
    kTxtFarbHE,
    kCmdFrabOK0,
    kLblFarbPrev,
    kCmdFarbBrws,
    kCmdFarbSuch,
    kFZ3,
    kLabel7,
    kCommand1 = 300,  // DTMF key rc: kCommand1 + rc (rows and columns 1..4)
    kCommand2 = 360,  // note n: kCommand2 + n (1..8)
};
}

class CalculationsWindow : public ToolWindow {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.ConvertCalc";

    explicit CalculationsWindow(const ToolContext& context);
    ~CalculationsWindow() override;

    bool TonePlaying() const { return refillTimer_ != 0; }

  protected:
    bool CreateContent() override;
    bool OnControlKey(MSG& message) override;
    void OnClosing() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnTimer(UINT_PTR id) override;
    std::optional<LRESULT> OnControlColour(UINT message, HDC dc, HWND control) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void CreateControls();
    void Compute();
    void RunFunction();
    void FinishFileDigest(bool upper, std::optional<std::vector<uint8_t>> digest);
    void SelectSource(bool file);
    void TakeDrop(const std::wstring& text);
    void BrowseFile();
    void DateToTimestamp();
    void TimestampToDate();
    void StartTone(double first, double second);
    void StopTone();
    void PlayOwnFrequency();
    void HtmlToNumber();
    void NumberToHtml();
    void UpdatePreview(bool failed);
    void ChooseColour();
    void TakePixel();
    std::optional<LRESULT> OnTraceMouse(HWND label, UINT message);
    void DrawArrowButton(const DRAWITEMSTRUCT& item);

    win::UniqueFont font_, boldFont_;
    ui::Subclass operand1Keys_, operand2Keys_, textKeys_, fileKeys_, traceMouse_;
    // Tones.
    win::WavePlayer player_;
    ToneSynth synth_;
    UINT_PTR refillTimer_ = 0;
    // Colours.
    ui::SolidColour preview_{RGB(255, 255, 255)};
    bool tracing_ = false;
    // A file digest runs beside the window; closing the window cancels it.
    std::thread digestThread_;
    std::atomic<bool> cancelDigest_{false};
    win::CngDigestService digests_;
    win::TextOrFileDropTarget fileDrop_;
};

}  // namespace vp::tools
