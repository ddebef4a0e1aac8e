// The calculations window's arithmetic on two numbers (form `ConvertCalc`, frame `Frame1`):
// + - x / ^ mod GCD LCM, operands and result in the system's decimal separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_catalogue.h"

namespace vp::tools {

enum CalcOperation : int { kAdd, kSubtract, kMultiply, kDivide, kRaise, kModulo, kGcd, kLcm };

// The result text, or nullopt when the operation fails (division by zero, overflow, an
// operand that does not parse or does not fit in 32 bits where it must).
std::optional<std::wstring> Calculate(int operation, std::wstring_view a, std::wstring_view b,
                                      std::wstring_view separator);

std::vector<std::wstring> OperationNames(const TextCatalogue& texts);
std::wstring CalcFailureText(const TextCatalogue& texts);  // "Error: "

// The operand boxes take digits, Backspace, ":", the clipboard keys, a decimal mark and a
// leading minus.
bool OperandAcceptsChar(wchar_t ch, int caret);

}  // namespace vp::tools
