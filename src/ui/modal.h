// The one modal loop of the program, and the topmost hand-off of a dialog's owner.
#pragma once

#include <windows.h>

#include <functional>

namespace vp::ui {

// How a modal loop ended.
enum class ModalEnd {
    Finished,    // the caller's `finished` said so
    WindowGone,  // the modal window was destroyed
    OwnerGone,   // the owner was destroyed (its owned windows with it, as a rule)
    Quit,        // WM_QUIT came; it is posted again for the main loop
};

struct ModalSteps {
    // Asked after every message; true ends the loop. May be empty (then only the window's or
    // the owner's end, or WM_QUIT, ends it).
    std::function<bool()> finished;
    // Runs once when the loop ends, however it ended, with the owner enabled again; the modal
    // window may already be gone. The place for a step that must not be lost, such as saving.
    std::function<void(ModalEnd)> onClose;
};

// Runs the messages of the thread while `window` is modal: the owner is disabled meanwhile and
// enabled again at the end; Tab, Enter and Escape work as in a dialog. Nested loops are fine.
ModalEnd RunModalLoop(HWND window, HWND owner, const ModalSteps& steps = {});

// While it lives, takes `window` out of the topmost layer (when it is in it) so that a dialog
// and the windows of other programs can come in front, and puts it back at the end. Only the
// window's place changes: whatever remembers "always on top" keeps its value. A change of that
// wish meanwhile goes through SetTopmost, which the hand-off obeys at its end.
class TopmostHandOff {
  public:
    explicit TopmostHandOff(HWND window);
    TopmostHandOff(const TopmostHandOff&) = delete;
    TopmostHandOff& operator=(const TopmostHandOff&) = delete;
    ~TopmostHandOff();

  private:
    HWND window_ = nullptr;  // null when there was nothing to hand off
};

// Puts a window into the topmost layer or takes it out; during a hand-off only remembered.
void SetTopmost(HWND window, bool on);
// Whether the window is topmost, or will be again when a hand-off ends.
bool WantsTopmost(HWND window);

}  // namespace vp::ui
