#include "platform/fault_log.h"

#include <windows.h>

#include <mutex>
#include <string>

#include "base/guarded.h"
#include "platform/win_file_system.h"

namespace vp::win {
namespace {

std::mutex g_logLock;
std::wstring g_logPath;  // guarded by g_logLock; set once before the sink is installed

std::string Line(std::string_view step, std::string_view what) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[32];
    wsprintfA(stamp, "%04u-%02u-%02u %02u:%02u:%02u ", now.wYear, now.wMonth, now.wDay, now.wHour,
              now.wMinute, now.wSecond);
    std::string line(stamp);
    line.append(step).append(": ").append(what).append("\r\n");
    return line;
}

// The log is rewritten whole through the atomic write, like every file of the program, so a
// crash while logging cannot leave a torn file. Faults are rare, so the cost does not matter.
void AppendToLog(const std::string& line) {
    WinFileSystem files;
    std::string log = files.ReadAll(g_logPath).value_or(std::string());
    log += line;
    if (log.size() > kFaultLogMaxBytes) {
        const size_t cut = log.find('\n', log.size() - kFaultLogMaxBytes);
        log.erase(0, cut == std::string::npos ? log.size() - kFaultLogMaxBytes : cut + 1);
    }
    files.WriteAtomic(g_logPath, log);
}

void Sink(std::string_view step, std::string_view what) noexcept {
    try {
        const std::string line = Line(step, what);
        OutputDebugStringA(("Vellumpad: " + line).c_str());
        const std::lock_guard lock(g_logLock);
        if (!g_logPath.empty()) AppendToLog(line);
    } catch (const std::exception&) {
        // Out of memory (or a lock that cannot be taken) while reporting: nothing more can be
        // said, and the sink must not throw back into the step that failed.
    }
}

}  // namespace

void StartFaultLog(std::wstring logPath) {
    {
        const std::lock_guard lock(g_logLock);
        g_logPath = std::move(logPath);
    }
    SetFaultSink(&Sink);
}

}  // namespace vp::win
