#include "tools/unit_tables.h"

#include "tools/unit_converter.h"

namespace vp::tools {

namespace {

constexpr LinearRule Times(double factor) { return {factor, 1, 0, 0}; }
constexpr LinearRule Over(double divisor) { return {1, divisor, 0, 0}; }
constexpr LinearRule None{};

// clang-format off
// Units: km, m, cm, land mile, nautical mile, inch, foot, yard. The customary units among
// themselves use their defined whole ratios (63360 in, 5280 ft, 1760 yd to the mile, 36 in to
// the yard): rounded factors there put 63360 in at 1.001 miles.
constexpr LinearRule kLengthTable[8 * 8] = {
    /* km */  None, Times(1000), Times(100000), Times(0.62137119), Times(0.539956803455724),
              Times(39370.079), Times(3280.84), Times(1093.613),
    /* m */   Over(1000), None, Times(100), Times(0.00062137119), Times(0.000539956803455724),
              Times(39.370079), Times(3.28084), Times(1.093613),
    /* cm */  Over(100000), Over(100), None, Times(6.2137119e-6), Times(5.39956803455724e-6),
              Times(0.39370079), Times(0.0328084), Times(0.01093613),
    /* mi */  Times(1.609344), Times(1609.344), Times(1609.344 * 100), None,
              Times(0.868976241900648), Times(63360), Times(5280), Times(1760),
    /* nmi */ Times(1.852), Times(1852), Times(185200), Times(1.15077944802354), None,
              Times(72913.3858267717), Times(6076.1154855643), Times(2025.37182852143),
    /* in */  Times(0.0000254), Times(0.0254), Times(2.54), Over(63360),
              Times(0.0000137149028077754), None, Over(12), Over(36),
    /* ft */  Times(0.0003048), Times(0.3048), Times(30.48), Over(5280),
              Times(0.000164578833693305), Times(12), None, Over(3),
    /* yd */  Times(0.0009144), Times(0.9144), Times(91.44), Over(1760),
              Times(0.000493736501079914), Times(36), Times(3), None,
};

// °C, °F, Réaumur, Kelvin. From °F the exact (x - 32) * 5 / 9: the rounded 0.555555 put
// 212 °F at 99.99988 °C.
constexpr LinearRule kTemperatureTable[4 * 4] = {
    /* °C */ None, {9, 5, 0, 32}, Times(0.8), {1, 1, 0, 273.15},
    /* °F */ {5, 9, -32, 0}, None, {4, 9, -32, 0}, {5, 9, -32, 273.15},
    /* Ré */ Times(1.25), {2.25, 1, 0, 32}, None, {1.25, 1, 0, 273.15},
    /* K */  {1, 1, 0, -273.15}, {1.8, 1, 0, -459.67}, {0.8, 1, 0, -218.52}, None,
};

// m³, liter, cubic inch, gallon, fluid ounce, barrel. Between the customary units the defined
// ratios (231 in³ and 128 fl oz to the gallon, 42 gallons to the barrel); m³ to fl oz is
// 1000 times the liter's factor.
constexpr LinearRule kVolumeTable[6 * 6] = {
    /* m³ */    None, Times(1000), Times(61023.7441), Times(264.172), Times(33814.0226),
                Times(6.289811),
    /* l */     Times(0.001), None, Times(61.0237441), Times(0.264172051), Times(33.8140226),
                Times(0.006289811),
    /* in³ */   Times(0.000016387064), Times(0.016387064), None, Over(231), Over(1.8046875),
                Over(9702),
    /* gal */   Times(0.003785412), Times(3.785412), Times(231), None, Times(128), Over(42),
    /* fl oz */ Times(0.0000295735), Times(0.0295735), Times(1.8046875), Over(128), None,
                Over(5376),
    /* bbl */   Times(0.1589873), Times(158.9873), Times(9702), Times(42), Times(5376), None,
};

// kg, pound, ounce (the pound is 0.45359237 kg by definition).
constexpr LinearRule kMassTable[3 * 3] = {
    /* kg */ None, Times(2.2046226), Times(35.2739619),
    /* lb */ Times(0.45359237), None, Times(16),
    /* oz */ Times(0.028349523125), Over(16), None,
};

// PS, horsepower, kW.
constexpr LinearRule kPowerTable[3 * 3] = {
    /* PS */ None, Times(0.986320407967887), Times(0.735499),
    /* hp */ Times(1.01386931865305), None, Times(0.74569987),
    /* kW */ Times(1.35962), Times(1.34102209244049), None,
};

// Joule, calorie, eV.
constexpr LinearRule kEnergyTable[3 * 3] = {
    /* J */   None, Times(0.239005736), Times(6.24150974e18),
    /* cal */ Times(4.184), None, Times(2.61144768e19),
    /* eV */  Times(1.60217646e-19), Times(3.82929365e-20), None,
};

// Pa, PSI, atm, bar, Torr.
constexpr LinearRule kPressureTable[5 * 5] = {
    /* Pa */   None, Times(0.000145037738), Times(9.86923267e-6), Times(1e-5), Times(0.0075006),
    /* PSI */  Times(6894.75729), None, Times(0.0680459639), Times(0.06894757), Times(51.715),
    /* atm */  Times(101325), Over(0.0680459639), None, Times(1.01325), Times(760),
    /* bar */  Times(100000), Times(14.5037743897283), Times(0.986923266716013), None,
               Times(750.06),
    /* Torr */ Times(133.322), Times(0.019337), Times(0.0013158), Times(0.0013332), None,
};
// clang-format on

constexpr double kTimeSizes[] = {1, 60, 60 * 60, 24 * 60 * 60, 7 * 24 * 60 * 60};
constexpr double kStorageSizes[] = {1, 1024, 1024.0 * 1024, 1024.0 * 1024 * 1024,
                                    1024.0 * 1024 * 1024 * 1024};

}  // namespace

std::span<const LinearRule> LinearTable(int category, int* unitCount) {
    auto pick = [&](std::span<const LinearRule> table, int count) {
        *unitCount = count;
        return table;
    };
    switch (category) {
        case kLength:
            return pick(kLengthTable, 8);
        case kTemperature:
            return pick(kTemperatureTable, 4);
        case kVolume:
            return pick(kVolumeTable, 6);
        case kMass:
            return pick(kMassTable, 3);
        case kPower:
            return pick(kPowerTable, 3);
        case kEnergy:
            return pick(kEnergyTable, 3);
        case kPressure:
            return pick(kPressureTable, 5);
        default:
            *unitCount = 0;
            return {};
    }
}

std::span<const double> UnitSizes(int category) {
    if (category == kTime) return kTimeSizes;
    if (category == kInformation) return kStorageSizes;
    return {};
}

}  // namespace vp::tools
