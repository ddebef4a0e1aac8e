// The one way portable code asks for a catalogue text: the text's id and its German default,
// as GetText takes them. Tests pass a lambda; the program the catalogue's GetText.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vp {

using TextLookup = std::function<std::wstring(int id, std::wstring_view germanDefault)>;

}  // namespace vp
