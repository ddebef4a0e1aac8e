// The toolbar control's own texts: the three status texts (100 not installed, 101 not running,
// 102 another control runs) and the wake button's tool tip (103), by language offset.
#pragma once

#include <string>

namespace vp::quicktext {

// The text in the language of the offset (0 German, 400 English, 1900 French ...); English for
// any other offset; empty for an id the control does not have.
std::wstring StatusText(int id, int languageOffset);

}  // namespace vp::quicktext
