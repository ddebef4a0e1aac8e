// The task manager's list: one line per process, "0000 " + TAB + image path, sorted as text;
// and the rules that decide which question a kill needs first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vp::tools {

// The process id with at least four digits and a space, a TAB, then the image name or path.
std::wstring ProcessLine(uint32_t processId, std::wstring_view image);
// The id at the start of a list line (the digits before the TAB); nullopt for a line without.
std::optional<uint32_t> ProcessIdOfLine(std::wstring_view line);
// The image part of a line (after the TAB).
std::wstring ImageOfLine(std::wstring_view line);

// The file name of an image path, upper case ("C:\x\Csrss.exe" -> "CSRSS.EXE").
std::wstring ImageFileName(std::wstring_view image);
// Processes whose end stops or restarts Windows (or the user's session): a kill asks twice.
bool IsCriticalSystemImage(std::wstring_view image);

// The questions a kill asks before it terminates a process.
enum class KillQuestion {
    kOwnProgram,      // this program: ends itself on Yes instead of being killed
    kCriticalSystem,  // the usual question, then a second about the system
    kPlain,           // the usual question
};
KillQuestion KillQuestionFor(uint32_t processId, std::wstring_view image, uint32_t ownProcessId,
                             bool reportedCritical);

}  // namespace vp::tools
