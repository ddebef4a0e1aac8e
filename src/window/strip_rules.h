// Rules of the wake strip that need no window: reading its stored geometry, colour, delay,
// wake method and hotkey (never trusting a stored value), and placing it on the screen.
// Positions and sizes are twips, as the settings store keeps them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/twips.h"

namespace vp {

class SettingsStore;

enum class StripEdge { Top = 0, Left = 1, Right = 2 };
enum class WakeMethod { Strip = 0, HotkeyOnly = 1, Both = 2 };

// Hotkey modifier flags with the values RegisterHotKey expects.
inline constexpr unsigned kModAlt = 0x1, kModControl = 0x2, kModShift = 0x4;

inline constexpr int kFirstStartStripLength = 250;
inline constexpr int kFirstStartStripThickness = 50;
inline constexpr uint32_t kDefaultStripColour = 12632256;  // the options dialog's default
inline constexpr int kMaxWakeDelayMs = 10000;  // a longer delay would make the strip unusable
// The options dialog offers lengths and thicknesses up to this; a larger stored value would
// cover the screen with an always-on-top strip.
inline constexpr int kMaxStripSize = 4500;

struct StripSettings {
    StripEdge edge = StripEdge::Top;
    int length = kFirstStartStripLength;
    int thickness = kFirstStartStripThickness;
    std::optional<int> position;     // along the edge; unknown until read or taken from the strip
    std::optional<uint32_t> colour;  // `f3farb`, when it holds a colour
    int wakeDelayMs = 0;
    WakeMethod wakeMethod = WakeMethod::Strip;
    int hotkeyKey = 0;        // virtual key code, 0 none
    int hotkeyModifiers = 0;  // the stored code 0..7: 1 Shift, 2 Ctrl, 4 Alt
};

// Leading decimal integer of a stored text as the old number reader saw it: blanks skipped, a
// sign, digits up to the first other character; no digits give 0; clamped to the int range.
int ParseStoredInt(std::wstring_view text);

// Position along the edge from `f3left`: 0 gives 1920, a negative value 1, a value beyond the
// screen width minus 30 gives the screen width minus 51. The bound is the screen width for
// every edge.
int StripPositionFromStored(std::wstring_view stored, int screenWidth);

// Reads every strip value with its fallback. On a first start the size is 250 x 50 for the run.
StripSettings ReadStripSettings(SettingsStore& store, bool firstStart, int screenWidth);

// The strip's rectangle on the primary screen (origin 0,0). Width = length, height = thickness;
// an unknown position is taken from the strip's current place. The whole strip is kept on the
// screen whatever the stored values say.
TwipRect PlaceStrip(const StripSettings& settings, const TwipRect& current, int screenWidth,
                    int screenHeight);

// Hotkey modifier flags for a stored modifier code (anything outside 0..7 gives none).
unsigned HotkeyModifiers(int code);

}  // namespace vp
