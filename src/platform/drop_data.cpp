/*
 * Reads dropped files and text from an OLE data object, and implements a drop target that hands
 * one of them to a callback. Medium fetches one format as a global block and releases it when it
 * leaves scope; the free functions build on it. DropTarget covers registration and IUnknown.
 * TextOrFileDropTarget decides the effect at DragEnter, repeats it while the drag goes on, and on
 * Drop prefers a file path over text.
 */
#include "platform/drop_data.h"

#include <cstring>
#include <cwchar>

#include "base/guarded.h"
#include "platform/file_helpers.h"

namespace vp::win {

namespace {

// One clipboard format of a data object as a global memory block.
class Medium {
  public:
    Medium(IDataObject* data, CLIPFORMAT format) {
        FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // Only TYMED_HGLOBAL is asked for, and the storage medium is released only when GetData
        // succeeded.
        ok_ = data && SUCCEEDED(data->GetData(&wanted, &medium_));
    }
    ~Medium() {
        if (ok_) ReleaseStgMedium(&medium_);
    }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    HGLOBAL global() const {
        return ok_ && medium_.tymed == TYMED_HGLOBAL ? medium_.hGlobal : nullptr;
    }

  private:
    STGMEDIUM medium_{};
    bool ok_ = false;
};

}  // namespace

bool OffersFormat(IDataObject* data, CLIPFORMAT format) {
    FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // Only S_OK counts; any other result, including S_FALSE, means the format is not offered.
    return data && data->QueryGetData(&wanted) == S_OK;
}

bool OffersText(IDataObject* data) {
    return OffersFormat(data, CF_UNICODETEXT) || OffersFormat(data, CF_TEXT);
}

bool FirstDroppedFile(IDataObject* data, std::wstring* path) {
    Medium medium(data, CF_HDROP);
    // A missing medium passes a null drop, which gives an empty list and so false.
    const std::vector<std::wstring> paths = DroppedFilePaths(static_cast<HDROP>(medium.global()));
    if (paths.empty()) return false;
    *path = paths.front();
    return true;
}

bool DroppedText(IDataObject* data, std::wstring* text) {
    {
        // This sits in its own scope so the Unicode medium is released before CF_TEXT is asked
        // for.
        Medium medium(data, CF_UNICODETEXT);
        if (HGLOBAL global = medium.global()) {
            const auto* chars = static_cast<const wchar_t*>(GlobalLock(global));
            if (chars) {
                // The null search is bounded by the block size, so a text without a terminator
                // stops at the block's end.
                const size_t limit = GlobalSize(global) / sizeof(wchar_t);
                text->assign(chars, wcsnlen(chars, limit));
                GlobalUnlock(global);
                return true;
            }
        }
    }
    Medium medium(data, CF_TEXT);
    HGLOBAL global = medium.global();
    const auto* bytes = global ? static_cast<const char*>(GlobalLock(global)) : nullptr;
    if (!bytes) return false;
    const int length = static_cast<int>(strnlen(bytes, GlobalSize(global)));
    // The first call measures and the second converts in the ANSI code page; an empty CF_TEXT
    // yields an empty text and still returns true.
    const int wide = MultiByteToWideChar(CP_ACP, 0, bytes, length, nullptr, 0);
    text->assign(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes, length, text->data(), wide);
    GlobalUnlock(global);
    return true;
}

// ---- DropTarget ------------------------------------------------------------------------------

bool DropTarget::Register(HWND window) {
    // Dropping any earlier registration first keeps one object registered with at most one window.
    Revoke();
    if (FAILED(RegisterDragDrop(window, this))) return false;
    window_ = window;
    return true;
}

void DropTarget::Revoke() {
    if (window_) RevokeDragDrop(window_);
    window_ = nullptr;
}

HRESULT DropTarget::QueryInterface(REFIID id, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        // Each interface handed out is counted, as COM expects of QueryInterface.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// ---- TextOrFileDropTarget --------------------------------------------------------------------

HRESULT TextOrFileDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    // DragOver gets no data object, so the effect decided here is remembered for it.
    effect_ = OffersFormat(data, CF_HDROP) || OffersText(data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    *effect = effect_;
    return S_OK;
}

HRESULT TextOrFileDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
    *effect = effect_;
    return S_OK;
}

HRESULT TextOrFileDropTarget::DragLeave() {
    effect_ = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT TextOrFileDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    *effect = DROPEFFECT_NONE;
    effect_ = DROPEFFECT_NONE;
    // Nothing may escape into the dragging program.
    const bool dropped = Guarded("drop", [&] {
        std::wstring text;
        if (FirstDroppedFile(data, &text)) {
            handler_(text, true);
            *effect = DROPEFFECT_COPY;
        } else if (DroppedText(data, &text)) {
            handler_(text, false);
            *effect = DROPEFFECT_COPY;
        } else {
            MessageBeep(MB_OK);  // offered, but nothing could be read
        }
    });
    // When Guarded reports failure, the source is told that nothing was taken.
    if (!dropped) *effect = DROPEFFECT_NONE;
    return S_OK;
}

}  // namespace vp::win
