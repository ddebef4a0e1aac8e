// The library's module state: its instance handle and the count of live objects and locks that
// DllCanUnloadNow answers from.
#pragma once

#include <windows.h>

namespace vp::quicktext {

HINSTANCE ModuleInstance();
void AddModuleReference();
void ReleaseModuleReference();
// Called before the control's window class is first used. The window kit registers its classes
// for the host process with the kit's window procedure, which lives in this library: once that
// happened the library stays loaded, so that no class outlives its procedure.
void NoteWindowClassUse();

// The control's class id, from the one text both the registration and the IDL use.
const CLSID& ControlClassId();

}  // namespace vp::quicktext
