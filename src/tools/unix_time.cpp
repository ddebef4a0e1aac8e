/*
 * Converts between civil date-times, seconds since 1970 and a zone's local time. DaysFromCivil and
 * CivilFromSeconds count days in years that begin in March, so a leap day falls at the end of its
 * year. IsDaylightAt places the year's two ZoneTransitions as UTC instants through TransitionIn.
 * FromLocal and FromTimestamp ask the ZoneRules callback for the year's rule and pick the standard
 * or daylight bias through IsDaylightAt. ParseTimestamp and ParseDateTime read typed text, and
 * DateOrderOf tells which number is the day, the month or the year.
 */
#include "tools/unix_time.h"

#include <cwctype>
#include <vector>

namespace vp::tools {

namespace {

constexpr int64_t kDay = 86400;

// Days from 1970-01-01 to the date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count in the previous year, and an era is a 400-year cycle of 146097
    // days, floored for negative years. Trace of 1970-01-01: y becomes 1969, era 4, yoe 369, doy
    // 306, doe 135080, and 4 * 146097 + 135080 = 719468, which the last line turns into 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

int DayOfWeek(int64_t days) {  // 0 Sunday; 1970-01-01 was a Thursday
    // The inner % is negative for days before 1970; adding 7 and reducing again maps -1
    // (1969-12-31) to 3, a Wednesday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

// The transition in the given year as a civil time in the clock it is stated in.
std::optional<CivilTime> TransitionIn(const ZoneTransition& change, int year) {
    if (change.month < 1 || change.month > 12) return std::nullopt;
    CivilTime at{year, change.month, 1, change.hour, change.minute, change.second};
    if (change.year != 0) {
        at.day = change.day;
    } else {
        const int first = DayOfWeek(DaysFromCivil(year, change.month, 1));
        // The first date of the month on dayOfWeek, plus whole weeks; week 5 past the month's end
        // steps back a week to the last such weekday. March 2024 starts on a Friday (5), so Sunday
        // in week 5 is 1 + 2 + 28 = 31.
        int day = 1 + (change.dayOfWeek - first + 7) % 7 + (change.week - 1) * 7;
        while (day > DaysInMonth(year, change.month)) day -= 7;
        at.day = day;
    }
    return at;
}

}  // namespace

int64_t SecondsFromCivil(const CivilTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * kDay + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime CivilFromSeconds(int64_t seconds) {
    // Division truncates toward zero, so a negative remainder moves into the previous day: -1
    // becomes day -1 at 86399, that is 1969-12-31 23:59:59.
    int64_t days = seconds / kDay;
    int64_t rest = seconds % kDay;
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    // Undoes DaysFromCivil's offset so day 0 is 0000-03-01; mp counts March as 0 to February as
    // 11, so the months 1 and 2 add one to the year.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool IsValid(const CivilTime& t) {
    // The month is checked before DaysInMonth indexes its table, and the day is checked against
    // leap years.
    return t.year >= kFirstYear && t.year <= kLastYear && t.month >= 1 && t.month <= 12 &&
           t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour < 24 &&
           t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

bool IsDaylightAt(int64_t utcSeconds, const TimeZoneRule& rule) {
    const int year = CivilFromSeconds(utcSeconds - rule.bias * 60).year;
    auto start = TransitionIn(rule.daylightDate, year);
    auto end = TransitionIn(rule.standardDate, year);
    // Both transitions must exist, and both must recur or both name the same year; otherwise, as
    // with month 0, the instant is standard time.
    if (!start || !end || rule.daylightDate.year != rule.standardDate.year) return false;
    if (rule.daylightDate.year != 0 && rule.daylightDate.year != year) return false;
    const int64_t roundUp = rule.daylightDate.milliseconds >= 500 ? 1 : 0;
    // The daylight change is in standard time and the change back in daylight time, so each takes
    // its own bias. For UTC+1 with daylightBias -60, 02:00 on the March date and 03:00 on the
    // October date both become 01:00 UTC.
    const int64_t startUtc =
        SecondsFromCivil(*start) + roundUp + (rule.bias + rule.standardBias) * 60;
    const int64_t endUtc = SecondsFromCivil(*end) + (rule.standardDate.milliseconds >= 500) +
                           (rule.bias + rule.daylightBias) * 60;
    // When the change back comes first in the year, daylight time spans the year's end, so every
    // instant outside [endUtc, startUtc) is daylight.
    if (startUtc < endUtc) return utcSeconds >= startUtc && utcSeconds < endUtc;
    return !(utcSeconds >= endUtc && utcSeconds < startUtc);  // southern hemisphere
}

std::optional<ZonedTime> FromLocal(const CivilTime& local, const ZoneRules& rules) {
    if (!IsValid(local) || !rules) return std::nullopt;
    const TimeZoneRule rule = rules(local.year);
    const int64_t wall = SecondsFromCivil(local);
    // For UTC+1 on the autumn night, 02:30 read as daylight time is 00:30 UTC, before the 01:00
    // UTC change back, so the daylight reading wins.
    const int64_t asStandard = wall + (rule.bias + rule.standardBias) * 60;
    const int64_t asDaylight = wall + (rule.bias + rule.daylightBias) * 60;
    // Ambiguous times fit both readings and take the daylight one; skipped times fit neither.
    const bool daylightFits = IsDaylightAt(asDaylight, rule);
    const int64_t utc = daylightFits ? asDaylight : asStandard;
    ZonedTime zoned;
    zoned.local = local;
    zoned.utc = CivilFromSeconds(utc);
    zoned.timestamp = utc;
    // The name follows the chosen instant: a skipped spring time such as 02:30 is read in standard
    // time as 01:30 UTC, after the change, and so gets the daylight name.
    zoned.zoneName = IsDaylightAt(utc, rule) ? rule.daylightName : rule.standardName;
    if (!IsValid(zoned.utc)) return std::nullopt;
    return zoned;
}

std::optional<ZonedTime> FromTimestamp(int64_t timestamp, const ZoneRules& rules) {
    // Beyond the calendar's range the arithmetic below would overflow.
    constexpr int64_t kLimit = 300000000000LL;
    if (!rules || timestamp < -kLimit || timestamp > kLimit) return std::nullopt;
    ZonedTime zoned;
    zoned.utc = CivilFromSeconds(timestamp);
    if (!IsValid(zoned.utc)) return std::nullopt;
    // The rule is chosen by the UTC year; with bias -60 and daylightBias -60, 12:00 UTC in July is
    // 14:00 local.
    const TimeZoneRule rule = rules(zoned.utc.year);
    const bool daylight = IsDaylightAt(timestamp, rule);
    const int bias = rule.bias + (daylight ? rule.daylightBias : rule.standardBias);
    zoned.local = CivilFromSeconds(timestamp - bias * 60);
    if (!IsValid(zoned.local)) return std::nullopt;
    zoned.timestamp = timestamp;
    zoned.zoneName = daylight ? rule.daylightName : rule.standardName;
    return zoned;
}

std::optional<int64_t> ParseTimestamp(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    // Only spaces are trimmed and only one sign is taken. At most 15 digits keep the value below
    // 10^15, so the sum cannot overflow; a lone sign leaves nothing and fails.
    if (text.empty() || text.size() > 15) return std::nullopt;
    int64_t value = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') return std::nullopt;
        value = value * 10 + (ch - L'0');
    }
    return negative ? -value : value;
}

DateOrder DateOrderOf(std::wstring_view pattern) {
    // Each part is found by its first letter, and only a capital M is a month. In "dd.MM.yyyy" the
    // y comes after M and M after d, so it falls through to day-month-year, as does a pattern that
    // lacks a letter.
    size_t y = pattern.find_first_of(L"yY"), m = pattern.find(L'M'),
           d = pattern.find_first_of(L"dD");
    if (y != std::wstring_view::npos && m != std::wstring_view::npos && y < m)
        return DateOrder::kYearMonthDay;
    if (m != std::wstring_view::npos && d != std::wstring_view::npos && m < d)
        return DateOrder::kMonthDayYear;
    return DateOrder::kDayMonthYear;
}

namespace {

// Removes the designator from text (case-insensitive); true when it was there.
bool TakeWord(std::wstring& text, std::wstring_view word) {
    if (word.empty() || word.size() > text.size()) return false;
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        bool same = true;
        for (size_t k = 0; k < word.size() && same; ++k)
            same = std::towlower(static_cast<wint_t>(text[i + k])) ==
                   std::towlower(static_cast<wint_t>(word[k]));
        if (same) {
            text.replace(i, word.size(), L" ");
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<CivilTime> ParseDateTime(std::wstring_view original, DateOrder order,
                                       std::wstring_view am, std::wstring_view pm) {
    std::wstring text(original);
    // A designator that stays in the text, such as an AM next to a PM, fails the parse below as an
    // unknown character.
    const bool isPm = TakeWord(text, pm);
    const bool isAm = !isPm && TakeWord(text, am);
    struct Number {
        int value;
        size_t digits;
    };
    std::vector<Number> numbers;
    for (size_t i = 0; i < text.size();) {
        if (text[i] >= L'0' && text[i] <= L'9') {
            size_t start = i;
            int value = 0;
            while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
                // A sixth digit refuses the text, so a value stays below 100000.
                if (i - start >= 5) return std::nullopt;
                value = value * 10 + (text[i] - L'0');
                ++i;
            }
            numbers.push_back({value, i - start});
        } else {
            wchar_t ch = text[i];
            bool known = ch == L' ' || ch == L'.' || ch == L'/' || ch == L'-' || ch == L':' ||
                         ch == L',' || ch == L'T' || ch == 0x202F || ch == 0xA0;
            if (!known) return std::nullopt;
            ++i;
        }
    }
    if (numbers.size() < 3 || numbers.size() > 6) return std::nullopt;
    // "2024-03-05" is read as year-month-day even under a day-first pattern.
    if (numbers[0].digits == 4) order = DateOrder::kYearMonthDay;
    CivilTime t;
    Number year{};
    switch (order) {
        case DateOrder::kDayMonthYear:
            t.day = numbers[0].value, t.month = numbers[1].value, year = numbers[2];
            break;
        case DateOrder::kMonthDayYear:
            t.month = numbers[0].value, t.day = numbers[1].value, year = numbers[2];
            break;
        case DateOrder::kYearMonthDay:
            year = numbers[0], t.month = numbers[1].value, t.day = numbers[2].value;
            break;
    }
    t.year = year.value;
    // A year of one or two digits maps 0 to 29 to 2000 to 2029 and 30 to 99 to 1900 to 1999; a
    // three-digit year stays as it is and fails IsValid.
    if (year.digits <= 2) t.year += year.value < 30 ? 2000 : 1900;
    t.hour = numbers.size() > 3 ? numbers[3].value : 0;
    t.minute = numbers.size() > 4 ? numbers[4].value : 0;
    t.second = numbers.size() > 5 ? numbers[5].value : 0;
    // Designators count only when a time was given, and the hour must then be 1 to 12: 12 PM stays
    // 12, 12 AM becomes 0, 3 PM becomes 15.
    if (numbers.size() > 3 && (isPm || isAm)) {
        if (t.hour < 1 || t.hour > 12) return std::nullopt;
        if (isPm && t.hour != 12) t.hour += 12;
        if (isAm && t.hour == 12) t.hour = 0;
    }
    if (!IsValid(t)) return std::nullopt;
    return t;
}

}  // namespace vp::tools
