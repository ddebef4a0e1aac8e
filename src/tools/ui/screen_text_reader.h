// Reading the text of another program's control: list and combo boxes by their item messages,
// list and tree views through memory in the target process, the accessibility interface, and a
// plain window text. The target may be slow, broken, hostile or gone at any moment: every
// message has a timeout, every length and count is bounded, every read of the other process's
// memory is checked, and a failure only ends the reading with what was read so far.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace vp::tools {

struct ScreenTarget {
    HWND window = nullptr;
    std::wstring className;
    DWORD processId = 0;
    std::wstring processName;  // the image's file name
};

// The deepest visible, non-transparent window at a screen point.
ScreenTarget TargetAt(POINT screen);

enum class ReadMethod { kByKind, kAccessibility };
struct ScreenRead {
    std::wstring text;
    bool plainText = false;  // read as a window text (a text that "Set" can replace)
};
ScreenRead ReadScreenTarget(const ScreenTarget& target, ReadMethod method);

// Whether this program runs on a 64-bit Windows (natively or under WOW64).
bool SystemIs64Bit();

}  // namespace vp::tools
