// Rules of the note's text box that do not need a window: the word Ctrl+Backspace deletes.
#pragma once

#include <cstddef>
#include <string_view>

namespace vp {

// Where the word before the caret starts, for Ctrl+Backspace: after the last space before the
// caret (a space right before the caret belongs to the word, so the one before counts), or
// after the last line break when that comes later; right after a line break the break itself
// goes. The caller deletes from the result to the caret.
size_t WordDeleteStart(std::wstring_view text, size_t caret);

}  // namespace vp
