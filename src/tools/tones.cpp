/*
 * Sound and key rules for the tone frame. ToneSynth mixes two waves into interleaved 16-bit
 * stereo, and its running time carries phase from one Fill call to the next. The free functions
 * map DTMF keys (index row*10 + column) and note buttons to frequencies and captions, and
 * OwnFrequencies decides how the two typed frequencies are played.
 */
#include "tools/tones.h"

#include <cmath>

#include "core/text_catalogue.h"
#include "tools/number_text.h"

namespace vp::tools {

void ToneSynth::SetFrequencies(double first, double second) {
    // The angular frequencies are kept so that Fill only multiplies by time. Changing them does
    // not reset t_, so a tone set mid-play continues from the current time.
    omega1_ = kTwoPi * first;
    omega2_ = kTwoPi * second;
    first_ = first;
    second_ = second;
}

void ToneSynth::Fill(std::span<int16_t> samples, bool sawtooth) {
    // The sawtooth rises from -1 to 1 once per period, using the fraction of the turns: x = π
    // gives 2·0.5 − 1 = 0.
    auto wave = [sawtooth](double x) {
        if (!sawtooth) return std::sin(x);
        double turns = x / kTwoPi;
        return 2 * (turns - std::trunc(turns)) - 1;
    };
    // Samples are taken in pairs. An odd last sample in the span is left untouched, and a
    // 4800-frame buffer of 9600 samples advances t_ by 4800 / 28000 ≈ 0.171 s.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        t_ += 1.0 / kToneSampleRate;
        // Each wave reaches at most ±32000, so their average stays within ±32000 and always fits
        // int16_t.
        double mixed = (32000 * wave(omega2_ * t_) + 32000 * wave(omega1_ * t_)) / 2;
        auto sample = static_cast<int16_t>(std::lround(mixed));
        samples[i] = sample;
        samples[i + 1] = sample;
    }
}

std::optional<std::pair<double, double>> DtmfFrequencies(int rc) {
    static constexpr double kRows[] = {697, 770, 852, 941};
    static constexpr double kColumns[] = {1209, 1336, 1477, 1633};
    // Key 23 gives row 2 and column 3, so 770 Hz and 1477 Hz. Indices such as 15 or 50 fall
    // outside the 1..4 range and give no value.
    int row = rc / 10, column = rc % 10;
    if (row < 1 || row > 4 || column < 1 || column > 4) return std::nullopt;
    return std::pair{kRows[row - 1], kColumns[column - 1]};
}

wchar_t DtmfLabel(int rc) {
    static constexpr wchar_t kLabels[] = L"123A456B789C*0#D";
    int row = rc / 10, column = rc % 10;
    if (row < 1 || row > 4 || column < 1 || column > 4) return L'?';
    // The labels are laid out row by row: key 32 reads index 2·4 + 1 = 9, which is '8'.
    return kLabels[(row - 1) * 4 + column - 1];
}

double NoteFrequency(int n) {
    // Note 1 is a fixed value; notes 2 to 8 are 440 Hz scaled by a ratio, so note 2 gives 293.33
    // Hz. Any n outside 1..8 gives 0.
    switch (n) {
        case 1:
            return 260.74;
        case 2:
            return 440.0 * 2 / 3;
        case 3:
            return 440.0 * 3 / 4;
        case 4:
            return 440.0 * 64 / 81;
        case 5:
            return 440.0 * 8 / 9;
        case 6:
            return 440;
        case 7:
            return 440.0 * 9 / 8;
        case 8:
            return 440.0 * 32 / 27;
        default:
            return 0;
    }
}

std::vector<std::wstring> NoteNames(int languageOffset) {
    // Only these three language offsets get solfège names; every other offset gets letter names.
    if (languageOffset == lang::kSpanish || languageOffset == lang::kFrench ||
        languageOffset == lang::kRomanian)
        return {L"Do", L"Re", L"Mi", L"Fa", L"Sol", L"La", L"Si", L"Do"};
    return {L"C", L"D", L"E", L"F", L"G", L"A", L"B", L"C"};
}

OwnTone OwnFrequencies(std::wstring& first, std::wstring& second, std::wstring_view separator,
                       bool ntFamily) {
    // The boxes are passed by reference, so an empty box becomes "0" for the caller to write back.
    if (first.empty()) first = L"0";
    if (second.empty()) second = L"0";
    auto f1 = ParseNumber(first, separator), f2 = ParseNumber(second, separator);
    OwnTone tone;
    // A value that fails to parse, or a negative one, leaves the result as kInvalid.
    if (!f1 || !f2 || *f1 < 0 || *f2 < 0) return tone;
    tone.first = *f1;
    tone.second = *f2;
    // With "6000" and "0" on the NT family the result is a beep at 6000 Hz; elsewhere the same
    // input plays as a wave.
    if (*f2 == 0 && *f1 > 5000 && ntFamily) {
        tone.kind = OwnTone::kBeep;
        return tone;
    }
    // With 500 and 0 both waves get 500 Hz, so the note plays alone at full level. With 0 and 0
    // the result is still a wave, at 0 Hz.
    if (tone.second == 0 && tone.first != 0) tone.second = tone.first;
    tone.kind = OwnTone::kWave;
    return tone;
}

}  // namespace vp::tools
