/*
 * Calendar arithmetic on plain numbers: day numbers counted from 1970-01-01 in both directions,
 * plus leap years, month lengths, date checks and ISO weekdays built on them.
 */
#include "remind/calendar.h"

namespace vp::cal {

// 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    // A month outside 1..12 gives 0 days, so no day can pass the check.
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

// Howard Hinnant's days-from-civil algorithm.
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at a year's end.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Rounds towards minus infinity for negative years, so each 400-year era starts at a multiple
    // of 400.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    // Months are numbered from March as 0; (153*m+2)/5 gives the days before month m, e.g. 0 for
    // March and 31 for April.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(int64_t days) {
    // Shifts the count to the March-based epoch the era arithmetic below uses.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

int IsoWeekday(int year, int month, int day) {
    // 1970-01-01 was a Thursday (4).
    const int64_t days = DaysFromCivil(year, month, day);
    // Day 0 gives (0+3)%7 = 3, plus 1 = 4. The second modulo turns the negative remainders of days
    // before 1970 into 0..6.
    const int64_t fromMonday = ((days + 3) % 7 + 7) % 7;
    return static_cast<int>(fromMonday) + 1;
}

}  // namespace vp::cal
