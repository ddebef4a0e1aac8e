/*
 * Checks the lines of the system facts page, built from given values and the English text
 * catalogue. The lines cover the Windows version, language names, the processor, uptime, disk
 * space, internet connection, hours of use and a measured clock rate. Every helper takes plain
 * numbers or strings rather than reading the running system, so the tests can demand exact text.
 */
#include "texts/text_ids.h"
#include "tools/system_facts.h"

#include <gtest/gtest.h>

namespace vp::tools {
namespace {

class SystemFacts : public ::testing::Test {
  protected:
    // Every line is looked up in the catalogue, so its language must be set before each test.
    void SetUp() override { texts_.SetLanguage(lang::kEnglish); }
    TextCatalogue texts_;
};

TEST_F(SystemFacts, VersionLines) {
    struct Case {
        VersionFacts facts;
        const wchar_t* line;
    } cases[] = {
        {{VersionFacts::kWindowsNT, 6, 1, 7601, true, L"Service Pack 1"},
         L"Windows 7 (NT 6.1.7601), 64 bit Service Pack 1"},
        {{VersionFacts::kWindowsNT, 5, 1, 2600, false, L""}, L"Windows XP (NT 5.1.2600), 32 bit "},
        {{VersionFacts::kWindowsNT, 10, 0, 19045, false, L""},
         L"Windows NT (Version 10.0.19045), 32 bit "},
        {{VersionFacts::kWindows9x, 4, 10, 0x040A08AE, false, L"A"},
         L"Windows 98 (Version 4.10.2222), 32 bit A"},  // build: its low 16 bits
        {{VersionFacts::kWindows9x, 4, 5, 1, false, L""},
         L"Windows (Unknown) (Version 4.5.1), 32 bit "},
        {{7, 1, 2, 3, false, L""}, L"OS not recognized. (Version 1.2)"},
    };
    // NT versions with a name show "NT" and the full number in brackets; 10.0 has no name here and
    // falls back to "Windows NT (Version …)". The service pack text follows "bit " even when
    // empty, hence the trailing space. For Windows 9x only the build's low 16 bits count: 0x08AE
    // is 2222. An unknown platform value shows only major and minor.
    for (const Case& c : cases) EXPECT_EQ(VersionLine(c.facts, texts_), c.line);
}

TEST_F(SystemFacts, LanguagesByIdWithUnknownAndNeutral) {
    // Both German ids resolve to their own regional names; an unknown id gives the not-recognized
    // text and 0 the neutral text.
    EXPECT_EQ(LanguageName(1031, texts_), L"Deutsch (Standart)");
    EXPECT_EQ(LanguageName(3079, texts_), L"Deutsch (Österreich)");
    EXPECT_EQ(LanguageName(1080, texts_), L"Faeroese");
    EXPECT_EQ(LanguageName(9999, texts_), texts_.GetText(kTextNotRecognized));
    EXPECT_EQ(LanguageName(0, texts_), texts_.GetText(kTextNeutral));
}

TEST_F(SystemFacts, ProcessorLineWithAndWithoutClockRate) {
    ProcessorFacts facts{4, L"Intel(R) Core(TM) i5", 8664, 0x3A09, L"2893"};
    // The fourth field gives Model 58 from its high byte 0x3A and Stepping 9 from its low byte.
    EXPECT_EQ(ProcessorLine(facts), L"4x: Intel(R) Core(TM) i5 Model 58, Stepping 9 @ 2893 MHz.");
    facts.mhz = L"0";
    // A clock rate of "0", like an empty one, leaves out the "@ … MHz." part.
    EXPECT_EQ(ProcessorLine(facts), L"4x: Intel(R) Core(TM) i5 Model 58, Stepping 9");
    facts.name.clear();
    facts.type = 21064;
    facts.mhz.clear();
    // Without a name, the processor type number is turned into a name.
    EXPECT_EQ(ProcessorLine(facts), L"4x: Alpha Model 58, Stepping 9");
}

TEST_F(SystemFacts, UptimeBeyondFortyNineDaysDoesNotWrap) {
    // 3 h 25 min 40 s is shown as 26 minutes, so the minutes are rounded rather than cut. The
    // 50-day case needs the 64-bit count: 50 × 24 = 1200 hours, past the 32-bit millisecond limit
    // of about 49.7 days.
    EXPECT_EQ(UptimeLine(3 * 3600000ull + 25 * 60000ull + 40000, texts_),
              L"Windows was started 3h 26m ago!");  // minutes rounded
    // 50 days: a 32-bit millisecond timer would have wrapped after 49.7 days.
    EXPECT_EQ(UptimeLine(50ull * 24 * 3600000, texts_), L"Windows was started 1200h 0m ago!");
}

TEST_F(SystemFacts, DiskSpaceSumsInGigabytes) {
    const uint64_t gb = 1ull << 30;
    // 1.75 GB and 3.333 GB are printed with two decimals and the given separator; zero prints as a
    // bare "0".
    EXPECT_EQ(DiskSpaceLine(gb + gb / 2 + gb / 4, 3 * gb + gb / 3, L",", texts_),
              L"1,75 GB of 3,33 GB.");
    EXPECT_EQ(Gigabytes(0, L"."), L"0");
}

TEST_F(SystemFacts, InternetKindsInOrder) {
    // Flags 1, 2 and 4 are listed as Lan, Modem and Proxy in that order. A flag outside these
    // alone, or a false connection state, gives the not-connected line.
    EXPECT_EQ(InternetLine(true, 1 | 2 | 4, texts_),
              L"Connected to the internet: Lan, Modem, Proxy");
    EXPECT_EQ(InternetLine(true, 0x10, texts_), L"Not connected to the internet.");
    EXPECT_EQ(InternetLine(false, 2, texts_), L"Not connected to the internet.");
}

TEST_F(SystemFacts, HoursOfUseAndClockRate) {
    EXPECT_EQ(UsageHoursLine(90, 1, L",", texts_),
              L"Vellumpad has run for 1,52 hours on this computer!");
    // 300,000,000 counter cycles over a time difference of 100 give 3000 MHz. Equal times give 0
    // instead of a division by zero. CounterDifference counts across the wrap: 10 steps up to
    // UINT64_MAX, then 10 more from zero, so 20.
    EXPECT_NEAR(ClockRateMhz(300'000'000 + 500, 100.5, 500, 0.5), 3000.0, 1e-6);
    EXPECT_EQ(ClockRateMhz(100, 1, 0, 1), 0);  // no time measured
    // A counter that wrapped between the readings still gives the cycles in between.
    EXPECT_EQ(CounterDifference(UINT64_MAX - 9, 10), 20u);
}

}  // namespace
}  // namespace vp::tools
