// The handle owners are header-only; this unit keeps the platform library non-empty and
// checks the header compiles on its own.
#include "platform/handles.h"
