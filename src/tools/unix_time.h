// Unix timestamps against the local time zone (frame `Frame3` of the calculations window).
// Each date uses the offset its own season has in the zone: a summer date converted in winter
// is still an hour apart from a winter date, as the user's clock was on that day.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vp::tools {

struct CivilTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const CivilTime&) const = default;
};

// A change between standard and daylight time as the system describes it: with year 0 the
// week-th (5 = last) dayOfWeek (0 Sunday) of month; otherwise that exact date. Month 0: the
// zone has no daylight saving.
struct ZoneTransition {
    int year = 0, month = 0, dayOfWeek = 0, week = 1, day = 0;
    int hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// UTC = local time + bias (minutes); standardBias or daylightBias is added in its season.
// The daylight change is given in standard time, the change back in daylight time.
struct TimeZoneRule {
    int bias = 0, standardBias = 0, daylightBias = 0;
    ZoneTransition standardDate, daylightDate;
    std::wstring standardName, daylightName;
};
using ZoneRules = std::function<TimeZoneRule(int year)>;

inline constexpr int kFirstYear = 1601, kLastYear = 9999;

int64_t SecondsFromCivil(const CivilTime& time);  // the time read as UTC, from 1970
CivilTime CivilFromSeconds(int64_t seconds);
bool IsValid(const CivilTime& time);
// Whether the zone keeps daylight time at the UTC instant (seconds from 1970).
bool IsDaylightAt(int64_t utcSeconds, const TimeZoneRule& rule);

struct ZonedTime {
    CivilTime local, utc;
    int64_t timestamp = 0;
    std::wstring zoneName;  // the standard or daylight name in effect
};

// A local time that occurs twice (the hour repeated in autumn) is its first, daylight
// occurrence; one that does not occur (the hour skipped in spring) is read in standard time.
std::optional<ZonedTime> FromLocal(const CivilTime& local, const ZoneRules& rules);
std::optional<ZonedTime> FromTimestamp(int64_t timestamp, const ZoneRules& rules);

// A whole number of seconds, optionally signed.
std::optional<int64_t> ParseTimestamp(std::wstring_view text);

enum class DateOrder { kDayMonthYear, kMonthDayYear, kYearMonthDay };
// The order of a short-date pattern such as "dd.MM.yyyy", "M/d/yyyy" or "yyyy-MM-dd".
DateOrder DateOrderOf(std::wstring_view shortDatePattern);
// A date and an optional time (hours, minutes, seconds), numbers separated by anything; a
// four-digit first number is a year. "am"/"pm" designators turn 12-hour times into 24-hour
// ones. Two-digit years are 1930 to 2029.
std::optional<CivilTime> ParseDateTime(std::wstring_view text, DateOrder order,
                                       std::wstring_view amDesignator = L"AM",
                                       std::wstring_view pmDesignator = L"PM");

}  // namespace vp::tools
