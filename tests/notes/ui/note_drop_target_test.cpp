#include "notes/ui/note_drop_target.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

// What the cursor shows while the note's own text is dragged over the note: a move, a copy
// with Ctrl, and nothing at all while the note would refuse it (locked), in place of a copy
// that the drop would then turn down.
TEST(NoteDropTarget, OwnTextOverTheNoteOffersOnlyWhatTheDropWouldDo) {
    struct Case {
        const char* name;
        bool taken;
        DWORD keys, allowed, shown;
    } cases[] = {
        {"moved", true, MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"copied with Ctrl", true, MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE,
         DROPEFFECT_COPY},
        {"locked", false, MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_NONE},
        {"locked, with Ctrl", false, MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoteDropHandlers handlers;
        handlers.ownDragRunning = [] { return true; };
        handlers.ownText = [](POINT, bool) { return true; };
        handlers.ownTextTaken = [&] { return c.taken; };
        NoteDropTarget target(handlers);
        DWORD effect = c.allowed;
        ASSERT_EQ(target.DragEnter(nullptr, c.keys, {10, 10}, &effect), S_OK);
        EXPECT_EQ(effect, c.shown);
        effect = c.allowed;
        ASSERT_EQ(target.DragOver(c.keys, {12, 10}, &effect), S_OK);
        EXPECT_EQ(effect, c.shown);
        target.DragLeave();
    }
}

}  // namespace
}  // namespace vp
