// Files and text dragged from other programs onto the note tree. While files are over it the
// node under the cursor is selected; while text is over it only note nodes take it, and the
// selection goes back to where it was when the cursor leaves them. The first dropped file
// becomes a new note; dropped text goes to the end of the selected note.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <string>

#include "notes/ui/note_tree_view.h"

namespace vp {

class TreeDropTarget : public IDropTarget {
  public:
    explicit TreeDropTarget(NoteTreeView& tree) : tree_(tree) {}
    TreeDropTarget(const TreeDropTarget&) = delete;
    TreeDropTarget& operator=(const TreeDropTarget&) = delete;
    virtual ~TreeDropTarget() = default;

    // Registers with the tree control (OLE must be initialised on this thread); Revoke undoes it.
    bool Register();
    void Revoke();

    // IUnknown: the owner keeps the object alive; the count only satisfies OLE.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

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
    std::atomic<ULONG> references_{1};
    Kind kind_ = Kind::None;
    HTREEITEM selectedAtEnter_ = nullptr;
    bool registered_ = false;
};

}  // namespace vp
