// The unit converter's arithmetic (form `Convertfrm`): one number between two units of one
// category. Every pair of units has its own table entry or formula; there is no common base
// unit. The tables are plain data in unit_tables.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_catalogue.h"

namespace vp::tools {

enum UnitCategory : int {
    kLength,
    kTemperature,
    kVolume,
    kMass,
    kPower,
    kTime,
    kEnergy,
    kPressure,
    kNumberSystems,
    kInformation,
    kCoordinates,
    kCategoryCount
};
enum NumberSystemUnit : int { kDecimal, kHexadecimal, kBinary };
enum CoordinateUnit : int { kDms, kDm, kDd, kRad };  // D° M' S", D° M.mm', D.dddd°, Rad

int UnitCount(int category);

struct ConversionRequest {
    int category = kLength;
    int from = 0, to = 1;
    std::wstring input;             // `Text1`
    std::wstring separator = L".";  // the system's decimal separator
};

enum class ConversionFailure {
    kNone,
    kInvalidInput,  // not a number: message box, nothing changes
    kNoRule,        // a pair without rule, or coordinates without their marks
    kFailed,        // a step failed: overflow, a text that does not parse, out of range
};

struct ConversionOutcome {
    ConversionFailure failure = ConversionFailure::kNone;
    std::wstring input;   // `Text1` after the separators were unified (and rounding for hex)
    std::wstring result;  // `Text2`; empty on failure (the window shows FailureText)
    bool twosComplement = false;  // `LabInf` shows "32 Bit 2-Complement"
};

ConversionOutcome Convert(const ConversionRequest& request);

// The texts the window shows.
std::vector<std::wstring> CategoryNames(const TextCatalogue& texts);
std::vector<std::wstring> UnitNames(int category, const TextCatalogue& texts);
std::wstring FailureText(ConversionFailure failure, const TextCatalogue& texts);
inline constexpr wchar_t kTwosComplementInfo[] = L"32 Bit 2-Complement";

// `Text1`'s key filter: whether a typed character is taken (caret: its position before it).
bool ConverterAcceptsChar(wchar_t ch, int category, int fromUnit, int caret);

// Number systems, exposed for their own tests. NumberToBinary fails (nullopt) beyond what a
// 32-bit two's complement or a 64-bit whole number can show.
std::optional<std::wstring> NumberToBinary(double value, std::wstring_view separator,
                                           bool* twosComplement);
double BinaryToNumber(std::wstring_view text, std::wstring_view separator);

}  // namespace vp::tools
