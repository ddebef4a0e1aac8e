/*
 * Answers the locale questions from the user's default Windows locale: each name or date is asked
 * of the system into a fixed buffer and returned without its terminating null, or as an empty
 * string when the call fails or returns nothing.
 */
#include "remind/ui/system_locale_names.h"

#include <windows.h>

namespace vp::win {
namespace {

std::wstring LocaleText(LCTYPE type) {
    wchar_t text[128] = {};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 128);
    // The returned length counts the terminating null, so 0 (failure) and 1 (an empty name) both
    // give an empty string.
    return length > 1 ? std::wstring(text, length - 1) : std::wstring();
}

}  // namespace

std::wstring SystemLocaleNames::MonthName(int month) const {
    if (month < 1 || month > 12) return {};
    // The twelve month constants are consecutive, so month 1 maps to LOCALE_SMONTHNAME1 and month
    // 12 to LOCALE_SMONTHNAME12.
    return LocaleText(LOCALE_SMONTHNAME1 + (month - 1));
}

std::wstring SystemLocaleNames::WeekdayName(int weekday) const {
    // LOCALE_SDAYNAME1 is Monday, as the page counts.
    if (weekday < 1 || weekday > 7) return {};
    // The seven day-name constants are consecutive in the same way.
    return LocaleText(LOCALE_SDAYNAME1 + (weekday - 1));
}

std::wstring SystemLocaleNames::ShortDate(const LocalDateTime& date) const {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(date.year);
    time.wMonth = static_cast<WORD>(date.month);
    time.wDay = static_cast<WORD>(date.day);
    time.wDayOfWeek = static_cast<WORD>(date.dayOfWeek);
    wchar_t text[80] = {};
    const int length =
        GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 80);
    return length > 1 ? std::wstring(text, length - 1) : std::wstring();
}

}  // namespace vp::win
