/*
 * Turns raw system values into the lines of the system information window. Each public function
 * takes values the caller already gathered and builds one line; localized words come from the
 * TextCatalogue. Numbers are rounded half-even to two decimals and printed with the caller's
 * decimal separator. No function keeps state between calls, apart from the language table built on
 * first use.
 */
#include "tools/system_facts.h"

#include <cmath>
#include <map>

#include "texts/text_ids.h"
#include "tools/number_text.h"

namespace vp::tools {

namespace {

// System language ids and their names as the window shows them.
const std::map<int, std::wstring_view>& LanguageTable() {
    // A function-local static: the map is built once, on the first call, and the returned
    // reference stays valid for the rest of the run.
    static const std::map<int, std::wstring_view> table{
        {1025, L"Arabic (Saudi Arabia)"},
        {2049, L"Arabic(Iraq)"},
        {3073, L"Arabic(Egypt)"},
        {4097, L"Arabic(Libya)"},
        {5121, L"Arabic(Algeria)"},
        {6145, L"Arabic(Morocco)"},
        {7169, L"Arabic(Tunisia)"},
        {8193, L"Arabic(Oman)"},
        {9217, L"Arabic(Yemen)"},
        {10241, L"Arabic(Syria)"},
        {11265, L"Arabic(Jordan)"},
        {12289, L"Arabic(Lebanon)"},
        {13313, L"Arabic(Kuwait)"},
        {14337, L"Arabic (U.A.E.)"},
        {15361, L"Arabic(Bahrain)"},
        {16385, L"Arabic(Qatar)"},
        {1026, L"Bulgarian"},
        {1027, L"Catalan"},
        {1028, L"Chinese (Taiwan Region)"},
        {2052, L"Chinese(PRC)"},
        {3076, L"Chinese (Hong Kong SAR, PRC)"},
        {4100, L"Chinese(Singapore)"},
        {1029, L"Czech"},
        {1030, L"Dansk"},
        {1031, L"Deutsch (Standart)"},
        {2055, L"Deutsch (Schweiz)"},
        {3079, L"Deutsch (Österreich)"},
        {4103, L"Deutsch (Luxembourg)"},
        {5127, L"Deutsch (Liechtenstein)"},
        {1032, L"Greek"},
        {1033, L"English (United States)"},
        {2057, L"English (United Kingdom)"},
        {3081, L"English(Australian)"},
        {4105, L"English (Canada)"},
        {5129, L"English(New Zealand)"},
        {6153, L"English(Ireland)"},
        {7177, L"English (South Africa)"},
        {8201, L"English(Jamaica)"},
        {9225, L"English(Caribbean)"},
        {10249, L"English(Belize)"},
        {11273, L"English(Trinidad)"},
        {1034, L"Spanish (Traditional Sort)"},
        {2058, L"Spanish (Mexican)"},
        {3082, L"Spanish (Modern Sort)"},
        {4106, L"Spanish(Guatemala)"},
        {5130, L"Spanish (Costa Rica)"},
        {6154, L"Spanish(Panama)"},
        {7178, L"Spanish (Dominican Republic)"},
        {8202, L"Spanish(Venezuela)"},
        {9226, L"Spanish(Colombia)"},
        {10250, L"Spanish(Peru)"},
        {11274, L"Spanish(Argentina)"},
        {12298, L"Spanish(Ecuador)"},
        {13322, L"Spanish(Chile)"},
        {14346, L"Spanish(Uruguay)"},
        {15370, L"Spanish(Paraguay)"},
        {16394, L"Spanish(Bolivia)"},
        {17418, L"Spanish (El Salvador)"},
        {18442, L"Spanish(Honduras)"},
        {19466, L"Spanish(Nicaragua)"},
        {20490, L"Spanish (Puerto Rico)"},
        {1035, L"Finnish"},
        {1036, L"Français (Standard)"},
        {2060, L"Français (Belgique)"},
        {3084, L"Français (Québec)"},
        {4108, L"Français (Suisse)"},
        {5132, L"Français (Luxembourg)"},
        {1037, L"Hebrew"},
        {1038, L"Hungarian"},
        {1039, L"Icelandic"},
        {1040, L"Italian(Standard)"},
        {2064, L"Italian(Swiss)"},
        {1041, L"Japanese"},
        {1042, L"Korean"},
        {2066, L"Korean(Johab)"},
        {1043, L"Nederlands"},
        {2067, L"Nederlands (België)"},
        {1044, L"Norwegian(Bokmal)"},
        {2068, L"Norwegian(Nynorsk)"},
        {1045, L"Polski"},
        {1046, L"Portuguese(Brazilian)"},
        {2070, L"Portuguese(Standard)"},
        {1048, L"Romanian"},
        {1049, L"Russian"},
        {1050, L"Croatian"},
        {2074, L"Serbian(Latin)"},
        {3098, L"Serbian(Cyrillic)"},
        {1051, L"Slovak"},
        {1052, L"Albanian"},
        {1053, L"Swedish"},
        {2077, L"Swedish(Finland)"},
        {1054, L"Thai"},
        {1055, L"Turkish"},
        {1057, L"Indonesian"},
        {1058, L"Ukrainian"},
        {1059, L"Belarusian"},
        {1060, L"Slovenian"},
        {1061, L"Estonian"},
        {1062, L"Latvian"},
        {1063, L"Lithuanian"},
        {1065, L"Farsi"},
        {1066, L"Vietnamese"},
        {1069, L"Basque"},
        {1078, L"Afrikaans"},
        {1080, L"Faeroese"},
    };
    return table;
}

// Two decimals at most, rounded half-even, so 2.345 and 2.355 both round toward the even last
// digit before FormatNumber applies the separator.
std::wstring Rounded2(double value, std::wstring_view separator) {
    return FormatNumber(RoundHalfEven(value, 2), separator);
}

}  // namespace

std::wstring VersionLine(const VersionFacts& facts, const TextCatalogue& texts) {
    const std::wstring major = std::to_wstring(facts.major), minor = std::to_wstring(facts.minor);
    switch (facts.platform) {
        // Win32s gets a single localized text, with no version numbers.
        case VersionFacts::kWin32s:
            return texts.GetText(kText16bitWindowsWith32bitExtensions);
        case VersionFacts::kWindows9x: {
            std::wstring line = L"Windows";
            // Only minor versions 0, 10 and 90 have names; any other 9x minor version shows the
            // unknown text instead.
            if (facts.minor == 0)
                line += L" 95";
            else if (facts.minor == 10)
                line += L" 98";
            else if (facts.minor == 90)
                line += L" ME";
            else {
                // One blank before it, whether the language's text brings its own or not.
                std::wstring unknown = texts.GetText(kTextUnknown);
                while (!unknown.empty() && unknown.front() == L' ') unknown.erase(unknown.begin());
                line += L" " + unknown;
            }
            // On this platform only the low 16 bits of build are the build number: build
            // 0x04000950 prints as 2384.
            return line + L" (Version " + major + L"." + minor + L"." +
                   std::to_wstring(facts.build & 0xFFFF) + L"), 32 bit " + facts.servicePack;
        }
        case VersionFacts::kWindowsNT: {
            const std::wstring build = std::to_wstring(facts.build);
            // The generic form is kept for any NT version without a name below. For example, major
            // 6, minor 2, build 9200 on a 64-bit system gives "Windows NT (Version 6.2.9200), 64
            // bit " followed by the service pack.
            std::wstring line =
                L"Windows NT (Version " + major + L"." + minor + L"." + build + L")";
            if (facts.major == 5 && facts.minor == 1)
                line = L"Windows XP (NT 5.1." + build + L")";
            else if (facts.major == 5 && facts.minor == 2)
                line = L"Windows Server 2003 (NT 5.2." + build + L")";
            else if (facts.major == 6 && facts.minor == 0)
                line = L"Windows Vista (NT 6.0." + build + L")";
            else if (facts.major == 6 && facts.minor == 1)
                line = L"Windows 7 (NT 6.1." + build + L")";
            // The bitness comes from system64Bit, which describes the system, not this process;
            // the service pack text follows as given, even when empty.
            return line + (facts.system64Bit ? L", 64 bit " : L", 32 bit ") + facts.servicePack;
        }
        default:
            // Any platform value other than the three known ones reaches this line and shows only
            // major and minor.
            return texts.GetText(kTextOSNotRecognized) + L" (Version " + major + L"." + minor +
                   L")";
    }
}

std::wstring LanguageName(int langId, const TextCatalogue& texts) {
    // Id 0 is checked before the table, so it never reads as unrecognized.
    if (langId == 0) return texts.GetText(kTextNeutral);
    const auto& table = LanguageTable();
    const auto found = table.find(langId);
    // The table's wide string view is copied into a new std::wstring for the caller.
    return found == table.end() ? texts.GetText(kTextNotRecognized) : std::wstring(found->second);
}

std::wstring ProcessorLine(const ProcessorFacts& facts) {
    std::wstring name = facts.name;
    if (name.empty()) {
        // The type number is used only when the name string is empty: 4000 and 21064 get fixed
        // names, and any other type prints as its number.
        if (facts.type == 4000)
            name = L"MIPS 4000";
        else if (facts.type == 21064)
            name = L"Alpha";
        else
            name = std::to_wstring(facts.type);
    }
    // The high byte of revision is the model and the low byte the stepping: count 2 with revision
    // 0x0F0B gives "2x: <name> Model 15, Stepping 11".
    std::wstring line = std::to_wstring(facts.count) + L"x: " + name + L" Model " +
                        std::to_wstring((facts.revision >> 8) & 0xFF) + L", Stepping " +
                        std::to_wstring(facts.revision & 0xFF);
    // A missing rate, or one of "0", leaves the line without the MHz part.
    if (!facts.mhz.empty() && facts.mhz != L"0") line += L" @ " + facts.mhz + L" MHz.";
    return line;
}

std::wstring UptimeLine(uint64_t milliseconds, const TextCatalogue& texts) {
    // Hours are truncated, while minutes are rounded from the whole time and then taken modulo 60.
    // 12,329,999 ms gives 3 h and llround(205.49998) = 205, and 205 % 60 = 25, so the line reads
    // "3h 25m".
    const uint64_t hours = milliseconds / 3600000;
    const auto minutes =
        static_cast<uint64_t>(std::llround(static_cast<double>(milliseconds) / 60000.0)) % 60;
    return texts.GetText(kTextWindowsWasStarted) + L" " + std::to_wstring(hours) + L"h " +
           std::to_wstring(minutes) + texts.GetText(kTextMAgo);
}

std::wstring Gigabytes(uint64_t bytes, std::wstring_view separator) {
    // The divisor is 2^30, so 1,610,612,736 bytes give "1.5" (or "1,5" with a comma separator).
    return Rounded2(static_cast<double>(bytes) / 1073741824.0, separator);
}

std::wstring DiskSpaceLine(uint64_t freeBytes, uint64_t totalBytes, std::wstring_view separator,
                           const TextCatalogue& texts) {
    // Free space comes first and the total second, each with its own " GB".
    return Gigabytes(freeBytes, separator) + L" GB " + texts.GetText(kTextOf) +
           Gigabytes(totalBytes, separator) + L" GB.";
}

std::wstring InternetLine(bool connected, uint32_t flags, const TextCatalogue& texts) {
    std::wstring kinds;
    // Flags count only when connected is true. The kinds are always listed LAN, modem, proxy,
    // whatever the bit order.
    if (connected) {
        if (flags & 2) kinds += L"Lan, ";
        if (flags & 1) kinds += L"Modem, ";
        if (flags & 4) kinds += L"Proxy, ";
    }
    // A connection with none of the three known bits reads as not connected.
    if (kinds.empty()) return texts.GetText(kTextNotConnectedToTheInternet);
    // Drops the trailing ", ": flags 6 give "Lan, Proxy".
    kinds.resize(kinds.size() - 2);
    return texts.GetText(kTextConnectedToTheInternet) + kinds;
}

std::wstring UsageHoursLine(double storedMinutes, double runMinutes, std::wstring_view separator,
                            const TextCatalogue& texts) {
    return texts.GetText(kTextVellumpadHasRunFor) +
           Rounded2((storedMinutes + runMinutes) / 60.0, separator) +
           texts.GetText(kTextHoursOnThisComputer);
}

double ClockRateMhz(uint64_t cycles, double milliseconds, double overheadCycles,
                    double overheadMilliseconds) {
    // Subtracting the measured overhead from both time and cycles leaves only the timed work. For
    // example, 3,000,001,000 cycles in 1000.5 ms, minus 1000 cycles and 0.5 ms of overhead, gives
    // 3000 MHz.
    const double seconds = (milliseconds - overheadMilliseconds) / 1000.0;
    const double work = static_cast<double>(cycles) - overheadCycles;
    // The negated comparisons also return 0 when either value is NaN, not only when it is zero or
    // negative.
    if (!(seconds > 0) || !(work > 0)) return 0;
    return work / seconds / 1e6;
}

}  // namespace vp::tools
