// The window kit in one include: see src/ui/README.md.
#pragma once

#include "platform/handles.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"
#include "ui/dpi.h"
#include "ui/drawing.h"
#include "ui/modal.h"
#include "ui/subclass.h"
#include "ui/texts.h"
#include "ui/window.h"
