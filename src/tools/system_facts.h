// The facts of the system information window, put into words: the Windows version line, the
// system language, the processor line, uptime, disk space, internet connection and the hours of
// use; and the clock rate measured with the time-stamp counter. The window gathers the raw
// values from the system; everything here is plain arithmetic and text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_catalogue.h"

namespace vp::tools {

struct VersionFacts {
    enum Platform { kWin32s = 0, kWindows9x = 1, kWindowsNT = 2 };
    int platform = kWindowsNT;
    unsigned major = 0, minor = 0, build = 0;
    bool system64Bit = false;  // the system, not this process: a 64-bit build or under WOW64
    std::wstring servicePack;
};
std::wstring VersionLine(const VersionFacts& facts, const TextCatalogue& texts);

// The name of a system language id; text 689 for an unknown id, text 690 for 0.
std::wstring LanguageName(int langId, const TextCatalogue& texts);

struct ProcessorFacts {
    unsigned count = 1;
    std::wstring name;  // ProcessorNameString; empty when missing
    unsigned type = 0;  // dwProcessorType
    unsigned revision = 0;
    std::wstring mhz;  // the clock rate as text; empty or "0" when unknown
};
std::wstring ProcessorLine(const ProcessorFacts& facts);

// "Windows was started 3h 25m ago!": whole hours, minutes rounded, modulo 60.
std::wstring UptimeLine(uint64_t milliseconds, const TextCatalogue& texts);

// Bytes as gigabytes with 2 decimals at most, in the system's decimal separator.
std::wstring Gigabytes(uint64_t bytes, std::wstring_view separator);
std::wstring DiskSpaceLine(uint64_t freeBytes, uint64_t totalBytes, std::wstring_view separator,
                           const TextCatalogue& texts);

// InternetGetConnectedState's flags: 1 modem, 2 LAN, 4 proxy.
std::wstring InternetLine(bool connected, uint32_t flags, const TextCatalogue& texts);

// Hours of use: the stored minutes plus this run's, in hours with 2 decimals at most.
std::wstring UsageHoursLine(double storedMinutes, double runMinutes, std::wstring_view separator,
                            const TextCatalogue& texts);

// A difference of two readings of a 64-bit counter, across a wrap.
inline uint64_t CounterDifference(uint64_t earlier, uint64_t later) { return later - earlier; }

// The clock rate in MHz from one measurement and the averaged overhead of reading the counters:
// (cycles - overheadCycles) / ((ms - overheadMs) / 1000) / 10^6; 0 when it cannot be computed.
double ClockRateMhz(uint64_t cycles, double milliseconds, double overheadCycles,
                    double overheadMilliseconds);

}  // namespace vp::tools
