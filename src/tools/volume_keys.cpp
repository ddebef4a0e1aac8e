/*
 * Finds which volume hotkey acts on a poll and applies it, either through a VolumeLibrary, reading
 * back the level as a percent, or as a new value within an old mixer's own range. The window's
 * volume bar width is scaled from that value.
 */
#include "tools/volume_keys.h"

#include <algorithm>
#include <cmath>

namespace vp::tools {

std::optional<VolumeKey> PollVolumeKeys(const VolumeKeyCodes& codes,
                                        const std::function<int16_t(int)>& keyState) {
    // This array sets the priority softer, louder, mute, full, whatever order the fields have.
    const std::pair<int, VolumeKey> order[] = {{codes.softer, VolumeKey::kSofter},
                                               {codes.louder, VolumeKey::kLouder},
                                               {codes.mute, VolumeKey::kMute},
                                               {codes.full, VolumeKey::kFull}};
    for (const auto& [code, key] : order) {
        // Codes outside 1 to 255 are skipped, so the default 0 for mute and full never acts.
        if (code <= 0 || code > 255) continue;
        // High bit: down now; low bit: pressed since the last poll.
        if (keyState(code) & static_cast<int16_t>(0x8001)) return key;
    }
    return std::nullopt;
}

VolumeState ApplyVolumeKey(VolumeKey key, VolumeLibrary& library) {
    switch (key) {
        case VolumeKey::kSofter:
            library.VolumeStepDown();
            break;
        case VolumeKey::kLouder:
            library.VolumeStepUp();
            break;
        case VolumeKey::kMute:
            library.SetMute(1);
            break;
        case VolumeKey::kFull:
            // Full volume first unmutes, so the maximum level is heard.
            library.SetMute(0);
            library.SetMasterVolume(1.0f);
            break;
    }
    VolumeState state;
    const float level = library.GetMasterVolume();
    // A level of 0.456 becomes 45.6 and rounds to 46.
    state.volume = std::clamp(static_cast<int>(std::lround(level * 100.0f)), 0, 100);
    state.muted = library.GetMute() == 1;
    return state;
}

long MixerStep(VolumeKey key, long value, bool logarithmic, long minimum, long maximum) {
    double next = static_cast<double>(value);
    switch (key) {
        case VolumeKey::kSofter:
            // Logarithmic steps are about 15%: from 1000, softer gives 851 and louder 1151. At 300
            // or less, louder adds a fixed 50.
            next = logarithmic ? std::nearbyint(value - 0.15 * value + 1) : value - 1450.0;
            break;
        case VolumeKey::kLouder:
            if (logarithmic)
                next = value <= 300 ? value + 50.0 : std::nearbyint(value + 0.15 * value + 1);
            else
                next = value + 1400.0;
            break;
        case VolumeKey::kMute:
            return minimum;
        case VolumeKey::kFull:
            return maximum;
    }
    return static_cast<long>(std::clamp(next, double(minimum), double(maximum)));
}

int VolumeBarWidth(int volume, int maximum, int width) {
    // With no maximum the bar is full or empty. Otherwise it is proportional, computed in long
    // long so volume * width cannot overflow: volume 50 of 100 in 200 pixels gives 100.
    if (maximum <= 0) return volume >= 1000 ? width : 0;
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(volume) * width / maximum, 0, width));
}

}  // namespace vp::tools
