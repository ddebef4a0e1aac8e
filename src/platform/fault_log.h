// Where the faults that guarded steps catch end up on Windows: always the debugger output
// (OutputDebugString, seen in a debugger or DebugView), and, when the user or a developer
// switched it on, a small log file in the data folder.
#pragma once

#include <string>

namespace vp::win {

// Installs the process's fault sink. An empty log path writes to the debugger output only.
void StartFaultLog(std::wstring logPath);

// The log keeps its newest lines within this size; older ones are dropped.
constexpr size_t kFaultLogMaxBytes = 64 * 1024;

}  // namespace vp::win
