// The toolbar text control's behaviour (user control VPQtuicktxt), free of windows: what it
// shows, what it sends to the main program through the main program's command box, and how it
// answers what the main program writes into its own hidden command box (txtComm).
//
//   control -> main: "VPisRUN", "VPset" + text, "VPput" + text, "VPwake", "VPbye"
//   main -> control: "VPset" + text, "VPbye"
//
// The control's windows implement QuickTextView; the Win32 link to the main program implements
// MainProgramLink. Everything runs on the host's user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings_store.h"

namespace vp::quicktext {

// A window handle as the settings store keeps it: plain decimal digits of a non-zero number
// that fits a handle. Blanks, signs, other characters, 0 and overflow give nullopt.
std::optional<uint64_t> ParseWindowHandle(std::wstring_view text);

// The look from the main program's settings; each member only when its value is usable.
struct QuickTextLook {
    std::optional<uint32_t> controlBackground;  // farbe0 (COLORREF)
    std::optional<uint32_t> boxBackground;      // farbe1
    std::optional<uint32_t> boxText;            // farbe2
    std::optional<double> fontPoints;           // fSize - 2, when fSize is above 2
    std::wstring fontName;                      // fNam; empty: the control's default
    std::optional<bool> bold, italic;           // fBold, fItal
    std::optional<int> charset;                 // fChar, 0..255
};
// Reads the look; decimalSeparator is the system's (a stored "." always works).
QuickTextLook ReadQuickTextLook(SettingsStore& store, std::wstring_view decimalSeparator);

// Positions in the control's scale units (twips), relative to the control.
struct TwipBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipBox&) const = default;
};
struct QuickTextLayout {
    TwipBox box, button, label;
    bool operator==(const QuickTextLayout&) const = default;
};
// The layout as designed, before the first resize.
QuickTextLayout DesignLayout();
// The layout after the control was resized to width x height: a height above 40 sets the box
// (height - 30) and label (height + 10) heights, a width above 450 moves the button to the right
// edge (30 from it) and widens the label (width + 10); otherwise those keep their places. The box
// always ends 50 before the button (never narrower than nothing). The button is as high as the
// box, so it lines up with it in a tall toolbar.
QuickTextLayout ResizeLayout(QuickTextLayout current, int width, int height);

// What the control shows.
class QuickTextView {
  public:
    virtual ~QuickTextView() = default;
    // Hides the box and the button and shows the status label with text.
    virtual void ShowStatus(const std::wstring& text) = 0;
    // Shows the box and the button and empties the status label.
    virtual void ShowBox() = 0;
    // Puts text into the box. May call QuickTextSession::OnBoxChanged before it returns.
    virtual void SetBoxText(const std::wstring& text) = 0;
    virtual void ApplyLook(const QuickTextLook& look) = 0;
    // The tool tip of the wake button, in the control's language.
    virtual void SetWakeTip(const std::wstring& text) = 0;
};

enum class SendResult {
    Delivered,
    NoAnswer,  // the main program did not take the command in time (hung): it is dropped
    Gone,      // the handle is no longer the main program's command box
};

// The way to the main program's command box.
class MainProgramLink {
  public:
    virtual ~MainProgramLink() = default;
    // True when handle is the command box of a running main program; a stale handle that now
    // names another program's window is not.
    virtual bool IsCommandBox(uint64_t handle) = 0;
    // Sets command as the box's new text and waits (boundedly) until it was handled.
    virtual SendResult Send(uint64_t handle, const std::wstring& command) = 0;
};

class QuickTextSession {
  public:
    enum class State {
        Created,        // not initialised yet
        NotInstalled,   // text 100: the main program never ran on this computer
        OtherInstance,  // text 102: another control is active; this one stays inactive
        NotRunning,     // text 101: waits for the main program's "VPset"
        Connected,      // the box is shown
        Ended,
    };

    QuickTextSession(SettingsStore& store, QuickTextView& view, MainProgramLink& link,
                     std::wstring decimalSeparator = L".");

    // claimInstance: the previous-instance check; true when no other control is active (this one
    // then holds the claim until it ends). ownBox: the handle of txtComm.
    void Initialise(const std::function<bool()>& claimInstance, uint64_t ownBox);
    // txtComm's text changed: a command from the main program.
    void OnCommand(std::wstring_view text);
    // The box's text changed (by the user, or by SetBoxText).
    void OnBoxChanged(const std::wstring& text);
    // Enter in the box.
    void OnEnter(const std::wstring& text);
    void OnWakeClicked();
    // The control goes away: an active control clears hQuicktextQQ and says "VPbye".
    void Terminate();

    State state() const { return state_; }
    int languageOffset() const { return languageOffset_; }
    uint64_t mainBox() const { return mainBox_; }

  private:
    void Send(const std::wstring& command);
    void ShowNotRunning();
    uint64_t ReadMainBox();
    bool Active() const { return state_ == State::NotRunning || state_ == State::Connected; }

    SettingsStore& store_;
    QuickTextView& view_;
    MainProgramLink& link_;
    std::wstring decimalSeparator_;
    State state_ = State::Created;
    int languageOffset_ = 400;
    uint64_t mainBox_ = 0;
    uint64_t ownBox_ = 0;
    bool updating_ = false;
};

}  // namespace vp::quicktext
