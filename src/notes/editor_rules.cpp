#include "notes/editor_rules.h"

#include <algorithm>

namespace vp {

size_t WordDeleteStart(std::wstring_view text, size_t caret) {
    caret = std::min(caret, text.size());
    if (caret == 0) return 0;
    const std::wstring_view before = text.substr(0, caret);
    size_t space = before.rfind(L' ');
    if (space != std::wstring_view::npos && space + 1 == caret && caret > 2)
        space = space == 0 ? std::wstring_view::npos : before.rfind(L' ', space - 1);
    size_t start = space == std::wstring_view::npos ? 0 : space + 1;
    const size_t lineBreak = before.rfind(L"\r\n");
    if (lineBreak != std::wstring_view::npos &&
        (space == std::wstring_view::npos || lineBreak > space)) {
        start = lineBreak + 2 == caret ? lineBreak : lineBreak + 2;
    }
    // Near the start a space right before the caret would leave nothing to delete.
    return start >= caret ? 0 : start;
}

}  // namespace vp
