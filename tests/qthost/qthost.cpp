// qthost.exe: a small test container for the toolbar text control. It creates the control by
// its class id through CoCreateInstance, as a desk toolbar would, and hosts it in place in a
// strip along its top. Not shipped; the end-to-end tests drive the control through it.
//
// What it tells the tests (window properties of its top-level window, class VPQuickTextHost):
//   "VPQuickTextHost.Result"     1 when creating and activating the control worked, else the
//                                failing HRESULT (a property cannot hold 0)
//   "VPQuickTextHost.MouseMoves" how many WM_MOUSEMOVE the host's window received
// Closing the window closes the control (it withdraws its handle and says bye) and ends.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>

#include "quicktext/quick_text_ids.h"

namespace {

constexpr wchar_t kHostClass[] = L"VPQuickTextHost";
constexpr wchar_t kResultProperty[] = L"VPQuickTextHost.Result";
constexpr wchar_t kMovesProperty[] = L"VPQuickTextHost.MouseMoves";
constexpr int kStripHeight = 26;  // pixels at 96 dots per inch
constexpr int kMargin = 8;

int gDpi = 96;

int Scaled(int pixels) { return MulDiv(pixels, gDpi, 96); }

// The container side of the control: client site and in-place site in one object that lives as
// long as the host window.
class HostSite : public IOleClientSite, public IOleInPlaceSite {
  public:
    explicit HostSite(HWND window) : window_(window) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) {
            *object = static_cast<IOleInPlaceSite*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;  // the site lives as long as the host: no counting
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker) *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** container) override {
        if (container) *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceSite
    STDMETHODIMP GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = window_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  LPRECT position, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override {
        if (frame) *frame = nullptr;
        if (document) *document = nullptr;
        if (position) *position = ControlRect();
        if (clip) *clip = ControlRect();
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = window_;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // The strip the control fills: the host's width less margins, one toolbar row high.
    RECT ControlRect() const {
        RECT client{};
        GetClientRect(window_, &client);
        return RECT{Scaled(kMargin), Scaled(kMargin), client.right - Scaled(kMargin),
                    Scaled(kMargin) + Scaled(kStripHeight)};
    }

  private:
    HWND window_;
};

struct Host {
    HWND window = nullptr;
    HostSite* site = nullptr;
    IOleObject* control = nullptr;
    LONG moves = 0;

    HRESULT CreateControl() {
        CLSID clsid{};
        HRESULT result = CLSIDFromString(std::wstring(vp::quicktext::kClassId).c_str(), &clsid);
        if (FAILED(result)) return result;
        result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&control));
        if (FAILED(result)) return result;
        DWORD status = 0;
        control->GetMiscStatus(DVASPECT_CONTENT, &status);
        if (status & OLEMISC_SETCLIENTSITEFIRST) control->SetClientSite(site);
        IPersistStreamInit* persist = nullptr;
        if (SUCCEEDED(control->QueryInterface(IID_IPersistStreamInit,
                                              reinterpret_cast<void**>(&persist)))) {
            persist->InitNew();
            persist->Release();
        }
        if (!(status & OLEMISC_SETCLIENTSITEFIRST)) control->SetClientSite(site);
        const RECT place = site->ControlRect();
        return control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, window, &place);
    }

    void Place() {
        if (!control) return;
        IOleInPlaceObject* inPlace = nullptr;
        if (SUCCEEDED(control->QueryInterface(IID_IOleInPlaceObject,
                                              reinterpret_cast<void**>(&inPlace)))) {
            const RECT place = site->ControlRect();
            inPlace->SetObjectRects(&place, &place);
            inPlace->Release();
        }
    }

    void CloseControl() {
        if (!control) return;
        control->Close(OLECLOSE_NOSAVE);
        control->SetClientSite(nullptr);
        control->Release();
        control = nullptr;
    }
};

Host gHost;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            gHost.Place();
            return 0;
        case WM_MOUSEMOVE:
            // The control forwards moves over itself here, without coordinates.
            SetPropW(window, kMovesProperty,
                     reinterpret_cast<HANDLE>(static_cast<INT_PTR>(++gHost.moves)));
            return 0;
        case WM_CLOSE:
            gHost.CloseControl();
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            RemovePropW(window, kResultProperty);
            RemovePropW(window, kMovesProperty);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    SetProcessDPIAware();
    if (FAILED(OleInitialize(nullptr))) return 2;
    {
        HDC screen = GetDC(nullptr);
        gDpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = HostProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    windowClass.lpszClassName = kHostClass;
    RegisterClassExW(&windowClass);

    gHost.window = CreateWindowExW(0, kHostClass, L"Quick text host", WS_OVERLAPPEDWINDOW, 40, 40,
                                   Scaled(520), Scaled(110), nullptr, nullptr, instance, nullptr);
    if (!gHost.window) return 3;
    HostSite site(gHost.window);
    gHost.site = &site;
    ShowWindow(gHost.window, SW_SHOWNORMAL);
    const HRESULT result = gHost.CreateControl();
    SetPropW(gHost.window, kResultProperty,
             reinterpret_cast<HANDLE>(static_cast<INT_PTR>(result == S_OK ? 1 : result)));
    SetPropW(gHost.window, kMovesProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0)));
    SetWindowTextW(gHost.window,
                   SUCCEEDED(result) ? L"Quick text host" : L"Quick text host: failed");

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    gHost.CloseControl();
    OleUninitialize();
    return SUCCEEDED(result) ? 0 : 1;
}
