// How the program goes to sleep and wakes. The wake strip provides the real behaviour; until
// it is wired in, sleeping hides the main window and a second start wakes it.
#pragma once

namespace vp {

class SleepControl {
  public:
    virtual ~SleepControl() = default;
    // Hides the main window (forced autosave first); animate false skips the animation once.
    virtual void Sleep(bool animate) = 0;
    // Shows the main window; skipDelay ignores the strip's wake delay.
    virtual void Wake(bool skipDelay) = 0;
    virtual bool Asleep() const = 0;
};

}  // namespace vp
