/*
 * Turns stored setting texts into the wake strip's checked settings and places the strip on the
 * screen. Every stored number goes through ParseStoredInt. Each reader then swaps an out-of-range
 * result for a fallback or clamps it, so ReadStripSettings yields usable values whatever the store
 * holds. PlaceStrip combines those settings with the strip's current rectangle and the screen
 * size, all in twips, and returns a rectangle lying wholly on the screen.
 */
#include "window/strip_rules.h"

#include <algorithm>
#include <climits>

#include "core/settings_keys.h"
#include "core/settings_store.h"

namespace vp {

// Digits accumulate in a long long capped at INT_MAX + 1, so long digit runs cannot overflow. Text
// "-2147483648" still comes out as INT_MIN, while "2147483648" clamps back to INT_MAX.
int ParseStoredInt(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    bool negative = false;
    // Only one sign is taken: "+-5" stops at the second sign with no digits read and gives 0.
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int StripPositionFromStored(std::wstring_view stored, int screenWidth) {
    int position = ParseStoredInt(stored);
    // Empty or non-numeric text also parses to 0 and so gives 1920 as well.
    if (position == 0) return 1920;
    if (position < 0) return 1;
    // Example: with a screen width of 19200 the bound is 19170, so a stored 19171 becomes 19149.
    if (position > screenWidth - 30) return screenWidth - 51;
    return position;
}

namespace {
// Values of 5 and below, including the 0 from unreadable text, give the fallback; larger values
// are capped, so 9000 reads as 4500.
int ReadSize(SettingsStore& store, std::wstring_view name, int fallbackBelowSix) {
    int size = ParseStoredInt(store.Get(name));
    return size < 6 ? fallbackBelowSix : std::min(size, kMaxStripSize);
}
// A value outside 0..last, such as 3 when last is 2, falls back to 0, the first choice.
int ReadChoice(SettingsStore& store, std::wstring_view name, int last) {
    int value = ParseStoredInt(store.Get(name));
    return value >= 0 && value <= last ? value : 0;
}
}  // namespace

StripSettings ReadStripSettings(SettingsStore& store, bool firstStart, int screenWidth) {
    StripSettings settings;
    // On a first start, length and thickness keep the struct's first-start defaults and nothing
    // stored is read for them.
    if (!firstStart) {
        settings.length = ReadSize(store, L"f3l", 30);
        settings.thickness = ReadSize(store, L"f3b", 20);
    }
    settings.edge = static_cast<StripEdge>(ReadChoice(store, setting::kStripEdge, 2));
    settings.position = StripPositionFromStored(store.Get(setting::kStripPosition), screenWidth);

    std::wstring colour = store.Get(setting::kStripColour);
    int colourValue = ParseStoredInt(colour);
    // The digit check tells a stored "0" apart from text without digits, since both parse to 0;
    // only the former sets a colour, and a negative value never does.
    if (colour.find_first_of(L"0123456789") != std::wstring::npos && colourValue >= 0 &&
        colourValue <= 0xFFFFFF) {
        settings.colour = static_cast<uint32_t>(colourValue);
    }

    settings.wakeDelayMs =
        std::clamp(ParseStoredInt(store.Get(setting::kWakeDelay)), 0, kMaxWakeDelayMs);
    settings.wakeMethod = static_cast<WakeMethod>(ReadChoice(store, setting::kWakeMethod, 2));
    int key = ParseStoredInt(store.Get(setting::kWakeHotkey));
    // Key codes 1 to 254 are kept; 0, 255 and anything outside that range mean no hotkey.
    settings.hotkeyKey = key > 0 && key < 255 ? key : 0;
    settings.hotkeyModifiers = ReadChoice(store, setting::kWakeHotkeyModifiers, 7);
    return settings;
}

TwipRect PlaceStrip(const StripSettings& settings, const TwipRect& current, int screenWidth,
                    int screenHeight) {
    TwipRect strip;
    strip.width = std::clamp(settings.length, 1, std::max(1, screenWidth));
    strip.height = std::clamp(settings.thickness, 1, std::max(1, screenHeight));
    // Without a stored position, a top strip keeps its current left and a side strip its current
    // top.
    int position =
        settings.position.value_or(settings.edge == StripEdge::Top ? current.left : current.top);
    switch (settings.edge) {
        case StripEdge::Top:
            strip.left = position;
            strip.top = 0;
            break;
        case StripEdge::Left:
            strip.left = 0;
            strip.top = position;
            break;
        case StripEdge::Right:
            // A right strip sits flush with the right edge: a strip 300 twips wide on a screen
            // 19200 wide gets left 18900.
            strip.left = screenWidth - strip.width;
            strip.top = position;
            break;
    }
    if (strip.top < -10) strip.top = 0;
    // Whatever was stored, the strip must be reachable: keep all of it on the screen.
    strip.left = std::clamp(strip.left, 0, std::max(0, screenWidth - strip.width));
    strip.top = std::clamp(strip.top, 0, std::max(0, screenHeight - strip.height));
    return strip;
}

// Example: code 5 (1 + 4) gives kModShift | kModAlt, that is 0x4 | 0x1.
unsigned HotkeyModifiers(int code) {
    if (code < 0 || code > 7) return 0;
    unsigned flags = 0;
    if (code & 1) flags |= kModShift;
    if (code & 2) flags |= kModControl;
    if (code & 4) flags |= kModAlt;
    return flags;
}

}  // namespace vp
