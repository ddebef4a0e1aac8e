/*
 * Builds the two fixed name sets and answers the LocaleNames queries from plain arrays, so the
 * results never depend on the machine's locale. Month and weekday numbers are 1-based and map to
 * array index minus one. ShortDate picks one of two printf patterns by the stored date order.
 */
#include "remind/locale_names.h"

#include <cstdio>

namespace vp {

FixedLocaleNames FixedLocaleNames::English() {
    return FixedLocaleNames(
        {L"January", L"February", L"March", L"April", L"May", L"June", L"July", L"August",
         L"September", L"October", L"November", L"December"},
        {L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday", L"Sunday"},
        DateOrder::MonthDayYearSlashes);
}

FixedLocaleNames FixedLocaleNames::German() {
    return FixedLocaleNames(
        {L"Januar", L"Februar", L"M\u00e4rz", L"April", L"Mai", L"Juni", L"Juli", L"August",
         L"September", L"Oktober", L"November", L"Dezember"},
        {L"Montag", L"Dienstag", L"Mittwoch", L"Donnerstag", L"Freitag", L"Samstag", L"Sonntag"},
        DateOrder::DayMonthYearDots);
}

std::wstring FixedLocaleNames::MonthName(int month) const {
    // Out-of-range numbers, such as 0 or 13, give an empty string instead of indexing outside the
    // array.
    return month >= 1 && month <= 12 ? months_[month - 1] : std::wstring();
}

std::wstring FixedLocaleNames::WeekdayName(int weekday) const {
    return weekday >= 1 && weekday <= 7 ? weekdays_[weekday - 1] : std::wstring();
}

std::wstring FixedLocaleNames::ShortDate(const LocalDateTime& date) const {
    wchar_t text[32];
    // The dotted order pads day and month to two digits: 23 April 2005 gives 23.04.2005. The slash
    // order leaves them unpadded and gives 4/23/2005. Both print the year with at least four
    // digits.
    if (order_ == DateOrder::DayMonthYearDots)
        std::swprintf(text, 32, L"%02d.%02d.%04d", date.day, date.month, date.year);
    else
        std::swprintf(text, 32, L"%d/%d/%04d", date.month, date.day, date.year);
    return text;
}

}  // namespace vp
