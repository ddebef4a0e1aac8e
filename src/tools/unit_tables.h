// The conversion tables of the unit converter as plain data. A linear rule turns x into
// (x + before) / divisor * factor + after; the entry on the diagonal is never used.
#pragma once

#include <span>

namespace vp::tools {

struct LinearRule {
    double factor = 1;
    double divisor = 1;
    double before = 0;  // added before scaling (temperatures)
    double after = 0;   // added after scaling
};

// The table of a category with linear rules (length to pressure, without time), or an empty
// span; rules are indexed [from * unitCount + to].
std::span<const LinearRule> LinearTable(int category, int* unitCount);

// Time and information storage: the size of each unit in the smallest one. A pair multiplies
// by the exact ratio towards the smaller unit and divides by it towards the larger one.
std::span<const double> UnitSizes(int category);

}  // namespace vp::tools
