// Lists kept in one text, their items separated by a character ("km|Meter|cm"): the catalogue
// holds several such lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The items between the separators, empty ones included: "a||b" gives "a", "", "b" and an
// empty text one empty item.
std::vector<std::wstring> SplitList(std::wstring_view text, wchar_t separator = L'|');

}  // namespace vp
