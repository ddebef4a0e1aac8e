/*
 * Splits a text at every separator and returns the items in order.
 */
#include "base/text_split.h"

namespace vp {

std::vector<std::wstring> SplitList(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring> items;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // When find gives npos, end - start runs past the text and substr stops at its end, so
        // "a|" gives "a" and "".
        items.emplace_back(text.substr(start, end - start));
        if (end == std::wstring_view::npos) break;
        start = end + 1;
    }
    return items;
}

}  // namespace vp
