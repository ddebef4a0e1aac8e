// The volume library: mute, steps and the master level of the default playback device, through
// its endpoint volume. Every routine opens the device anew (the default device can change
// between two key presses) and fails quietly: no device, no change.
#include <windows.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>

namespace {

template <typename T>
class ComPtr {
  public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (pointer_) pointer_->Release();
    }
    T** out() { return &pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

  private:
    T* pointer_ = nullptr;
};

// COM for the length of one call, on whatever apartment the caller's thread already has.
class ComScope {
  public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }

  private:
    HRESULT result_;
};

// Runs `use` with the default render endpoint's volume; false when there is none.
template <typename Use>
bool WithEndpoint(Use&& use) {
    ComScope com;
    ComPtr<IMMDeviceEnumerator> devices;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(devices.out()))))
        return false;
    ComPtr<IMMDevice> device;
    if (FAILED(devices->GetDefaultAudioEndpoint(eRender, eConsole, device.out()))) return false;
    ComPtr<IAudioEndpointVolume> volume;
    if (FAILED(device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_INPROC_SERVER, nullptr,
                                reinterpret_cast<void**>(volume.out()))))
        return false;
    return SUCCEEDED(use(*volume.operator->()));
}

}  // namespace

extern "C" {

// 1 when muted, else 0 (also without a device).
__declspec(dllexport) int __stdcall GetMute() {
    BOOL muted = FALSE;
    if (!WithEndpoint([&](IAudioEndpointVolume& volume) { return volume.GetMute(&muted); }))
        return 0;
    return muted ? 1 : 0;
}

// 1 mutes, 0 unmutes.
__declspec(dllexport) void __stdcall SetMute(int mute) {
    WithEndpoint([&](IAudioEndpointVolume& volume) { return volume.SetMute(mute == 1, nullptr); });
}

__declspec(dllexport) void __stdcall VolumeStepDown() {
    WithEndpoint([](IAudioEndpointVolume& volume) { return volume.VolumeStepDown(nullptr); });
}

__declspec(dllexport) void __stdcall VolumeStepUp() {
    WithEndpoint([](IAudioEndpointVolume& volume) { return volume.VolumeStepUp(nullptr); });
}

// The master level, 0 to 1 (1 = full volume); outside values are clamped.
__declspec(dllexport) void __stdcall SetMasterVolume(float level) {
    if (!(level >= 0.0f)) level = 0.0f;  // NaN too
    if (level > 1.0f) level = 1.0f;
    WithEndpoint([&](IAudioEndpointVolume& volume) {
        return volume.SetMasterVolumeLevelScalar(level, nullptr);
    });
}

// The master level, 0 to 1; 0 without a device.
__declspec(dllexport) float __stdcall GetMasterVolume() {
    float level = 0.0f;
    if (!WithEndpoint([&](IAudioEndpointVolume& volume) {
            return volume.GetMasterVolumeLevelScalar(&level);
        }))
        return 0.0f;
    return level;
}

}  // extern "C"
