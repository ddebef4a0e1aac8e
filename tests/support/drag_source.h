// The dragging side of a drag and drop started by a test: the data goes through the clipboard
// (as one format, or what another program put there) and DoDragDrop carries it to a point of
// the screen, where the window under it gets DragEnter, DragOver and Drop as from any program.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "support/clipboard_contents.h"

namespace vp::test {

// Lets the mouse rest over the target for a few of the drag's steps, then drops.
class DropAfterAWhile : public IDropSource {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IDropSource)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    // Lives on the stack of the drag.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
        return ++steps_ < 4 ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

  private:
    int steps_ = 0;
};

// Puts one clipboard format holding `bytes` on the clipboard.
inline void PutOnClipboard(UINT format, const void* bytes, size_t size) {
    const auto* first = static_cast<const uint8_t*>(bytes);
    ASSERT_TRUE(FillClipboard(nullptr, {{format, Bytes(first, first + size)}}));
}

// Drags what the clipboard holds to a point of the screen and drops it there; the effect the
// target chose (DROPEFFECT_NONE when it refused). OLE must be initialised on the thread.
inline DWORD DragClipboardTo(POINT at) {
    SetCursorPos(at.x, at.y);
    IDataObject* data = nullptr;
    if (FAILED(OleGetClipboard(&data))) return DROPEFFECT_NONE;
    DropAfterAWhile source;
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(data, &source, DROPEFFECT_COPY, &effect);
    data->Release();
    return effect;
}

// The same onto the middle of a window.
inline DWORD DragClipboardOnto(HWND target) {
    RECT box{};
    GetWindowRect(target, &box);
    return DragClipboardTo({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

}  // namespace vp::test
