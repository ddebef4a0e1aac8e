/*
 * VolumeLibraryDll binds the library's exported routines by name when it is constructed, and each
 * wrapper checks its pointer before calling it. QuickVolumeWindow is created hidden by the first
 * Load; every Load reads the mute state and volume and (re)starts the poll timer. Each poll tick
 * asks PollVolumeKeys for a pressed key using the host's key-state function, and Act applies it
 * through ApplyVolumeKey. With the scale on, Act also shows the bar topmost and restarts the hide
 * timer. HideBar, reached from that timer, the X button or Escape, hides the bar and hands the
 * topmost place back to the host.
 */
#include "tools/ui/quick_volume_window.h"

namespace vp::tools {

namespace {

constexpr int kWidth = 417, kHeight = 41;  // 96-DPI pixels
constexpr int kCloseId = 100;
constexpr UINT kPollMs = 30, kHideMs = 800;

// A null module or a missing export leaves the pointer null. The cast goes through void* to turn
// GetProcAddress's result into the typed pointer.
template <typename Function>
void Bind(HMODULE module, const char* name, Function& function) {
    function =
        module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

}  // namespace

VolumeLibraryDll::VolumeLibraryDll(const std::wstring& path)
    : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
    Bind(module_, "GetMute", getMute_);
    Bind(module_, "SetMute", setMute_);
    Bind(module_, "VolumeStepDown", stepDown_);
    Bind(module_, "VolumeStepUp", stepUp_);
    Bind(module_, "SetMasterVolume", setMaster_);
    Bind(module_, "GetMasterVolume", getMaster_);
}

VolumeLibraryDll::~VolumeLibraryDll() {
    if (module_) FreeLibrary(module_);
}

int VolumeLibraryDll::GetMute() { return getMute_ ? getMute_() : 0; }
void VolumeLibraryDll::SetMute(int mute) {
    if (setMute_) setMute_(mute);
}
void VolumeLibraryDll::VolumeStepDown() {
    if (stepDown_) stepDown_();
}
void VolumeLibraryDll::VolumeStepUp() {
    if (stepUp_) stepUp_();
}
void VolumeLibraryDll::SetMasterVolume(float level) {
    if (setMaster_) setMaster_(level);
}
float VolumeLibraryDll::GetMasterVolume() { return getMaster_ ? getMaster_() : 0.0f; }

QuickVolumeWindow::QuickVolumeWindow(VolumeLibrary& library, QuickVolumeHost host)
    : library_(library), host_(std::move(host)) {}

QuickVolumeWindow::~QuickVolumeWindow() = default;

bool QuickVolumeWindow::Load(const QuickVolumeOptions& options) {
    options_ = options;
    if (!hwnd()) {
        const ui::Dpi dpi = ui::Dpi::System();
        ui::WindowSpec spec;
        spec.exStyle = WS_EX_TOOLWINDOW;
        spec.style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
        spec.title = L"Vellumpad Volume";
        spec.width = dpi.Scale(kWidth);
        spec.height = dpi.Scale(kHeight);
        // Centred low on the work area, where a volume display is expected.
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // For example, a work area 1920 px wide at 96 DPI gives x = (1920 − 417) / 2 = 751; y
        // leaves 80 scaled pixels between the bar and the bottom.
        spec.x = work.left + (work.right - work.left - spec.width) / 2;
        spec.y = work.bottom - spec.height - dpi.Scale(80);
        if (!Create({kClassName}, spec)) return false;
    }
    // Only a return of 1 counts as muted. The level, from 0 to 1, is rounded to a percentage:
    // 0.456 gives 45.6 + 0.5 = 46.1, which truncates to 46.
    state_.muted = library_.GetMute() == 1;
    state_.volume = static_cast<int>(library_.GetMasterVolume() * 100.0f + 0.5f);
    // SetTimer with an existing id replaces that timer, so repeated Loads never stack polls.
    SetTimer(hwnd(), kPollTimer, kPollMs, nullptr);
    return true;
}

bool QuickVolumeWindow::OnCreate() {
    const ui::Dpi dpi = ui::Dpi::Of(hwnd());
    buttonFont_ = ui::CreatePointFont(L"Arial", 8, dpi, FW_BOLD);
    ui::AddControl(hwnd(),
                   {L"BUTTON", kCloseId, L"X", BS_PUSHBUTTON | WS_VISIBLE, kWidth - 22, 2, 18, 18},
                   dpi, buttonFont_.get());
    return true;
}

bool QuickVolumeWindow::OnPaint() {
    win::PaintDC paint(hwnd());
    RECT client{};
    GetClientRect(hwnd(), &client);
    HDC dc = paint.get();
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT bar = client;
    // VolumeBarWidth scales the volume, out of 100, to the client width. The brush is created and
    // deleted on each paint.
    bar.right = client.left + VolumeBarWidth(state_.volume, 100, client.right - client.left);
    HBRUSH colour = CreateSolidBrush(state_.muted ? RGB(220, 0, 0) : RGB(0, 0, 220));
    FillRect(dc, &bar, colour);
    DeleteObject(colour);
    return true;
}

void QuickVolumeWindow::Act(VolumeKey key) {
    if (options_.showScale) {
        // Each action restarts the 800 ms, so the bar hides 800 ms after the last key.
        SetTimer(hwnd(), kHideTimer, kHideMs, nullptr);  // restarted by every action
        SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    state_ = ApplyVolumeKey(key, library_);
    if (options_.showScale) {
        InvalidateRect(hwnd(), nullptr, FALSE);
        UpdateWindow(hwnd());
    }
}

bool QuickVolumeWindow::OnTimer(UINT_PTR id) {
    if (id == kPollTimer) {
        // While paused, keys are ignored but the timer keeps running.
        if (host_.paused && host_.paused()) return true;
        const auto keyState =
            host_.keyState ? host_.keyState : std::function<int16_t(int)>([](int vk) {
                return static_cast<int16_t>(GetAsyncKeyState(vk));
            });
        if (const auto key = PollVolumeKeys(options_.keys, keyState)) Act(*key);
        return true;
    }
    if (id == kHideTimer) {
        HideBar();
        return true;
    }
    return false;
}

void QuickVolumeWindow::HideBar() {
    // The hide timer is stopped so it cannot fire again. The bar drops its topmost place before
    // hiding, and only then does the host take it back.
    KillTimer(hwnd(), kHideTimer);
    SetWindowPos(hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(hwnd(), SW_HIDE);
    if (host_.restoreTopmost) host_.restoreTopmost();
}

bool QuickVolumeWindow::OnMouse(UINT message, POINT, WPARAM) {
    if (message != WM_LBUTTONDOWN) return false;
    // Dragged by its whole area, as by a caption.
    ReleaseCapture();
    SendMessageW(hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return true;
}

bool QuickVolumeWindow::OnCommand(int id, int, HWND) {
    if (id != kCloseId && id != IDCANCEL) return false;
    HideBar();
    return true;
}

bool QuickVolumeWindow::OnKey(UINT message, WPARAM key, LPARAM) {
    if (message == WM_KEYDOWN && key == VK_ESCAPE) {
        HideBar();
        return true;
    }
    return false;
}

}  // namespace vp::tools
