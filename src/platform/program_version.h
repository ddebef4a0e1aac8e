// The running program's version as its version resource states it (the build stamps the
// resource from the project's version).
#pragma once

#include <windows.h>

#include <optional>

#include "core/settings.h"

namespace vp::win {

// The file version of a module's VS_VERSION_INFO; nullopt when it has none.
std::optional<ProgramVersion> ModuleVersion(HMODULE module);

// The version of the program file of this process; the compiled-in version when the file has
// no version resource (a test program).
ProgramVersion ResourceVersion();

}  // namespace vp::win
