/*
 * Tests conversion between Unix seconds, civil UTC time and a zone's local time. A zone is passed
 * as a function of an int that returns a TimeZoneRule, so each test supplies fixed rules in place
 * of the system's. FromTimestamp and FromLocal return an optional result holding utc, local,
 * timestamp and zone name; an empty result marks an out-of-range date. The file also checks
 * calendar arithmetic and the parsing of timestamps and of date text in a locale's order.
 */
#include "tools/unix_time.h"

#include <gtest/gtest.h>

namespace vp::tools {
namespace {

// The bias is in minutes, with UTC = local + bias, and daylightBias is added to it in summer. For
// central Europe, 12:00 in winter is 12:00 - 60 min = 11:00 UTC, and 12:00 in summer is 12:00 -
// 120 min = 10:00 UTC.
TimeZoneRule Zone(int bias, ZoneTransition daylight, ZoneTransition standard,
                  const wchar_t* standardName, const wchar_t* daylightName) {
    TimeZoneRule rule;
    rule.bias = bias;
    rule.daylightBias = -60;
    rule.daylightDate = daylight;
    rule.standardDate = standard;
    rule.standardName = standardName;
    rule.daylightName = daylightName;
    return rule;
}

// Central European time: UTC+1, summer time from the last Sunday of March 02:00 to the last
// Sunday of October 03:00.
TimeZoneRule CentralEurope(int) {
    return Zone(-60, {0, 3, 0, 5, 0, 2, 0, 0, 0}, {0, 10, 0, 5, 0, 3, 0, 0, 0},
                L"W. Europe Standard Time", L"W. Europe Daylight Time");
}

// Sydney: UTC+10, summer time from the first Sunday of October 02:00 to the first Sunday of
// April 03:00.
TimeZoneRule Sydney(int) {
    return Zone(-600, {0, 10, 0, 1, 0, 2, 0, 0, 0}, {0, 4, 0, 1, 0, 3, 0, 0, 0},
                L"AUS Eastern Standard Time", L"AUS Eastern Daylight Time");
}

// A default rule; the epoch test relies on it leaving local time equal to UTC.
TimeZoneRule Utc(int) { return {}; }

CivilTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return {y, mo, d, h, mi, s};
}

TEST(UnixTime, CalendarArithmetic) {
    // 2038-01-19 03:14:08 is 2^31 seconds, one past the 32-bit signed range, and the second before
    // the epoch is -1. The round-trip values include 9999-12-31 23:59:59 and 1601-01-01, which sit
    // at the two range limits.
    EXPECT_EQ(SecondsFromCivil(At(1970, 1, 1)), 0);
    EXPECT_EQ(SecondsFromCivil(At(2000, 3, 1)), 951868800);
    EXPECT_EQ(SecondsFromCivil(At(2038, 1, 19, 3, 14, 8)), 2147483648LL);
    EXPECT_EQ(SecondsFromCivil(At(1969, 12, 31, 23, 59, 59)), -1);
    for (int64_t s : {0LL, -1LL, 951868800LL, 253402300799LL, -11644473600LL, 1709251199LL}) {
        EXPECT_EQ(SecondsFromCivil(CivilFromSeconds(s)), s) << s;
    }
    EXPECT_FALSE(IsValid(At(2023, 2, 29)));
    EXPECT_TRUE(IsValid(At(2024, 2, 29)));
}

TEST(UnixTime, TimestampZeroIsMidnightNewYear1970) {
    auto zoned = FromTimestamp(0, Utc);
    ASSERT_TRUE(zoned);
    EXPECT_EQ(zoned->utc, At(1970, 1, 1));
    EXPECT_EQ(zoned->local, At(1970, 1, 1));
}

TEST(UnixTime, EachDateUsesTheOffsetOfItsSeason) {
    // Winter and summer dates, converted on any day of the year.
    auto winter = FromLocal(At(2026, 1, 15, 12), CentralEurope);
    // The offset is chosen by the date being converted, not by today's date, and the zone name
    // follows the season.
    ASSERT_TRUE(winter);
    EXPECT_EQ(winter->utc, At(2026, 1, 15, 11));
    EXPECT_EQ(winter->zoneName, L"W. Europe Standard Time");
    auto summer = FromLocal(At(2026, 7, 15, 12), CentralEurope);
    ASSERT_TRUE(summer);
    EXPECT_EQ(summer->utc, At(2026, 7, 15, 10));
    EXPECT_EQ(summer->zoneName, L"W. Europe Daylight Time");
    EXPECT_EQ(summer->timestamp, SecondsFromCivil(At(2026, 7, 15, 10)));
}

TEST(UnixTime, SpringChangeInCentralEurope) {
    // 29 March 2026: at 02:00 CET the clocks go to 03:00 CEST (01:00 UTC).
    const int64_t change = SecondsFromCivil(At(2026, 3, 29, 1));
    auto before = FromTimestamp(change - 1, CentralEurope);
    auto after = FromTimestamp(change, CentralEurope);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->local, At(2026, 3, 29, 1, 59, 59));
    EXPECT_EQ(after->local, At(2026, 3, 29, 3, 0, 0));
    EXPECT_EQ(after->zoneName, L"W. Europe Daylight Time");
    EXPECT_EQ(FromLocal(At(2026, 3, 29, 1, 59, 59), CentralEurope)->timestamp, change - 1);
    EXPECT_EQ(FromLocal(At(2026, 3, 29, 3), CentralEurope)->timestamp, change);
    // 02:30 does not exist that night: it is read as standard time, 01:30 UTC.
    EXPECT_EQ(FromLocal(At(2026, 3, 29, 2, 30), CentralEurope)->utc, At(2026, 3, 29, 1, 30));
}

