// The volume hotkeys: which of the four keys acts on a poll, and what each does to the volume,
// through the routines of the volume library (current systems) or as steps of a mixer control
// (the old mixer's own range).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace vp::tools {

enum class VolumeKey { kSofter, kLouder, kMute, kFull };

struct VolumeKeyCodes {
    int softer = 117;  // KeyLeisKey, F6
    int mute = 0;      // KeyMuteKey
    int louder = 118;  // KeyLautKey, F7
    int full = 0;      // KeyMaxKey
    bool any() const { return softer || mute || louder || full; }
};

// The first key, in the order softer, louder, mute, full, that is down or was pressed since
// the last poll (GetAsyncKeyState's answer per virtual key); a code of 0 never acts.
std::optional<VolumeKey> PollVolumeKeys(const VolumeKeyCodes& codes,
                                        const std::function<int16_t(int)>& keyState);

// The routines of the volume library, as the program calls them.
class VolumeLibrary {
  public:
    virtual ~VolumeLibrary() = default;
    virtual int GetMute() = 0;  // 1 when muted
    virtual void SetMute(int mute) = 0;
    virtual void VolumeStepDown() = 0;
    virtual void VolumeStepUp() = 0;
    virtual void SetMasterVolume(float level) = 0;  // 1 = full
    virtual float GetMasterVolume() = 0;            // 0..1
};

struct VolumeState {
    int volume = 0;  // 0..100
    bool muted = false;
};
// One key's action through the library; the volume read back afterwards, in percent.
VolumeState ApplyVolumeKey(VolumeKey key, VolumeLibrary& library);

// One key's action on an old mixer's value within [minimum, maximum].
long MixerStep(VolumeKey key, long value, bool logarithmic, long minimum, long maximum);

// The bar's width for a volume out of maximum in a window `width` pixels wide.
int VolumeBarWidth(int volume, int maximum, int width);

}  // namespace vp::tools
