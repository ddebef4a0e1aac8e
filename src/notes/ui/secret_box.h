// Reading a password box without leaving its text behind.
#pragma once

#include <windows.h>

#include "notes/secure_string.h"

namespace vp {

// Reads an edit box straight into wiped memory and empties the box, overwriting its own buffer
// first so that the text does not linger there.
SecureWString TakeSecret(HWND box);

}  // namespace vp
