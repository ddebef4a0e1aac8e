// The day condition of a reminder task: on which days the task may fire.
//
// Forms: "a" or "1" every day; "MM-DD-YYYY-x" one certain day (x's switch a field off);
// "MM-DD-YYYY-W|MM-DD-YYYY-W" a detailed condition of 25 characters whose halves give the from
// and to value of each field (month, day, year, weekday 1 Monday .. 7 Sunday). A day above 40
// counts from the end of the month (41 the last day). A range whose from value is greater than
// its to value wraps around. Anything malformed simply never matches.
#pragma once

#include <string>
#include <string_view>

#include "base/clock.h"
#include "remind/locale_names.h"

namespace vp {

inline constexpr std::wstring_view kEveryDayCondition = L"1";
inline constexpr std::wstring_view kAllOffHalf = L"xx-xx-xxxx-x";
inline constexpr std::wstring_view kAllOffCondition = L"xx-xx-xxxx-x|xx-xx-xxxx-x";

// True when the condition allows the day `today`. todayShortDate is today in the system's short
// date format (a condition equal to it matches, as very old versions stored such dates).
bool MatchesToday(std::wstring_view condition, const LocalDateTime& today,
                  std::wstring_view todayShortDate);
// The same against the clock's date and the locale's short date.
bool MatchesToday(std::wstring_view condition, const Clock& clock, const LocaleNames& locale);

// For a day field counted from the end of the month (41..71): 0 when today lies before the day it
// names, 1 when today is that day, 2 when today lies after it. 2 for any other field.
int EndOfMonthStatus(std::wstring_view dayField, const LocalDateTime& today);

}  // namespace vp
