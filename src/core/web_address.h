// Addresses that the program hands to the shell from settings or from outside: only a plain
// http or https address is ever opened, never a program, a file, a share or a script.
#pragma once

#include <string_view>

namespace vp {

// True for "http://" or "https://" (any case) followed by a host, with no blank, quote,
// control character or backslash anywhere.
bool IsPlainWebAddress(std::wstring_view address);

}  // namespace vp
