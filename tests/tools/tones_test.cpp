/*
 * Checks ToneSynth, which fills interleaved stereo 16-bit buffers with two frequencies as a sine
 * or a sawtooth wave. Its phase carries on from one Fill call to the next. Also checks the DTMF
 * key table, note frequencies and names, and the parsing of user-typed frequencies. A Goertzel
 * filter over the left channel measures how strongly a buffer holds a given frequency.
 */
#include "tools/tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/text_catalogue.h"

namespace vp::tools {
namespace {

// Goertzel power of one frequency in the left channel, normalised by the length.
double Power(const std::vector<int16_t>& samples, double frequency) {
    // The Goertzel recurrence needs 2·cos(2πf / sample rate) for the frequency asked about.
    const double coefficient = 2 * std::cos(kTwoPi * frequency / kToneSampleRate);
    double s1 = 0, s2 = 0;
    // Stepping by 2 reads only the left sample of each interleaved frame.
    for (size_t i = 0; i < samples.size(); i += 2) {
        double s = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double n = samples.size() / 2.0;
    // Dividing the squared magnitude by n² keeps the power independent of buffer length, so fixed
    // thresholds work.
    return (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (n * n);
}

std::vector<int16_t> OneBuffer(double f1, double f2, bool sawtooth = false) {
    ToneSynth synth;
    synth.SetFrequencies(f1, f2);
    // One buffer holds kToneFramesPerBuffer frames of kToneChannels samples each.
    std::vector<int16_t> samples(kToneFramesPerBuffer * kToneChannels);
    synth.Fill(samples, sawtooth);
    return samples;
}

TEST(Tones, BufferLayout) {
    // 19200 bytes of 2-byte stereo frames are 4800 frames, the count the sawtooth test relies on.
    EXPECT_EQ(kToneBufferBytes, 19200);
    std::vector<int16_t> samples = OneBuffer(440, 440);
    // Both channels carry the same sample in every frame.
    for (size_t i = 0; i < samples.size(); i += 2) ASSERT_EQ(samples[i], samples[i + 1]);
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Two equal frequencies add in phase, so the peak must nearly reach full scale without passing
    // 32000.
    EXPECT_GT(peak, 31000);
    EXPECT_LE(peak, 32000);
}

TEST(Tones, EveryDtmfKeyHoldsItsRowAndColumnFrequencies) {
    const double rows[] = {697, 770, 852, 941};
    const double columns[] = {1209, 1336, 1477, 1633};
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            // A key code is row × 10 + column, each from 1 to 4.
            auto pair = DtmfFrequencies(r * 10 + c);
            ASSERT_TRUE(pair);
            std::vector<int16_t> samples = OneBuffer(pair->first, pair->second);
            const double row = Power(samples, rows[r - 1]);
            const double column = Power(samples, columns[c - 1]);
            // Each key's own row and column tone must be strong. Every other row or column tone
            // must stay below a hundredth of it.
            EXPECT_GT(row, 1e7) << r * 10 + c;
            EXPECT_GT(column, 1e7) << r * 10 + c;
            for (double other : rows) {
                if (other != rows[r - 1]) {
                    EXPECT_LT(Power(samples, other), row / 100) << r << c << " at " << other;
                }
            }
            for (double other : columns) {
                if (other != columns[c - 1]) {
                    EXPECT_LT(Power(samples, other), column / 100) << r << c << " at " << other;
                }
            }
        }
    }
    // Row 4 column 1 is '*', row 4 column 3 is '#', row 1 column 4 is 'A'.
    EXPECT_EQ(DtmfLabel(41), L'*');
    EXPECT_EQ(DtmfLabel(43), L'#');
    EXPECT_EQ(DtmfLabel(14), L'A');
    // A column or row of 5 is outside the table and gives no pair.
    EXPECT_FALSE(DtmfFrequencies(15));
    EXPECT_FALSE(DtmfFrequencies(50));
}

TEST(Tones, TimeRunsOnAcrossBuffers) {
    // Two buffers of one synth are one continuous wave: no jump at the seam.
    ToneSynth synth;
    synth.SetFrequencies(1000, 1000);
    std::vector<int16_t> first(kToneFramesPerBuffer * 2), second(kToneFramesPerBuffer * 2);
    synth.Fill(first, false);
    synth.Fill(second, false);
    // A sine of amplitude 32000 changes by at most 32000·2π·f / rate per frame. The seam between
    // the last left sample of the first buffer and the first of the second must stay within that,
    // so the phase carries over.
    const double step = 32000 * kTwoPi * 1000 / kToneSampleRate;  // largest change per frame
    EXPECT_LE(std::abs(second[0] - first[first.size() - 2]), step + 1);
    // The second buffer differs from the first because time has moved on.
    EXPECT_NE(first, second);
}

TEST(Tones, SawtoothRisesAndDrops) {
    std::vector<int16_t> samples = OneBuffer(100, 100, true);
    // 280 frames per period: a steady rise of about 228 per frame, then one drop.
    int drops = 0;
    for (size_t i = 2; i < samples.size(); i += 2) {
        int change = samples[i] - samples[i - 2];
        if (change < 0) {
            ++drops;
            EXPECT_LT(change, -60000);
        } else {
            // 280 frames rising by 228.6 span about 64000, so each drop falls by more than 60000.
            EXPECT_NEAR(change, 228.6, 2);
        }
    }
    // 4800 frames at 280 per period give about 17 drops.
    EXPECT_NEAR(drops, 4800 / 280, 1);
    EXPECT_GT(Power(samples, 100), 1e7);
}

TEST(Tones, NotesAndTheirNames) {
    // Note 6 is 440 and note 8 doubles note 1 (2 × 260.74). Note 9 is out of range and gives 0.
    // Name lists are indexed from 0.
    EXPECT_DOUBLE_EQ(NoteFrequency(6), 440);
    EXPECT_DOUBLE_EQ(NoteFrequency(1), 260.74);
    EXPECT_NEAR(NoteFrequency(8), 521.48, 0.01);
    EXPECT_EQ(NoteFrequency(9), 0);
    EXPECT_EQ(NoteNames(lang::kFrench)[4], L"Sol");
    EXPECT_EQ(NoteNames(lang::kEnglish)[6], L"B");
    EXPECT_EQ(NoteNames(lang::kGerman)[0], L"C");
}

TEST(Tones, OwnFrequencies) {
    std::wstring a = L"500", b = L"";
    // An empty second field is written back as "0", and a lone first frequency is used for both
    // tones.
    OwnTone tone = OwnFrequencies(a, b, L".", true);
    EXPECT_EQ(tone.kind, OwnTone::kWave);
    EXPECT_EQ(b, L"0");
    EXPECT_EQ(tone.first, 500);
    EXPECT_EQ(tone.second, 500);  // the first alone
    a = L"6000", b = L"0";
    // A single 6000 becomes a beep only when the last argument allows it; adding a second
    // frequency keeps it a wave.
    EXPECT_EQ(OwnFrequencies(a, b, L".", true).kind, OwnTone::kBeep);
    EXPECT_EQ(OwnFrequencies(a, b, L".", false).kind, OwnTone::kWave);
    a = L"6000", b = L"100";
    EXPECT_EQ(OwnFrequencies(a, b, L".", true).kind, OwnTone::kWave);
    a = L"44,5", b = L"0";
    // The decimal separator is passed in, so "44,5" reads as 44.5 with ",".
    EXPECT_EQ(OwnFrequencies(a, b, L",", true).first, 44.5);
    for (const wchar_t* bad : {L"abc", L"-5", L"1..2"}) {
        a = bad, b = L"0";
        // Letters, a minus sign and two separators are all refused.
        EXPECT_EQ(OwnFrequencies(a, b, L".", true).kind, OwnTone::kInvalid) << bad;
    }
}

}  // namespace
}  // namespace vp::tools
