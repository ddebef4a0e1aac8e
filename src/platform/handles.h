// RAII owners for Win32 handles. Each closes its handle with the matching function.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace vp::win {

// Move-only owner of one handle. Traits supplies the handle type, the empty value (Invalid), the
// test for a live handle (IsValid) and the function that frees it (Close). A moved-from owner
// holds Invalid(), so a handle has one owner to close it.
template <typename Traits>
class UniqueHandle {
  public:
    using Handle = typename Traits::Handle;
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    // Self-move keeps the handle: release empties this object first, so reset finds nothing to
    // close and stores the same handle back.
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    // Goes through Traits::IsValid, so for kernel handles both null and INVALID_HANDLE_VALUE test
    // false.
    explicit operator bool() const { return Traits::IsValid(handle_); }
    // Hands the handle to the caller without closing it; the owner is empty afterwards.
    Handle release() { return std::exchange(handle_, Traits::Invalid()); }
    void reset(Handle handle = Traits::Invalid()) {
        if (Traits::IsValid(handle_)) Traits::Close(handle_);
        handle_ = handle;
    }
    // For APIs that return a handle through an out-parameter. The old handle is closed first, so
    // writing into the slot cannot leak it.
    Handle* put() {
        reset();
        return &handle_;
    }

  private:
    Handle handle_ = Traits::Invalid();
};

// The empty value is null, yet IsValid also rejects INVALID_HANDLE_VALUE, so a failed CreateFile
// stored here is never passed to CloseHandle.
struct KernelHandleTraits {  // CreateFile, processes, events: INVALID_HANDLE_VALUE or null
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { CloseHandle(h); }
};
struct RegKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};
struct WindowTraits {
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { DestroyWindow(h); }
};
template <typename T>
struct GdiObjectTraits {
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};
struct HookTraits {
    using Handle = HHOOK;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { UnhookWindowsHookEx(h); }
};
struct MenuTraits {
    using Handle = HMENU;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { DestroyMenu(h); }
};
struct IconTraits {  // CreateIcon*, LoadImage with LR_DEFAULTSIZE of a non-shared icon
    using Handle = HICON;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { DestroyIcon(h); }
};
// FindFirstFileW reports failure as INVALID_HANDLE_VALUE, so that is the empty value here; null is
// rejected as well.
struct FindTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { FindClose(h); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueRegKey = UniqueHandle<RegKeyTraits>;
using UniqueWindow = UniqueHandle<WindowTraits>;
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueHook = UniqueHandle<HookTraits>;
using UniqueMenu = UniqueHandle<MenuTraits>;
using UniqueFind = UniqueHandle<FindTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;

// A DC from GetDC, released to its window.
class WindowDC {
  public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    // GetDC returns null on failure; ReleaseDC is then skipped, and get() gives null to the
    // caller.
    ~WindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// A memory DC compatible with another DC (null: the screen), deleted with DeleteDC.
class MemoryDC {
  public:
    explicit MemoryDC(HDC compatibleWith = nullptr) : dc_(CreateCompatibleDC(compatibleWith)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (dc_) DeleteDC(dc_);
    }
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

// BeginPaint and EndPaint of one WM_PAINT.
class PaintDC {
  public:
    explicit PaintDC(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    ~PaintDC() { EndPaint(window_, &paint_); }
    HDC get() const { return dc_; }
    const RECT& dirty() const { return paint_.rcPaint; }

  private:
    HWND window_;
    // paint_ is declared before dc_, so its {} initialiser runs before BeginPaint fills it.
    // Declaring it after dc_ would wipe what BeginPaint wrote.
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Selects an object into a DC for a scope.
class SelectedObject {
  public:
    // Restores the previously selected object at scope exit; when SelectObject fails it returns
    // null and nothing is restored. Locals are destroyed in reverse order, so an owner such as
    // UniqueFont declared before this object is deleted only after its object is deselected.
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (old_) SelectObject(dc_, old_);
    }

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// COM initialised for the scope of this object (apartment threaded).
class ComScope {
  public:
    // ok_ is true for both S_OK and S_FALSE, each of which needs a matching CoUninitialize. A
    // failure such as RPC_E_CHANGED_MODE leaves nothing to undo.
    ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (ok_) CoUninitialize();
    }

  private:
    bool ok_;
};

}  // namespace vp::win
