/*
 * Tests the volume hotkey logic without audio hardware. PollVolumeKeys reads key states through a
 * supplied function, and ApplyVolumeKey drives a VolumeLibrary and reports the new state as a
 * whole percent plus a mute flag. MixerStep computes the next raw mixer value, clamped to a
 * minimum and a maximum, and VolumeBarWidth scales a volume to a bar width in pixels.
 */
#include "tools/volume_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace vp::tools {
namespace {

TEST(VolumeKeys, PollOrderAndNoneKey) {
    // Either the held bit 0x8000 or the pressed-since-last-poll bit 1 counts as a press. Code 0
    // stands for no key and is never acted on, even when its state reads as held. When softer and
    // louder are both down, softer is reported.
    VolumeKeyCodes codes{117, 0, 118, 0};
    std::map<int, int16_t> state;
    auto keys = [&](int vk) { return state.count(vk) ? state[vk] : int16_t{0}; };
    EXPECT_EQ(PollVolumeKeys(codes, keys), std::nullopt);
    state[0] = static_cast<int16_t>(0x8000);  // key code 0 never acts
    EXPECT_EQ(PollVolumeKeys(codes, keys), std::nullopt);
    state[118] = 1;  // pressed since the last poll
    EXPECT_EQ(PollVolumeKeys(codes, keys), VolumeKey::kLouder);
    state[117] = static_cast<int16_t>(0x8000);  // softer comes first
    EXPECT_EQ(PollVolumeKeys(codes, keys), VolumeKey::kSofter);
}

// A volume endpoint with steps of 2 percent, as the library's fake.
class FakeLibrary : public VolumeLibrary {
  public:
    // The level is a fraction from 0 to 1, and the steps clamp at both ends, so repeated steps
    // never leave that range.
    int GetMute() override { return muted ? 1 : 0; }
    void SetMute(int mute) override { muted = mute == 1; }
    void VolumeStepDown() override { level = std::max(0.0f, level - 0.02f); }
    void VolumeStepUp() override { level = std::min(1.0f, level + 0.02f); }
    void SetMasterVolume(float value) override { level = value; }
    float GetMasterVolume() override { return level; }
    float level = 0.5f;
    bool muted = false;
};

TEST(VolumeKeys, LibraryActions) {
    FakeLibrary library;
    // 0.5 + 0.02 is 0.52, reported as 52. Muting leaves the level at 50, and full volume sets 100
    // and clears mute. Starting at 0.01, one step down clamps to 0.
    EXPECT_EQ(ApplyVolumeKey(VolumeKey::kLouder, library).volume, 52);
    EXPECT_EQ(ApplyVolumeKey(VolumeKey::kSofter, library).volume, 50);
    VolumeState muted = ApplyVolumeKey(VolumeKey::kMute, library);
    EXPECT_TRUE(muted.muted);
    EXPECT_EQ(muted.volume, 50);
    VolumeState full = ApplyVolumeKey(VolumeKey::kFull, library);
    EXPECT_FALSE(full.muted);  // full volume unmutes
    EXPECT_EQ(full.volume, 100);
    library.level = 0.01f;
    for (int held = 0; held < 5; ++held) ApplyVolumeKey(VolumeKey::kSofter, library);
    EXPECT_EQ(ApplyVolumeKey(VolumeKey::kSofter, library).volume, 0);  // stops at the minimum
}

TEST(VolumeKeys, MixerStepsLinearAndLogarithmic) {
    // Linear steps are asymmetric: 1450 down, 1400 up, inside the range.
    EXPECT_EQ(MixerStep(VolumeKey::kSofter, 10000, false, 0, 65535), 8550);
    EXPECT_EQ(MixerStep(VolumeKey::kLouder, 10000, false, 0, 65535), 11400);
    EXPECT_EQ(MixerStep(VolumeKey::kSofter, 1000, false, 0, 65535), 0);
    EXPECT_EQ(MixerStep(VolumeKey::kLouder, 65000, false, 0, 65535), 65535);
    // Logarithmic louder from 0: 50, 100, ..., 350, then 404 (403.5 to even).
    long value = 0;
    for (long expected : {50, 100, 150, 200, 250, 300, 350, 404}) {
        value = MixerStep(VolumeKey::kLouder, value, true, 0, 65535);
        EXPECT_EQ(value, expected);
    }
    EXPECT_EQ(MixerStep(VolumeKey::kSofter, 1000, true, 0, 65535), 851);
    // Mute moves the value to the given minimum 7, and full moves it to the maximum, in either
    // mode.
    EXPECT_EQ(MixerStep(VolumeKey::kMute, 5000, true, 7, 65535), 7);
    EXPECT_EQ(MixerStep(VolumeKey::kFull, 5000, true, 7, 65535), 65535);
}

TEST(VolumeKeys, BarWidth) {
    // 50 of 100 across 417 pixels is 208.5, which the bar shows as 208.
    EXPECT_EQ(VolumeBarWidth(50, 100, 417), 208);
    EXPECT_EQ(VolumeBarWidth(100, 100, 417), 417);
    EXPECT_EQ(VolumeBarWidth(2000, 0, 417), 417);  // no range: full from 1000 up
    EXPECT_EQ(VolumeBarWidth(10, 0, 417), 0);
}

}  // namespace
}  // namespace vp::tools
