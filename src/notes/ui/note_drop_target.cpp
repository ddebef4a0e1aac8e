/*
 * Implements the note window's OLE drop target and the source side of dragging selected text out.
 * DragEnter classifies a drag once into kind_ as the note's own text, files or foreign text.
 * DragOver and Drop reuse that kind through Effect, and Drop hands the data to the matching
 * handler inside Guarded. DragBegins holds the mouse capture until the pointer leaves the system
 * drag rectangle or the button goes up. DragTextOut then runs DoDragDrop with a TextDataObject and
 * a TextDropSource kept on its stack, offering the text as CF_UNICODETEXT.
 */
#include "notes/ui/note_drop_target.h"

#include <shlobj.h>
#include <windowsx.h>

#include <atomic>
#include <cstring>
#include <utility>

#include "base/guarded.h"
#include "platform/file_helpers.h"

namespace vp {
namespace {

// The paths of a file drop.
std::vector<std::wstring> DroppedPaths(IDataObject* data) {
    // Only CF_HDROP in global memory is asked for; a failure or another medium gives an empty
    // list.
    FORMATETC wanted{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (!data || FAILED(data->GetData(&wanted, &medium))) return {};
    std::vector<std::wstring> paths;
    if (medium.tymed == TYMED_HGLOBAL) paths = DroppedFilePaths(static_cast<HDROP>(medium.hGlobal));
    // Released after every successful GetData, once the paths have been copied out.
    ReleaseStgMedium(&medium);
    return paths;
}

// The note's selected text as a data object: Unicode text, in the one format every text
// target takes.
class TextDataObject : public IDataObject {
  public:
    explicit TextDataObject(std::wstring text) : text_(std::move(text)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count starts at 1 and nothing deletes the object at zero: DragTextOut keeps both objects
    // on its stack for the length of DoDragDrop.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        // Includes the terminator, so 5 characters give 12 bytes.
        const size_t bytes = (text_.size() + 1) * sizeof(wchar_t);
        HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (!global) return E_OUTOFMEMORY;
        void* target = GlobalLock(global);
        if (!target) {
            GlobalFree(global);
            return E_OUTOFMEMORY;
        }
        std::memcpy(target, text_.c_str(), bytes);
        GlobalUnlock(global);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = global;
        // A null pUnkForRelease leaves freeing the HGLOBAL to the receiver through
        // ReleaseStgMedium.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format) return E_INVALIDARG;
        if (format->cfFormat != CF_UNICODETEXT) return DV_E_FORMATETC;
        if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        // Tells the caller to use its own FORMATETC unchanged.
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // Exactly one format is enumerated, the one QueryGetData accepts.
        return SHCreateStdEnumFmtEtc(1, &text, formats);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

  private:
    std::wstring text_;
    std::atomic<ULONG> references_{1};
};

// The dragging side: drops when the left button goes up, stops at Escape.
class TextDropSource : public IDropSource {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
            *object = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) return DRAGDROP_S_CANCEL;
        // The drag continues while the left button is held; releasing it drops.
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

  private:
    std::atomic<ULONG> references_{1};
};

}  // namespace

// Own text is moved, or copied with Ctrl, while files and foreign text are copied. If the source
// does not allow the wanted effect, copy is offered when allowed and none otherwise. For example,
// a move with allowed = COPY yields COPY, and with allowed = LINK it yields NONE.
DWORD NoteDropTarget::Effect(DWORD keys, DWORD allowed) const {
    DWORD wanted = DROPEFFECT_NONE;
    switch (kind_) {
        case Kind::None:
            break;
        case Kind::Own:
            // ownTextTaken returning false refuses the note's own text at this point, whatever the
            // keys.
            if (handlers_.ownTextTaken && !handlers_.ownTextTaken()) return DROPEFFECT_NONE;
            wanted = (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
            break;
        case Kind::Files:
        case Kind::Text:
            wanted = DROPEFFECT_COPY;
            break;
    }
    if (!(allowed & wanted)) wanted = allowed & DROPEFFECT_COPY;
    return wanted;
}

HRESULT NoteDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    // A drag started by this note is recognised through ownDragRunning, not through its data
    // object.
    const bool own = handlers_.ownDragRunning && handlers_.ownDragRunning();
    if (own) {
        // The window does not take the note's own text; the note moves it.
        kind_ = handlers_.ownText ? Kind::Own : Kind::None;
    } else if (win::OffersFormat(data, CF_HDROP)) {
        kind_ = Kind::Files;
    } else if (win::OffersText(data)) {
        kind_ = Kind::Text;
    } else {
        kind_ = Kind::None;
    }
    *effect = Effect(keys, *effect);
    return S_OK;
}

HRESULT NoteDropTarget::DragOver(DWORD keys, POINTL, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    *effect = Effect(keys, *effect);
    return S_OK;
}

HRESULT NoteDropTarget::DragLeave() {
    kind_ = Kind::None;
    return S_OK;
}

HRESULT NoteDropTarget::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    // kind_ is reset before any handler runs, so the next drag starts fresh even if a handler
    // throws.
    const Kind kind = std::exchange(kind_, Kind::None);
    DWORD chosen = DROPEFFECT_NONE;
    // A handler's fault must not cross back into OLE.
    Guarded("note drop", [&] {
        switch (kind) {
            case Kind::None:
                break;
            case Kind::Own: {
                const bool copy = (keys & MK_CONTROL) != 0;
                // No null check is needed here: DragEnter chooses Kind::Own only when ownText is
                // set.
                if (handlers_.ownText({point.x, point.y}, copy))
                    chosen = copy ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
                break;
            }
            case Kind::Files: {
                const std::vector<std::wstring> paths = DroppedPaths(data);
                if (!paths.empty() && handlers_.files) {
                    handlers_.files(paths);
                    chosen = DROPEFFECT_COPY;
                }
                break;
            }
            case Kind::Text: {
                std::wstring text;
                if (win::DroppedText(data, &text) && handlers_.text) {
                    handlers_.text(text);
                    chosen = DROPEFFECT_COPY;
                }
                break;
            }
        }
    });
    *effect = chosen & *effect;
    return S_OK;
}

bool DragBegins(HWND window, POINT screen) {
    // A non-negative GetKeyState means the left button is already up, so no drag starts.
    if (GetKeyState(VK_LBUTTON) >= 0) return false;
    const int width = GetSystemMetrics(SM_CXDRAG), height = GetSystemMetrics(SM_CYDRAG);
    // The still rectangle reaches SM_CXDRAG and SM_CYDRAG each way around the press. With 4 and 4
    // around (100,100) it is {96,96,105,105}, so a move to (105,100) starts a drag while (104,100)
    // does not, because PtInRect excludes the right edge.
    const RECT still{screen.x - width, screen.y - height, screen.x + width + 1,
                     screen.y + height + 1};
    SetCapture(window);
    // Only the mouse's messages are taken here; the rest wait in the queue for the loop.
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            if (message.message == WM_LBUTTONUP) {
                ReleaseCapture();
                return false;
            }
            if (message.message == WM_MOUSEMOVE) {
                POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
                // Mouse coordinates are relative to the message's window and are turned into
                // screen points to match still.
                ClientToScreen(message.hwnd, &at);
                if (!PtInRect(&still, at)) {
                    ReleaseCapture();
                    return true;
                }
            }
        }
        // Another window took the mouse (a box that came up, say): no drag.
        if (GetCapture() != window) return false;
        // Waits up to 100 ms or until mouse input arrives; MWMO_INPUTAVAILABLE also wakes for
        // input already queued.
        MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_MOUSE, MWMO_INPUTAVAILABLE);
    }
}

DWORD DragTextOut(const std::wstring& text, DWORD allowed) {
    TextDataObject data(text);
    TextDropSource source;
    DWORD effect = DROPEFFECT_NONE;
    // Only a completed drop reports its effect; a cancel or failure gives DROPEFFECT_NONE. On a
    // move, removing the text is left to the caller.
    if (DoDragDrop(&data, &source, allowed, &effect) != DRAGDROP_S_DROP) return DROPEFFECT_NONE;
    return effect;
}

}  // namespace vp
