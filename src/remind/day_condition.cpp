#include "remind/day_condition.h"

#include <optional>

#include "remind/calendar.h"
#include "remind/digits.h"

namespace vp {
namespace {

bool AllX(std::wstring_view text) {
    return text.find_first_not_of(L'x') == std::wstring_view::npos;
}

std::wstring TwoDigits(int value) {
    std::wstring text = std::to_wstring(value);
    return text.size() < 2 ? L"0" + text : text;
}

// A range test of the plain kind: equal ends compare as text; otherwise an inclusive range
// that wraps around when from > to.
bool RangeAllows(long long from, long long to, std::wstring_view fromText, long long now,
                 std::wstring_view nowText) {
    if (from == to) return fromText == nowText;
    if (from < to) return from <= now && now <= to;
    return !(to < now && now < from);
}

std::wstring_view Mid(std::wstring_view text, size_t position1, size_t length) {
    const size_t start = position1 - 1;
    if (start >= text.size()) return {};
    return text.substr(start, length);
}

bool DetailedMatches(std::wstring_view c, const LocalDateTime& today) {
    if (c[2] != L'-' || c[5] != L'-' || c[10] != L'-' || c[12] != L'|' || c[15] != L'-' ||
        c[18] != L'-' || c[23] != L'-')
        return false;

    const std::wstring todayMonth = TwoDigits(today.month);
    const std::wstring todayDay = TwoDigits(today.day);
    const std::wstring todayYear = std::to_wstring(today.year);
    const std::wstring todayWeekday =
        std::to_wstring(cal::IsoWeekday(today.year, today.month, today.day));

    // Day.
    const std::wstring_view fromDay = Mid(c, 4, 2), toDay = Mid(c, 17, 2);
    if (fromDay != L"xx") {
        const auto f = DigitsValue(fromDay), t = DigitsValue(toDay);
        if (!f || !t) return false;
        const long d = today.day;
        const int sf = EndOfMonthStatus(fromDay, today);
        const int st = EndOfMonthStatus(toDay, today);
        if (*f == *t) {
            if (fromDay != todayDay && sf != 1) return false;
        } else if (*f < *t) {
            const bool g = sf > 1 || st < 1;
            if (g && *f > d) return false;
            if (g && *t < d) return false;
        } else {
            const bool g = sf < 1 || st > 1;
            if (g && *t < d && d < *f) return false;
        }
    }

    // Month, year and weekday share the plain range rule.
    struct Field {
        size_t position, length;
        std::wstring_view now;
        long nowValue;
    };
    const Field fields[] = {
        {1, 2, todayMonth, today.month},
        {7, 4, todayYear, today.year},
        {12, 1, todayWeekday, cal::IsoWeekday(today.year, today.month, today.day)},
    };
    for (const Field& field : fields) {
        const std::wstring_view from = Mid(c, field.position, field.length);
        const std::wstring_view to = Mid(c, field.position + 13, field.length);
        if (AllX(from)) continue;
        const auto f = DigitsValue(from), t = DigitsValue(to);
        if (!f || !t) return false;
        if (!RangeAllows(*f, *t, from, field.nowValue, field.now)) return false;
    }
    return true;
}

}  // namespace

int EndOfMonthStatus(std::wstring_view dayField, const LocalDateTime& today) {
    const auto value = DigitsValue(dayField);
    if (!value || *value <= 40) return 2;
    const long long n = *value - 40;
    // No month has more than 31 days: such a day lies behind the next month's first day.
    if (n > 31) return 2;
    const int64_t todayNumber = cal::DaysFromCivil(today.year, today.month, today.day);
    const cal::CivilDate x = cal::CivilFromDays(todayNumber + n);
    if (x.year == today.year && x.month == today.month) return 0;
    // Only the first day of the month that follows counts as "today is that day": a later
    // month's first day would name a day that does not exist in the current month.
    const int nextMonth = today.month == 12 ? 1 : today.month + 1;
    const int nextYear = today.month == 12 ? today.year + 1 : today.year;
    if (x.day == 1 && x.month == nextMonth && x.year == nextYear) return 1;
    return 2;
}

bool MatchesToday(std::wstring_view c, const LocalDateTime& today,
                  std::wstring_view todayShortDate) {
    if (c == L"a" || c == L"1" || c == kAllOffHalf || c == kAllOffCondition) return true;
    if (!c.empty() && c == todayShortDate) return true;

    if (c.size() >= 11 && c.size() <= 13) {
        // The certain-day form: text comparisons, x's switch a field off.
        const std::wstring_view month = Mid(c, 1, 2), day = Mid(c, 4, 2), year = Mid(c, 7, 4),
                                weekday = Mid(c, 12, 1);
        const std::wstring weekdayNow =
            std::to_wstring(cal::IsoWeekday(today.year, today.month, today.day));
        return (month == L"xx" || month == TwoDigits(today.month)) &&
               (day == L"xx" || day == TwoDigits(today.day)) &&
               (year == L"xxxx" || year == std::to_wstring(today.year)) &&
               (weekday == L"x" || weekday == weekdayNow);
    }
    if (c.size() != 25) return false;
    return DetailedMatches(c, today);
}

bool MatchesToday(std::wstring_view condition, const Clock& clock, const LocaleNames& locale) {
    const LocalDateTime now = clock.Now();
    return MatchesToday(condition, now, locale.ShortDate(now));
}

}  // namespace vp
