#include "notes/ui/tree_drop_target.h"

#include "base/guarded.h"
#include "platform/file_helpers.h"

namespace vp {

namespace {

// Reads one clipboard format of a data object as a global memory block.
class Medium {
  public:
    Medium(IDataObject* data, CLIPFORMAT format) {
        FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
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

bool Offers(IDataObject* data, CLIPFORMAT format) {
    FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return data && data->QueryGetData(&wanted) == S_OK;
}

}  // namespace

bool TreeDropTarget::Register() {
    registered_ = SUCCEEDED(RegisterDragDrop(tree_.hwnd(), this));
    return registered_;
}

void TreeDropTarget::Revoke() {
    if (registered_) RevokeDragDrop(tree_.hwnd());
    registered_ = false;
}

HRESULT TreeDropTarget::QueryInterface(REFIID id, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

bool TreeDropTarget::FirstFile(IDataObject* data, std::wstring* path) {
    Medium medium(data, CF_HDROP);
    const std::vector<std::wstring> paths = DroppedFilePaths(static_cast<HDROP>(medium.global()));
    if (paths.empty()) return false;
    *path = paths.front();
    return true;
}

bool TreeDropTarget::Text(IDataObject* data, std::wstring* text) {
    {
        Medium medium(data, CF_UNICODETEXT);
        if (HGLOBAL global = medium.global()) {
            const auto* chars = static_cast<const wchar_t*>(GlobalLock(global));
            if (chars) {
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
    const int wide = MultiByteToWideChar(CP_ACP, 0, bytes, length, nullptr, 0);
    text->assign(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes, length, text->data(), wide);
    GlobalUnlock(global);
    return true;
}

DWORD TreeDropTarget::Track(POINTL point) {
    HTREEITEM item = tree_.NodeAt({point.x, point.y});
    switch (kind_) {
        case Kind::Files:
            if (!item) return DROPEFFECT_NONE;
            tree_.SelectForDrop(item);
            return DROPEFFECT_COPY;
        case Kind::Text:
            if (!tree_.IsNoteNode(item)) {
                tree_.SelectForDrop(selectedAtEnter_);
                return DROPEFFECT_NONE;
            }
            tree_.SelectForDrop(item);
            return DROPEFFECT_COPY;
        case Kind::None:
            break;
    }
    return DROPEFFECT_NONE;
}

HRESULT TreeDropTarget::DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
    kind_ = Offers(data, CF_HDROP)                                  ? Kind::Files
            : Offers(data, CF_UNICODETEXT) || Offers(data, CF_TEXT) ? Kind::Text
                                                                    : Kind::None;
    selectedAtEnter_ = tree_.SelectedNode();
    *effect = Track(point);
    return S_OK;
}

HRESULT TreeDropTarget::DragOver(DWORD, POINTL point, DWORD* effect) {
    *effect = Track(point);
    return S_OK;
}

HRESULT TreeDropTarget::DragLeave() {
    if (kind_ == Kind::Text) tree_.SelectForDrop(selectedAtEnter_);
    kind_ = Kind::None;
    return S_OK;
}

HRESULT TreeDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
    *effect = Track(point);
    const Kind kind = kind_;
    kind_ = Kind::None;
    if (*effect == DROPEFFECT_NONE) return S_OK;
    // Nothing may escape into the dragging program.
    const bool dropped = Guarded("tree drop", [&] {
        if (kind == Kind::Files) {
            std::wstring path;
            if (FirstFile(data, &path)) tree_.AddDroppedFile(path);
        } else if (kind == Kind::Text) {
            std::wstring text;
            if (Text(data, &text)) tree_.AppendDroppedText(text);
        }
    });
    if (!dropped) *effect = DROPEFFECT_NONE;
    return S_OK;
}

}  // namespace vp
