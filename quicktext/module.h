// The library's module state: its instance handle and the count of live objects and locks that
// DllCanUnloadNow answers from.
#pragma once

#include <windows.h>

namespace vp::quicktext {

HINSTANCE ModuleInstance();
void AddModuleReference();
void ReleaseModuleReference();

// The control's class id, from the one text both the registration and the IDL use.
const CLSID& ControlClassId();

}  // namespace vp::quicktext
