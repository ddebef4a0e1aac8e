// Tone output of the calculations window (frame `Frame4`): two frequencies mixed into 16-bit
// stereo at 28000 samples per second, in buffers of 4800 frames, for the wave output device.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vp::tools {

inline constexpr int kToneSampleRate = 28000;
inline constexpr int kToneChannels = 2;
inline constexpr int kToneFramesPerBuffer = 4800;
inline constexpr int kToneBufferBytes = kToneFramesPerBuffer * kToneChannels * 2;  // 19200
inline constexpr int kToneBufferCount = 5;
inline constexpr int kToneMilliseconds = 200;
inline constexpr double kTwoPi = 6.28318530717959;

class ToneSynth {
  public:
    void SetFrequencies(double first, double second);
    void SetFirst(double first) { SetFrequencies(first, second_); }
    double first() const { return first_; }
    double second() const { return second_; }
    // Fills interleaved left/right samples (two per frame); time runs on from call to call.
    void Fill(std::span<int16_t> samples, bool sawtooth);

  private:
    double first_ = 0, second_ = 0;
    double omega1_ = 0, omega2_ = 0;
    double t_ = 0;
};

// DTMF key with index rc (row 1..4, column 1..4): the row and column frequencies.
std::optional<std::pair<double, double>> DtmfFrequencies(int rc);
wchar_t DtmfLabel(int rc);  // "1", "2", "3", "A", ... "*", "0", "#", "D"
// Note button n (1..8): C D E F G A B C.
double NoteFrequency(int n);
// The captions of the note buttons: Do Re Mi ... in Spanish, French and Romanian.
std::vector<std::wstring> NoteNames(int languageOffset);

// What the "Play" button does with the two frequency boxes.
struct OwnTone {
    enum Kind { kInvalid, kBeep, kWave } kind = kInvalid;
    double first = 0, second = 0;
};
// An empty box counts as 0 (and is set to "0"); a second frequency of 0 plays the first
// alone; above 5000 Hz alone the NT family uses the system beep.
OwnTone OwnFrequencies(std::wstring& first, std::wstring& second, std::wstring_view separator,
                       bool ntFamily);

}  // namespace vp::tools
