// Files and text dragged from other programs onto the note tree. While files are over it the
// node under the cursor is selected; while text is over it only note nodes take it, and the
// selection goes back to where it was when the cursor leaves them. The first dropped file
// becomes a new note; dropped text goes to the end of the selected note.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>

#include "notes/ui/note_tree_view.h"
#include "platform/drop_data.h"

namespace vp {

class TreeDropTarget : public win::DropTarget {
  public:
    explicit TreeDropTarget(NoteTreeView& tree) : tree_(tree) {}

    // Registers with the tree control (OLE must be initialised on this thread); Revoke undoes it.
    bool Register() { return DropTarget::Register(tree_.hwnd()); }

    // IDropTarget
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) override;

  private:
    enum class Kind { None, Files, Text };
    DWORD Track(POINTL point);

    NoteTreeView& tree_;
    Kind kind_ = Kind::None;
    HTREEITEM selectedAtEnter_ = nullptr;
};

}  // namespace vp
