// HTML colour codes and colour numbers (frame `Frame5` of the calculations window).
// A colour number is "&H" and the hexadecimal digits of 0x00BBGGRR; 0x80000000 + n is the
// system colour with index n (0 to 24). An HTML colour is "#RRGGBB" or a colour name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vp::tools {

inline constexpr uint32_t kSystemColourBase = 0x80000000;
inline constexpr int kLastSystemColour = 24;

// The value of a colour name (case-insensitive), or nullopt.
std::optional<uint32_t> ColourByName(std::wstring_view name);

// "&H" followed by the value in upper-case hexadecimal without leading zeros.
std::wstring ColourNumberText(uint32_t value);

// HTML to number: a name from the table, else "#RRGGBB" (the "#" may be left out).
std::optional<std::wstring> HtmlToColourNumber(std::wstring_view html);

// The value a colour number stands for: "&H" and up to eight hexadecimal digits; six
// hexadecimal digits without prefix as BBGGRR; otherwise a decimal number (the form the
// settings store keeps colours in). Only RGB values and the system colours are valid.
std::optional<uint32_t> ColourNumberValue(std::wstring_view number);

// Number to HTML "#RRGGBB"; a system colour gives the code of its current colour, which
// systemColour (index to 0x00BBGGRR) tells.
std::optional<std::wstring> ColourNumberToHtml(
    std::wstring_view number, const std::function<uint32_t(int index)>& systemColour);

}  // namespace vp::tools
