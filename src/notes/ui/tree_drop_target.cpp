/*
 * Accepts files and text dragged onto the note tree. DragEnter classifies the data once, files
 * before text, and records the selected node. Track hit-tests each position and highlights the
 * node under the pointer. Files may land on any node, text only on note nodes. Drop hands over the
 * first file or the text inside Guarded.
 */
#include "notes/ui/tree_drop_target.h"

#include "base/guarded.h"
#include "platform/drop_data.h"

namespace vp {

DWORD TreeDropTarget::Track(POINTL point) {
    HTREEITEM item = tree_.NodeAt({point.x, point.y});
    switch (kind_) {
        case Kind::Files:
            if (!item) return DROPEFFECT_NONE;
            tree_.SelectForDrop(item);
            return DROPEFFECT_COPY;
        case Kind::Text:
            // Over a non-note or empty spot, a text drag shows the selection from DragEnter again.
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
    kind_ = win::OffersFormat(data, CF_HDROP) ? Kind::Files
            : win::OffersText(data)           ? Kind::Text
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
            if (win::FirstDroppedFile(data, &path)) tree_.AddDroppedFile(path);
        } else if (kind == Kind::Text) {
            std::wstring text;
            if (win::DroppedText(data, &text)) tree_.AppendDroppedText(text);
        }
    });
    // When the tree's handling failed inside Guarded, the source is told nothing was dropped.
    if (!dropped) *effect = DROPEFFECT_NONE;
    return S_OK;
}

}  // namespace vp
