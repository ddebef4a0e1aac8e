// Fills the settings layer's view of the system from Win32.
#pragma once

#include "core/settings.h"

namespace vp {

// Decimal separator, the system's word for True, standard font character set, button face
// colour, Windows version flags, calc.exe in the system folder, this program's folder and
// file name, and My Documents.
SettingsEnvironment ReadSettingsEnvironment();

// The folder and file name (without ".exe") of the running program.
ProgramLocation CurrentProgramLocation();

}  // namespace vp
