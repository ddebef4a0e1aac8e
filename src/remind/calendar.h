// Calendar arithmetic on plain year/month/day numbers (proleptic Gregorian calendar).
#pragma once

#include <cstdint>

namespace vp::cal {

struct CivilDate {
    int year = 2000, month = 1, day = 1;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValidDate(int year, int month, int day);
// Days since 1970-01-01; defined for every year the program can meet.
int64_t DaysFromCivil(int year, int month, int day);
CivilDate CivilFromDays(int64_t days);
// 1 Monday .. 7 Sunday.
int IsoWeekday(int year, int month, int day);

}  // namespace vp::cal
