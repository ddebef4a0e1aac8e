// The volume hotkeys window `Quickvol`: loaded hidden while the note bar's volume switch is on,
// it polls the four keys every 30 ms and changes the volume through the volume library; with
// the volume scale on it shows itself for 800 ms as a bar (red while muted).
//
// Controls: `Label1` the bar (painted), `Command1` the "X" button (also Escape).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/handles.h"
#include "tools/volume_keys.h"
#include "ui/kit.h"

namespace vp::tools {

// vpvolvi.dll, loaded by full path from the program's folder; every routine does nothing (or
// answers 0) when the library or a routine is missing.
class VolumeLibraryDll : public VolumeLibrary {
  public:
    explicit VolumeLibraryDll(const std::wstring& path);
    ~VolumeLibraryDll() override;
    VolumeLibraryDll(const VolumeLibraryDll&) = delete;
    VolumeLibraryDll& operator=(const VolumeLibraryDll&) = delete;
    bool loaded() const { return module_ != nullptr; }

    int GetMute() override;
    void SetMute(int mute) override;
    void VolumeStepDown() override;
    void VolumeStepUp() override;
    void SetMasterVolume(float level) override;
    float GetMasterVolume() override;

  private:
    HMODULE module_ = nullptr;
    int(WINAPI* getMute_)() = nullptr;
    void(WINAPI* setMute_)(int) = nullptr;
    void(WINAPI* stepDown_)() = nullptr;
    void(WINAPI* stepUp_)() = nullptr;
    void(WINAPI* setMaster_)(float) = nullptr;
    float(WINAPI* getMaster_)() = nullptr;
};

struct QuickVolumeOptions {
    VolumeKeyCodes keys;
    bool showScale = true;  // VolScale
};

struct QuickVolumeHost {
    // True while the keys must rest (a reminder alert is on the screen).
    std::function<bool()> paused;
    // When the bar hides: the main window or the wake strip gets its topmost place back.
    std::function<void()> restoreTopmost;
    // The key states; GetAsyncKeyState when empty (tests give their own).
    std::function<int16_t(int)> keyState;
};

class QuickVolumeWindow : public ui::Window {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.Quickvol";
    static constexpr UINT_PTR kPollTimer = 1, kHideTimer = 2;

    QuickVolumeWindow(VolumeLibrary& library, QuickVolumeHost host);
    ~QuickVolumeWindow() override;

    // Loads the window hidden and starts the key poll.
    bool Load(const QuickVolumeOptions& options);
    void SetOptions(const QuickVolumeOptions& options) { options_ = options; }
    bool loaded() const { return hwnd() != nullptr; }
    const VolumeState& state() const { return state_; }
    // One key's action, as the poll does it.
    void Act(VolumeKey key);

  protected:
    bool OnCreate() override;
    bool OnPaint() override;
    bool OnEraseBackground(HDC) override { return true; }
    bool OnTimer(UINT_PTR id) override;
    bool OnMouse(UINT message, POINT client, WPARAM keys) override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnKey(UINT message, WPARAM key, LPARAM flags) override;

  private:
    void HideBar();

    VolumeLibrary& library_;
    QuickVolumeHost host_;
    QuickVolumeOptions options_;
    VolumeState state_;
    win::UniqueFont buttonFont_;
};

}  // namespace vp::tools
