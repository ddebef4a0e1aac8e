// Replaces the text placeholders ("#" followed by a text id) of a window that has just been
// loaded by the catalogue texts of the running language.
#pragma once

#include <windows.h>

#include "core/text_catalogue.h"

namespace vp {

// The window's caption (whose first "&" is then removed), the texts of all its child
// controls, the entries of its menu bar and the tool tips of tool-tip controls it owns.
// Controls it cannot read are skipped; a placeholder without a text stays as it is.
void ApplyTexts(HWND window, const TextCatalogue& texts);

// The entries of a menu and its submenus (for pop-up menus that belong to no window).
void ApplyTextsToMenu(HMENU menu, const TextCatalogue& texts);

}  // namespace vp
