// Program-wide state fixed at start and read by many parts of the program. The application
// object owns the one instance.
#pragma once

#include <cstdint>
#include <string>

namespace vp {

struct ProgramState {
    uint64_t startTick = 0;     // tick count at start, for the minutes of this run
    double layoutFactor = 0.9;  // 1.0 at 120 dots per inch, else 0.9
    bool ntFamily = true;       // Windows NT family
    bool newerWindows = true;   // NT family and major version above 5
    int systemCharset = 0;      // character set of a new standard font
    std::wstring decimalSeparator = L".";
    bool shutdownExit = true;       // cleared by the program's own exit commands
    bool reminderShutdown = false;  // a reminder task is shutting the computer down
    bool exiting = false;           // set near the end of shut-down
    std::wstring notesFolder;       // `FldrSavNotZw` resolved
    bool firstStart = false;        // set only during a first start
    bool noSleepAtStart = false;    // `StartNoSleep` or a failed wake hotkey
    bool noSubclass = false;        // started with "/nosubclass"
};

}  // namespace vp
