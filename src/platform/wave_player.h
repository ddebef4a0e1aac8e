// The wave output device for the calculations window's tones: device 0, 16-bit stereo PCM at
// 28000 samples per second, five buffers of 4800 frames filled by a ToneSynth.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <string>
#include <vector>

#include "tools/tones.h"

namespace vp::win {

class WavePlayer {
  public:
    WavePlayer() = default;
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;
    ~WavePlayer() { Close(); }

    // Opens the first device; false with the system's description of the failure.
    bool Open(std::wstring* error);
    bool IsOpen() const { return device_ != nullptr; }
    // Fills the first free buffer (never used, or done) and queues it; false when none is free.
    bool QueueNext(tools::ToneSynth& synth, bool sawtooth);
    // Stops the sound and gives every buffer back.
    void Close();

  private:
    struct Buffer {
        WAVEHDR header{};
        std::vector<int16_t> samples;
        bool prepared = false;
    };
    HWAVEOUT device_ = nullptr;
    std::array<Buffer, tools::kToneBufferCount> buffers_;
};

}  // namespace vp::win
