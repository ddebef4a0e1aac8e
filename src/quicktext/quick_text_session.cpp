/*
 * Runs the toolbar control's side of the link to the main program. Initialise sets the language,
 * checks the installed mark and the single-instance claim, publishes the control's own box handle,
 * applies the look and announces itself with "VPisRUN". After that the event methods move the
 * state between NotRunning, Connected and Ended. Every outgoing command goes through Send, which
 * forgets the main box when the link reports it gone. The updating_ flag keeps text set by the
 * main program from being sent back to it.
 */
#include "quicktext/quick_text_session.h"

#include <algorithm>
#include <limits>

#include "core/setting_text.h"
#include "core/settings_keys.h"
#include "quicktext/quick_text_ids.h"
#include "quicktext/quick_text_texts.h"

namespace vp::quicktext {
namespace {

constexpr std::wstring_view kSet = L"VPset";
constexpr std::wstring_view kBye = L"VPbye";
constexpr uint32_t kMaxColour = 0xFFFFFF;

std::optional<uint32_t> ReadColour(SettingsStore& store, std::wstring_view name) {
    auto number = ParseIntegerIn(store.Get(name), 0, kMaxColour);
    if (!number) return std::nullopt;
    return static_cast<uint32_t>(*number);
}

// Returns nullopt for blank text. A number gives true when it is non-zero, so "0" is false and
// "-1" is true. Other text is true only when it is "True" in any case, so "False" or "yes" give
// false.
std::optional<bool> ReadFlag(SettingsStore& store, std::wstring_view name) {
    const std::wstring stored = store.Get(name);
    const auto value = TrimBlanks(stored);
    if (value.empty()) return std::nullopt;
    if (auto number = ParseInteger(value)) return *number != 0;
    // Old versions of the main program wrote the word True or False.
    return EqualsNoCase(value, L"True");
}

}  // namespace

std::optional<uint64_t> ParseWindowHandle(std::wstring_view text) {
    // The largest uint64 has 20 digits, so longer text cannot fit.
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(ch - L'0');
        // Checks for overflow before it multiplies. For "18446744073709551616" the last step has
        // value 1844674407370955161 and digit 6, and (max - 6) / 10 is 1844674407370955160, so the
        // text is rejected; with a last digit of 5 it is accepted.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (value == 0) return std::nullopt;
    return value;
}

QuickTextLook ReadQuickTextLook(SettingsStore& store, std::wstring_view decimalSeparator) {
    QuickTextLook look;
    look.controlBackground = ReadColour(store, setting::kWindowColour);
    look.boxBackground = ReadColour(store, setting::kNoteBackgroundColour);
    look.boxText = ReadColour(store, setting::kNoteTextColour);
    if (auto size = ParseStoredDecimal(store.Get(setting::kFontSize), decimalSeparator)) {
        // A stored size of 12 gives 10 points. A size of 2 or less, a size above 2048, or text
        // that does not parse leaves fontPoints unset.
        if (*size > 2.0 && *size <= 2048.0) look.fontPoints = *size - 2.0;
    }
    // A face name has at most 31 characters; anything longer is not one.
    look.fontName = store.Get(setting::kFontName);
    if (look.fontName.size() > 31) look.fontName.clear();
    look.bold = ReadFlag(store, setting::kFontBold);
    look.italic = ReadFlag(store, setting::kFontItalic);
    if (auto charset = ParseIntegerIn(store.Get(setting::kFontCharset), 0, 255)) {
        look.charset = static_cast<int>(*charset);
    }
    return look;
}

QuickTextLayout DesignLayout() {
    QuickTextLayout layout;
    layout.button = {2650, 0, 375, 315};
    // The button runs from 2650 to 3025, and the box ends 50 before it, at 2600.
    layout.box = {0, 0, layout.button.left - 50, 315};
    layout.label = {60, 0, 3055, 325};  // a little inset, so the text does not touch the edge
    return layout;
}

// For 4000 x 400: the box is 370 high and the label 410 high; the button moves to 3595 (4000 - 375
// - 30) and the label widens to 4010; the box becomes 3545 wide; the button becomes 370 high.
QuickTextLayout ResizeLayout(QuickTextLayout layout, int width, int height) {
    if (height > 40) {
        layout.box.height = height - 30;
        layout.label.height = height + 10;
    }
    if (width > 450) {
        layout.button.left = width - layout.button.width - 30;
        layout.label.width = width + 10;
    }
    layout.box.width = std::max(0, layout.button.left - 50);
    layout.button.height = layout.box.height;
    return layout;
}

QuickTextSession::QuickTextSession(SettingsStore& store, QuickTextView& view, MainProgramLink& link,
                                   std::wstring decimalSeparator)
    : store_(store), view_(view), link_(link), decimalSeparator_(std::move(decimalSeparator)) {}

void QuickTextSession::Initialise(const std::function<bool()>& claimInstance, uint64_t ownBox) {
    // Only the first call does anything. A control that stops at NotInstalled or OtherInstance
    // stays inactive, so every event method ignores it.
    if (state_ != State::Created) return;
    // The language comes first, so that every status text is in the user's language (the
    // texts 100 and 102 are shown before the rest of the settings are read).
    if (auto offset = ParseIntegerIn(store_.Get(kLanguageValue), 0, 1000000)) {
        languageOffset_ = static_cast<int>(*offset);
    }
    view_.SetWakeTip(StatusText(kTextWakeTip, languageOffset_));
    // This check comes before the claim, so claimInstance is not called when the main program
    // never ran.
    if (store_.Get(kInstalledValue) != kInstalledYes) {
        state_ = State::NotInstalled;
        view_.ShowStatus(StatusText(kTextNotInstalled, languageOffset_));
        return;
    }
    if (!claimInstance()) {
        state_ = State::OtherInstance;
        view_.ShowStatus(StatusText(kTextOtherInstance, languageOffset_));
        return;
    }
    ownBox_ = ownBox;
    // Terminate later clears this value only if it still holds this handle.
    store_.Set(kOwnBoxValue, std::to_wstring(ownBox));
    view_.ApplyLook(ReadQuickTextLook(store_, decimalSeparator_));
    // If the stored main box handle is unusable, mainBox_ is 0 and the "VPisRUN" is dropped. The
    // control then waits in NotRunning for a "VPset".
    mainBox_ = ReadMainBox();
    ShowNotRunning();
    Send(L"VPisRUN");
}

void QuickTextSession::OnCommand(std::wstring_view text) {
    if (!Active()) return;
    // A "VPset" connects the control even if no main box was known: the handle is read again, but
    // if it is still 0 the box is shown and all sends are dropped.
    if (text.starts_with(kSet)) {
        if (!mainBox_) mainBox_ = ReadMainBox();
        state_ = State::Connected;
        view_.ShowBox();
        // SetBoxText may call OnBoxChanged before it returns. The flag keeps that text from being
        // sent back to the main program as "VPset".
        updating_ = true;
        view_.SetBoxText(std::wstring(text.substr(kSet.size())));
        updating_ = false;
    } else if (text == kBye) {
        mainBox_ = 0;
        ShowNotRunning();
    }
}

void QuickTextSession::OnBoxChanged(const std::wstring& text) {
    if (updating_ || state_ != State::Connected) return;
    Send(std::wstring(kSet) + text);
}

void QuickTextSession::OnEnter(const std::wstring& text) {
    if (state_ == State::Connected) Send(L"VPput" + text);
}

void QuickTextSession::OnWakeClicked() {
    if (state_ == State::Connected) Send(L"VPwake");
}

void QuickTextSession::Terminate() {
    // An inactive control sends nothing and leaves the stored handle alone.
    if (!Active()) {
        state_ = State::Ended;
        return;
    }
    // Only the handle this control published is withdrawn: a control that started later and
    // published its own must keep it.
    if (ParseWindowHandle(store_.Get(kOwnBoxValue)) == ownBox_) store_.Set(kOwnBoxValue, L"");
    Send(std::wstring(kBye));
    mainBox_ = 0;
    state_ = State::Ended;
}

void QuickTextSession::Send(const std::wstring& command) {
    if (!mainBox_) return;
    // NoAnswer keeps the handle, and only the command is lost. Gone clears the handle and, when
    // the control was Connected, brings back status text 101.
    if (link_.Send(mainBox_, command) == SendResult::Gone) {
        // The main program went away without its "VPbye" (it crashed or was ended).
        mainBox_ = 0;
        if (state_ == State::Connected) ShowNotRunning();
    }
}

void QuickTextSession::ShowNotRunning() {
    state_ = State::NotRunning;
    view_.ShowStatus(StatusText(kTextNotRunning, languageOffset_));
}

uint64_t QuickTextSession::ReadMainBox() {
    auto handle = ParseWindowHandle(store_.Get(kMainBoxValue));
    // Gives 0 when the stored text is not a handle, or when the link says the handle no longer
    // names the main program's command box.
    if (!handle || !link_.IsCommandBox(*handle)) return 0;
    return *handle;
}

}  // namespace vp::quicktext
