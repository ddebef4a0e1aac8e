// Drag and drop of the main window `Form1` and the note's text box `Text1`: files and text
// dropped from other programs, and the note's selected text dragged out (to another program,
// or to another place in the note, where it is moved, or copied with Ctrl).
#pragma once

#include <windows.h>
#include <ole2.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/drop_data.h"

namespace vp {

// What a drop on the window or the note does.
struct NoteDropHandlers {
    std::function<void(const std::vector<std::wstring>& paths)> files;
    std::function<void(const std::wstring& text)> text;
    // The note's own dragged text dropped on the note at a screen point; false: nothing was
    // dropped (a locked note, or the text let go onto itself). Only the note's target has it.
    std::function<bool(POINT screen, bool copy)> ownText;
    // Whether the note takes its own dragged text at all just now (not while it is locked): the
    // cursor over the note shows that no drop is possible rather than a copy it would refuse.
    std::function<bool()> ownTextTaken;
    // Whether the note's own text is being dragged.
    std::function<bool()> ownDragRunning;
};

// The drop target of the window (without ownText: it refuses drops while the note's own text is
// dragged) or of the note.
class NoteDropTarget : public win::DropTarget {
  public:
    explicit NoteDropTarget(NoteDropHandlers handlers) : handlers_(std::move(handlers)) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) override;

  private:
    enum class Kind { None, Files, Text, Own };
    DWORD Effect(DWORD keys, DWORD allowed) const;

    NoteDropHandlers handlers_;
    Kind kind_ = Kind::None;
};

// Whether the mouse, pressed at `screen` over `window` with the left button, leaves the drag
// rectangle around that point before the button goes up (false for a click). The system's
// DragDetect cannot be trusted for this: Wine's compares the moves' client coordinates with a
// rectangle in screen coordinates, so there the slightest jitter turned a click into a drag.
bool DragBegins(HWND window, POINT screen);

// Drags text out of the note: a data object with the text, and the drag loop, offering the
// targets `allowed` (a locked note offers only DROPEFFECT_COPY). Returns the effect the target
// chose (DROPEFFECT_MOVE: the caller removes the text at its old place, unless the drop moved it
// inside the note already).
DWORD DragTextOut(const std::wstring& text, DWORD allowed);

}  // namespace vp
