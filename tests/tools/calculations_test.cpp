/*
 * Checks Calculate, the two-operand calculator, against a table of operation, operands and
 * expected text, where a null expectation means the call must give no result. It also checks,
 * through the text catalogue, the operation names, the failure prefix and the key filter for
 * operands. Results come back in the program's number text, so very large values appear in
 * exponent form, such as "4.61168601198494E+18".
 */
#include "tools/calculations.h"

#include <gtest/gtest.h>

namespace vp::tools {
namespace {

// Each case is compared as an optional, so a null result must be nullopt. The cases cover modulo
// with negative operands, where the sign follows the dividend (-7 mod 3 gives -1), fractional
// operands that are rounded first, gcd and lcm at zero and at the int limits, overflow of multiply
// and raise, a negative base with a fractional power, non-numbers, an empty operand and an
// operation code outside the set.
TEST(Calculations, OperationsAndTheirFailures) {
    // No result (nullptr): the window shows "Error: ".
    struct Case {
        int operation;
        const wchar_t *a, *b, *result;
    } cases[] = {
        {kAdd, L"1.5", L"2.25", L"3.75"},
        {kSubtract, L"1", L"3", L"-2"},
        {kMultiply, L"1E200", L"1E100", L"1E+300"},
        {kDivide, L"1", L"3", L"0.333333333333333"},
        {kRaise, L"2", L"10", L"1024"},
        {kRaise, L"2", L"-1", L"0.5"},
        {kModulo, L"7", L"3", L"1"},
        {kModulo, L"-7", L"3", L"-1"},
        {kModulo, L"7", L"-3", L"1"},
        {kModulo, L"7.5", L"3", L"2"},  // 7.5 rounds to 8
        {kGcd, L"12", L"18", L"6"},
        {kGcd, L"-12", L"18", L"6"},
        {kGcd, L"0", L"5", L"5"},
        {kGcd, L"0", L"0", L"0"},
        {kLcm, L"12", L"18", L"36"},
        {kLcm, L"0", L"5", L"0"},
        {kLcm, L"2147483647", L"2147483646", L"4.61168601198494E+18"},
        {kGcd, L"-2147483648", L"6", L"2"},
        {kDivide, L"1", L"0", nullptr},
        {kDivide, L"0", L"0", nullptr},
        {kModulo, L"5", L"0", nullptr},
        {kModulo, L"5", L"0.4", nullptr},
        {kLcm, L"0", L"0", nullptr},
        {kMultiply, L"1E300", L"1E300", nullptr},
        {kRaise, L"10", L"400", nullptr},
        {kRaise, L"-8", L"0.5", nullptr},
        {kAdd, L"abc", L"1", nullptr},
        {kAdd, L"1", L"", nullptr},
        {kGcd, L"3000000000", L"1", nullptr},
        {kModulo, L"1", L"-3000000000", nullptr},
        {99, L"1", L"1", nullptr},
    };
    for (const Case& c : cases) {
        const auto expected = c.result ? std::optional<std::wstring>(c.result) : std::nullopt;
        EXPECT_EQ(Calculate(c.operation, c.a, c.b, L"."), expected)
            << c.operation << ": " << c.a << ", " << c.b;
    }
    // The last argument is the decimal separator: with "," the operands are read with a comma and
    // the result is written with one.
    EXPECT_EQ(Calculate(kAdd, L"1,5", L"1", L","), std::optional<std::wstring>(L"2,5"));
}

// The catalogues decide the operation names per language. OperandAcceptsChar takes a minus with 0
// as its second argument but not with 1, and it takes digits with any.
TEST(Calculations, TextsAndKeys) {
    TextCatalogue english, german;
    english.SetLanguage(lang::kEnglish);
    german.SetLanguage(lang::kGerman);
    EXPECT_EQ(OperationNames(english).size(), 8u);
    EXPECT_EQ(OperationNames(english)[kGcd], L"GCD");
    EXPECT_EQ(OperationNames(german)[kLcm], L"kgV");
    EXPECT_EQ(CalcFailureText(english), L"Error: ");
    EXPECT_TRUE(OperandAcceptsChar(L'5', 2));
    EXPECT_TRUE(OperandAcceptsChar(L'-', 0));
    EXPECT_FALSE(OperandAcceptsChar(L'-', 1));
    EXPECT_FALSE(OperandAcceptsChar(L'x', 0));
}

}  // namespace
}  // namespace vp::tools
