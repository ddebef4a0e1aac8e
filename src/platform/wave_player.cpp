/*
 * Plays tones through wave output device 0 with a small ring of buffers. Open sets the PCM format
 * and readies the buffers; QueueNext is then called repeatedly to refill whichever buffer the
 * device has finished with and queue it again, and Close gives every buffer back. The device is
 * opened without a callback, so a buffer's WHDR_DONE flag is the only sign that it is free.
 */
#include "platform/wave_player.h"

namespace vp::win {

bool WavePlayer::Open(std::wstring* error) {
    // A second Open on an open device does nothing and succeeds.
    if (device_) return true;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = tools::kToneChannels;
    format.nSamplesPerSec = tools::kToneSampleRate;
    format.wBitsPerSample = 16;
    // One frame is two 16-bit samples, 4 bytes, and the byte rate is the sample rate times that.
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = tools::kToneSampleRate * 4;
    MMRESULT result = waveOutOpen(&device_, 0, &format, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
        device_ = nullptr;
        if (error) {
            wchar_t text[MAXERRORLENGTH] = {};
            if (waveOutGetErrorTextW(result, text, MAXERRORLENGTH) != MMSYSERR_NOERROR || !*text)
                swprintf(text, MAXERRORLENGTH, L"error %u", static_cast<unsigned>(result));
            *error = text;
        }
        return false;
    }
    for (Buffer& buffer : buffers_) {
        buffer.samples.assign(tools::kToneFramesPerBuffer * tools::kToneChannels, 0);
        buffer.header = WAVEHDR{};
        buffer.header.dwFlags = WHDR_DONE;  // free for the first fill
        buffer.prepared = false;
    }
    return true;
}

bool WavePlayer::QueueNext(tools::ToneSynth& synth, bool sawtooth) {
    if (!device_) return false;
    for (Buffer& buffer : buffers_) {
        // A buffer still playing lacks WHDR_DONE and is skipped.
        if (!(buffer.header.dwFlags & WHDR_DONE)) continue;
        // A header must be unprepared before its data is refilled and it is prepared again.
        if (buffer.prepared) {
            waveOutUnprepareHeader(device_, &buffer.header, sizeof(WAVEHDR));
            buffer.prepared = false;
        }
        synth.Fill(buffer.samples, sawtooth);
        buffer.header = WAVEHDR{};
        buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.samples.data());
        buffer.header.dwBufferLength = tools::kToneBufferBytes;
        if (waveOutPrepareHeader(device_, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            // Marking it done again lets the next call pick this buffer.
            buffer.header.dwFlags = WHDR_DONE;
            return false;
        }
        buffer.prepared = true;
        if (waveOutWrite(device_, &buffer.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            waveOutUnprepareHeader(device_, &buffer.header, sizeof(WAVEHDR));
            buffer.prepared = false;
            buffer.header.dwFlags = WHDR_DONE;
            return false;
        }
        return true;
    }
    return false;
}

void WavePlayer::Close() {
    if (!device_) return;
    // Restart undoes any pause, and reset then returns every queued buffer, so each can be
    // unprepared before the device is closed.
    waveOutRestart(device_);
    waveOutReset(device_);
    for (Buffer& buffer : buffers_) {
        if (buffer.prepared) waveOutUnprepareHeader(device_, &buffer.header, sizeof(WAVEHDR));
        buffer.prepared = false;
    }
    waveOutClose(device_);
    device_ = nullptr;
}

}  // namespace vp::win