TEST(UnixTime, AutumnChangeInCentralEurope) {
    // 25 October 2026: at 03:00 CEST the clocks go back to 02:00 CET (01:00 UTC).
    const int64_t change = SecondsFromCivil(At(2026, 10, 25, 1));
    EXPECT_EQ(FromTimestamp(change - 1, CentralEurope)->local, At(2026, 10, 25, 2, 59, 59));
    EXPECT_EQ(FromTimestamp(change, CentralEurope)->local, At(2026, 10, 25, 2, 0, 0));
    EXPECT_EQ(FromTimestamp(change, CentralEurope)->zoneName, L"W. Europe Standard Time");
    // 02:30 happens twice; the first time, still in summer time, is taken.
    EXPECT_EQ(FromLocal(At(2026, 10, 25, 2, 30), CentralEurope)->utc, At(2026, 10, 25, 0, 30));
    EXPECT_EQ(FromLocal(At(2026, 10, 25, 3, 30), CentralEurope)->utc, At(2026, 10, 25, 2, 30));
    EXPECT_EQ(FromLocal(At(2026, 10, 25, 1, 30), CentralEurope)->utc, At(2026, 10, 24, 23, 30));
}

TEST(UnixTime, SouthernHemisphereSummerSpansNewYear) {
    // In the south the daylight period spans the turn of the year: January uses +11 (12:00 local
    // is 01:00 UTC) and June uses +10.
    EXPECT_EQ(FromLocal(At(2026, 1, 1, 12), Sydney)->utc, At(2026, 1, 1, 1));  // +11
    EXPECT_EQ(FromLocal(At(2026, 6, 1, 12), Sydney)->utc, At(2026, 6, 1, 2));  // +10
    // 5 April 2026, 03:00 AEDT is 16:00 UTC the day before; then 02:00 AEST.
    const int64_t end = SecondsFromCivil(At(2026, 4, 4, 16));
    EXPECT_EQ(FromTimestamp(end - 1, Sydney)->local, At(2026, 4, 5, 2, 59, 59));
    EXPECT_EQ(FromTimestamp(end, Sydney)->local, At(2026, 4, 5, 2, 0, 0));
}

TEST(UnixTime, RangeAndParsing) {
    // Only years up to 9999 are accepted, and 1600 is refused. ParseTimestamp trims spaces and
    // takes a signed whole number; it refuses fractions, exponents, empty text and the 16-digit
    // value.
    EXPECT_FALSE(FromTimestamp(253402300800LL, Utc));  // 10000-01-01
    EXPECT_TRUE(FromTimestamp(253402300799LL, Utc));
    EXPECT_FALSE(FromTimestamp(-99999999999999LL, Utc));
    EXPECT_FALSE(FromLocal(At(1600, 12, 31), Utc));
    EXPECT_EQ(ParseTimestamp(L" -86400 "), std::optional<int64_t>(-86400));
    EXPECT_EQ(ParseTimestamp(L"12.5"), std::nullopt);
    EXPECT_EQ(ParseTimestamp(L""), std::nullopt);
    EXPECT_EQ(ParseTimestamp(L"1e9"), std::nullopt);
    EXPECT_EQ(ParseTimestamp(L"9999999999999999"), std::nullopt);
}

TEST(UnixTime, DateTextInTheLocaleOrder) {
    // The order is read from the locale's date pattern. An ISO yyyy-MM-dd text is read as such
    // even under day-month-year order. Two-digit years 70 and 29 give 1970 and 2029. PM adds 12
    // hours, and 12 AM is hour 0. Impossible days or hours, a time without a date, and empty text
    // give no result.
    EXPECT_EQ(DateOrderOf(L"dd.MM.yyyy"), DateOrder::kDayMonthYear);
    EXPECT_EQ(DateOrderOf(L"M/d/yyyy"), DateOrder::kMonthDayYear);
    EXPECT_EQ(DateOrderOf(L"yyyy-MM-dd"), DateOrder::kYearMonthDay);
    struct Case {
        const wchar_t* text;
        DateOrder order;
        std::optional<CivilTime> time;
    } cases[] = {
        {L"29.03.2026 02:30:15", DateOrder::kDayMonthYear, At(2026, 3, 29, 2, 30, 15)},
        {L"3/29/2026 2:30:15 PM", DateOrder::kMonthDayYear, At(2026, 3, 29, 14, 30, 15)},
        {L"3/29/2026 12:05 AM", DateOrder::kMonthDayYear, At(2026, 3, 29, 0, 5, 0)},
        {L"2026-03-29", DateOrder::kDayMonthYear, At(2026, 3, 29)},
        {L"1.1.70", DateOrder::kDayMonthYear, At(1970, 1, 1)},
        {L"1.1.29", DateOrder::kDayMonthYear, At(2029, 1, 1)},
        {L"31.02.2026", DateOrder::kDayMonthYear, std::nullopt},
        {L"29.03.2026 25:00", DateOrder::kDayMonthYear, std::nullopt},
        {L"12:30", DateOrder::kDayMonthYear, std::nullopt},
        {L"tomorrow 1 2 3", DateOrder::kDayMonthYear, std::nullopt},
        {L"", DateOrder::kDayMonthYear, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDateTime(c.text, c.order), c.time) << c.text;
}

}  // namespace
}  // namespace vp::tools
