/*
 * Checks MatchesToday, which decides whether a stored day condition holds on a given date, and
 * also checks EndOfMonthStatus. Conditions are month-day-year-weekday fields with 'x' as a
 * wildcard. They come either alone (12 characters) or as a from|to pair (25 characters). The
 * parameterized tables pair each condition with a date and the expected answer, and day fields
 * from 41 upward count back from the month's end. A day-by-day sweep over 2004 and a seeded random
 * fuzz exercise the same function in bulk, and a separate test covers conditions written as a
 * short date.
 */
#include "remind/day_condition.h"

#include <gtest/gtest.h>

#include <random>

#include "remind/calendar.h"
#include "remind_fixtures.h"

namespace vp {
namespace {

using test::Date;

// One table row: the condition text, the date it is tested on, and whether MatchesToday must
// report a match.
struct DayCase {
    const wchar_t* condition;
    int year, month, day;
    bool expected;
};

// Lets gtest print a failing row readably; each wide character is narrowed by plain truncation,
// which suits the ASCII conditions in these tables.
std::ostream& operator<<(std::ostream& os, const DayCase& c) {
    std::wstring w(c.condition);
    return os << std::string(w.begin(), w.end()) << " on " << c.year << "-" << c.month << "-"
              << c.day;
}

class DayConditionTable : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayConditionTable, MatchesOnlyTheDaysItNames) {
    const DayCase& c = GetParam();
    // The third argument is the short date a whole-string condition is compared against; it is a
    // day no row uses, so only the field syntax can produce a match here.
    EXPECT_EQ(MatchesToday(c.condition, Date(c.year, c.month, c.day), L"01.01.1999"), c.expected);
}

// clang-format off
const DayCase kEveryDay[] = {
    {L"a", 2005, 4, 23, true}, {L"1", 2004, 2, 29, true},
    {L"xx-xx-xxxx-x", 2010, 12, 31, true}, {L"xx-xx-xxxx-x|xx-xx-xxxx-x", 2000, 1, 1, true},
    {L"", 2005, 4, 23, false},
};
// Single conditions: each ticked field must equal the date's, while an 'x' field accepts anything.
// Weekday 6 matches 2005-04-23, a Saturday, and not the Sunday after it.
const DayCase kCertainDay[] = {
    {L"04-23-2005-x", 2005, 4, 23, true}, {L"04-23-2005-x", 2005, 4, 24, false},
    {L"04-23-2005-x", 2006, 4, 23, false}, {L"04-23-2005-x", 2005, 5, 23, false},
    {L"xx-23-xxxx-x", 2005, 4, 23, true}, {L"xx-23-xxxx-x", 2031, 2, 23, true},
    {L"xx-23-xxxx-x", 2005, 4, 22, false},
    {L"04-xx-2005-x", 2005, 4, 1, true}, {L"04-xx-2005-x", 2005, 5, 1, false},
    {L"xx-xx-xxxx-6", 2005, 4, 23, true}, {L"xx-xx-xxxx-6", 2005, 4, 24, false},
    // 13 characters: the tail is ignored; 11 characters: no weekday, never a match.
    {L"04-23-2005-x ", 2005, 4, 23, true}, {L"04-23-2005-", 2005, 4, 23, false},
};
// Paired day fields form a range; when from exceeds to, as with 25 to 5, the range wraps past the
// month's end, so 2005-04-30 and 2005-05-01 match while 2005-05-06 does not.
const DayCase kDayRanges[] = {
    // 25th to 5th, months unticked: the month's end and its start.
    {L"xx-25-xxxx-x|xx-05-xxxx-x", 2005, 4, 25, true}, {L"xx-25-xxxx-x|xx-05-xxxx-x", 2005, 4, 30, true},
    {L"xx-25-xxxx-x|xx-05-xxxx-x", 2005, 5, 1, true}, {L"xx-25-xxxx-x|xx-05-xxxx-x", 2005, 5, 5, true},
    {L"xx-25-xxxx-x|xx-05-xxxx-x", 2005, 5, 6, false}, {L"xx-25-xxxx-x|xx-05-xxxx-x", 2005, 5, 24, false},
    {L"xx-25-xxxx-x|xx-05-xxxx-x", 2004, 2, 29, true},
    {L"xx-05-xxxx-x|xx-25-xxxx-x", 2005, 4, 5, true}, {L"xx-05-xxxx-x|xx-25-xxxx-x", 2005, 4, 26, false},
    // The 31st exists in some months only.
    {L"xx-31-xxxx-x|xx-31-xxxx-x", 2005, 1, 31, true}, {L"xx-31-xxxx-x|xx-31-xxxx-x", 2005, 3, 31, true},
    {L"xx-31-xxxx-x|xx-31-xxxx-x", 2005, 4, 30, false}, {L"xx-31-xxxx-x|xx-31-xxxx-x", 2005, 5, 1, false},
};
// Days 41 and up count back from the month's end: 41 is the last day and 45 the fifth-last, so in
// January 2005 the pair 41|45 covers the 27th to the 31st, and in February 2004 the 25th to the
// 29th.
const DayCase kFromTheEnd[] = {
    // Last day of the month (41 to 41), leap years included.
    {L"xx-41-xxxx-x|xx-41-xxxx-x", 2004, 2, 29, true}, {L"xx-41-xxxx-x|xx-41-xxxx-x", 2004, 2, 28, false},
    {L"xx-41-xxxx-x|xx-41-xxxx-x", 2005, 2, 28, true}, {L"xx-41-xxxx-x|xx-41-xxxx-x", 2000, 2, 29, true},
    {L"xx-41-xxxx-x|xx-41-xxxx-x", 1900, 2, 28, true}, {L"xx-41-xxxx-x|xx-41-xxxx-x", 2005, 4, 30, true},
    {L"xx-41-xxxx-x|xx-41-xxxx-x", 2005, 4, 29, false}, {L"xx-41-xxxx-x|xx-41-xxxx-x", 2005, 12, 31, true},
    {L"xx-41-xxxx-x|xx-41-xxxx-x", 2005, 1, 1, false},
    // The day before the last.
    {L"xx-42-xxxx-x|xx-42-xxxx-x", 2005, 4, 29, true}, {L"xx-42-xxxx-x|xx-42-xxxx-x", 2005, 4, 30, false},
    {L"xx-42-xxxx-x|xx-42-xxxx-x", 2005, 4, 28, false}, {L"xx-42-xxxx-x|xx-42-xxxx-x", 2004, 2, 28, true},
    // The last five days (fifth-last to last is stored as from 41, to 45).
    {L"xx-41-xxxx-x|xx-45-xxxx-x", 2005, 1, 27, true}, {L"xx-41-xxxx-x|xx-45-xxxx-x", 2005, 1, 26, false},
    {L"xx-41-xxxx-x|xx-45-xxxx-x", 2005, 1, 31, true}, {L"xx-41-xxxx-x|xx-45-xxxx-x", 2005, 2, 24, true},
    {L"xx-41-xxxx-x|xx-45-xxxx-x", 2005, 2, 23, false}, {L"xx-41-xxxx-x|xx-45-xxxx-x", 2004, 2, 25, true},
    {L"xx-41-xxxx-x|xx-45-xxxx-x", 2004, 2, 24, false}, {L"xx-41-xxxx-x|xx-45-xxxx-x", 2005, 4, 26, true},
    {L"xx-41-xxxx-x|xx-45-xxxx-x", 2005, 4, 25, false}, {L"xx-41-xxxx-x|xx-45-xxxx-x", 2005, 12, 31, true},
    {L"xx-41-xxxx-x|xx-45-xxxx-x", 2006, 1, 1, false},
    // Third-last to second-last.
    {L"xx-42-xxxx-x|xx-43-xxxx-x", 2005, 4, 28, true}, {L"xx-42-xxxx-x|xx-43-xxxx-x", 2005, 4, 29, true},
    {L"xx-42-xxxx-x|xx-43-xxxx-x", 2005, 4, 30, false}, {L"xx-42-xxxx-x|xx-43-xxxx-x", 2005, 4, 27, false},
    // The 31st day from the end is the 1st of a 31-day month and no day of a shorter one.
    {L"xx-71-xxxx-x|xx-71-xxxx-x", 2005, 1, 1, true}, {L"xx-71-xxxx-x|xx-71-xxxx-x", 2005, 1, 29, false},
    {L"xx-71-xxxx-x|xx-71-xxxx-x", 2005, 2, 1, false}, {L"xx-71-xxxx-x|xx-71-xxxx-x", 2005, 3, 1, true},
};
// Month and weekday ranges wrap like day ranges, year ranges do not, and every ticked field must
// hold on its own: 2006-12-27 fails on the day alone although month and year fit.
const DayCase kMonthsYearsWeekdays[] = {
    // November to February wraps around the turn of the year.
    {L"11-xx-xxxx-x|02-xx-xxxx-x", 2005, 11, 1, true}, {L"11-xx-xxxx-x|02-xx-xxxx-x", 2005, 12, 31, true},
    {L"11-xx-xxxx-x|02-xx-xxxx-x", 2006, 1, 15, true}, {L"11-xx-xxxx-x|02-xx-xxxx-x", 2004, 2, 29, true},
    {L"11-xx-xxxx-x|02-xx-xxxx-x", 2005, 3, 1, false}, {L"11-xx-xxxx-x|02-xx-xxxx-x", 2005, 10, 31, false},
    {L"03-xx-xxxx-x|05-xx-xxxx-x", 2005, 4, 1, true}, {L"03-xx-xxxx-x|05-xx-xxxx-x", 2005, 6, 1, false},
    // A year range in the past never matches again.
    {L"xx-xx-2001-x|xx-xx-2003-x", 2002, 6, 1, true}, {L"xx-xx-2001-x|xx-xx-2003-x", 2004, 1, 1, false},
    {L"xx-xx-2001-x|xx-xx-2003-x", 2005, 4, 23, false}, {L"04-23-2003-x|04-23-2003-x", 2005, 4, 23, false},
    // Friday to Monday wraps over the weekend.
    {L"xx-xx-xxxx-5|xx-xx-xxxx-1", 2005, 4, 22, true}, {L"xx-xx-xxxx-5|xx-xx-xxxx-1", 2005, 4, 24, true},
    {L"xx-xx-xxxx-5|xx-xx-xxxx-1", 2005, 4, 25, true}, {L"xx-xx-xxxx-5|xx-xx-xxxx-1", 2005, 4, 26, false},
    {L"xx-xx-xxxx-5|xx-xx-xxxx-1", 2005, 4, 21, false},
    // The 5th, only when it is a Saturday.
    {L"xx-05-xxxx-6|xx-05-xxxx-6", 2005, 3, 5, true}, {L"xx-05-xxxx-6|xx-05-xxxx-6", 2005, 11, 5, true},
    {L"xx-05-xxxx-6|xx-05-xxxx-6", 2005, 4, 5, false}, {L"xx-05-xxxx-6|xx-05-xxxx-6", 2005, 3, 12, false},
    // Every field together: 24th to 26th of December in 2005 and 2006.
    {L"12-24-2005-x|12-26-2006-x", 2006, 12, 25, true}, {L"12-24-2005-x|12-26-2006-x", 2007, 12, 25, false},
    {L"12-24-2005-x|12-26-2006-x", 2006, 12, 27, false}, {L"12-24-2005-x|12-26-2006-x", 2006, 11, 25, false},
    {L"04-23-xxxx-x|04-23-xxxx-x", 2007, 4, 23, true}, {L"04-23-xxxx-x|04-23-xxxx-x", 2007, 4, 24, false},
};
// Rows that must never match: letters other than 'x', a day ticked on one side of the pair only,
// out-of-range numbers, a sign or a space inside a number, and wrong lengths.
const DayCase kMalformed[] = {
    {L"ab-cd-efgh-i|jk-lm-nopq-r", 2005, 4, 23, false}, {L"04-2x-2005-x|04-23-2005-x", 2005, 4, 23, false},
    {L"xx-41-xxxx-x|xx-xx-xxxx-x", 2005, 4, 30, false}, {L"04-xx-xxxx-x|0A-xx-xxxx-x", 2005, 4, 23, false},
    {L"xx-xx-xxxx-x|xx-xx-xxxx-", 2005, 4, 23, false}, {L"xx-xx-xxxx-x|xx-xx-xxxx-xx", 2005, 4, 23, false},
    {L"xx-xx-xxxx-xxxx-xx-xxxx-x", 2005, 4, 23, false}, {L"99-99-9999-9|99-99-9999-9", 2005, 4, 23, false},
    {L"xx-99-xxxx-x|xx-99-xxxx-x", 2005, 4, 30, false}, {L"xx-+1-xxxx-x|xx-+1-xxxx-x", 2005, 4, 1, false},
    {L"xx- 5-xxxx-x|xx- 5-xxxx-x", 2005, 4, 5, false}, {L"04-23", 2005, 4, 23, false},
    {L"123456789012345678901234567890", 2005, 4, 23, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EveryDay, DayConditionTable, ::testing::ValuesIn(kEveryDay));
INSTANTIATE_TEST_SUITE_P(CertainDay, DayConditionTable, ::testing::ValuesIn(kCertainDay));
INSTANTIATE_TEST_SUITE_P(DayRanges, DayConditionTable, ::testing::ValuesIn(kDayRanges));
INSTANTIATE_TEST_SUITE_P(FromTheEnd, DayConditionTable, ::testing::ValuesIn(kFromTheEnd));
INSTANTIATE_TEST_SUITE_P(MonthsYearsWeekdays, DayConditionTable,
                         ::testing::ValuesIn(kMonthsYearsWeekdays));
INSTANTIATE_TEST_SUITE_P(Malformed, DayConditionTable, ::testing::ValuesIn(kMalformed));

// A whole leap year day by day: the last-day condition holds on exactly twelve days, each the
// last of its month, and the last-five-days condition on exactly 60.
TEST(DayCondition, FromTheEndOverAWholeLeapYear) {
    // Counts matches so the totals can be checked after the per-day assertions.
    int lastDays = 0, lastFive = 0;
    // Walks 2004 as serial day numbers and converts each back to a civil date, so every day,
    // February 29 included, is visited exactly once.
    for (int64_t n = cal::DaysFromCivil(2004, 1, 1); n <= cal::DaysFromCivil(2004, 12, 31); ++n) {
        const cal::CivilDate d = cal::CivilFromDays(n);
        const LocalDateTime today = Date(d.year, d.month, d.day);
        const int length = cal::DaysInMonth(d.year, d.month);
        const bool last = MatchesToday(L"xx-41-xxxx-x|xx-41-xxxx-x", today, L"");
        EXPECT_EQ(last, d.day == length) << d.month << "-" << d.day;
        lastDays += last;
        const bool five = MatchesToday(L"xx-41-xxxx-x|xx-45-xxxx-x", today, L"");
        // A day is among the last five when day > length - 5; for April, 30 - 5 = 25, so the 26th
        // to the 30th.
        EXPECT_EQ(five, d.day > length - 5) << d.month << "-" << d.day;
        lastFive += five;
    }
    EXPECT_EQ(lastDays, 12);
    // Twelve months of five days each give 60.
    EXPECT_EQ(lastFive, 60);
}

// A condition that is itself a short date matches only when it equals the short date passed in.
// The clock-and-locale overload is expected to accept today's date in German order as well as
// field syntax.
TEST(DayCondition, TodaysShortDateMatches) {
    EXPECT_TRUE(MatchesToday(L"23.04.2005", Date(2005, 4, 23), L"23.04.2005"));
    EXPECT_FALSE(MatchesToday(L"22.04.2005", Date(2005, 4, 23), L"23.04.2005"));
    test::FixedClock clock(2005, 4, 23);
    const FixedLocaleNames german = FixedLocaleNames::German();
    EXPECT_TRUE(MatchesToday(L"23.04.2005", clock, german));
    EXPECT_TRUE(MatchesToday(L"04-23-2005-x", clock, german));
}

// The cases expect 0 before the day a from-the-end field names, 1 on it and 2 after it. For 42 in
// April (30 days) the target is the 29th: the 28th gives 0, the 29th 1 and the 30th 2. Fields that
// are not from-the-end values, or that name a day the month lacks (99), give 2.
TEST(DayCondition, EndOfMonthStatus) {
    struct Case {
        const wchar_t* field;
        int year, month, day, expected;
    } cases[] = {
        {L"05", 2005, 4, 30, 2},  {L"40", 2005, 4, 30, 2},
        {L"ab", 2005, 4, 30, 2},  {L"", 2005, 4, 30, 2},
        {L"41", 2005, 4, 29, 0},  {L"41", 2005, 4, 30, 1},
        {L"41", 2005, 12, 31, 1}, {L"42", 2005, 4, 28, 0},
        {L"42", 2005, 4, 29, 1},  {L"42", 2005, 4, 30, 2},
        {L"42", 2004, 2, 28, 1},  {L"42", 2005, 2, 27, 1},
        {L"71", 2005, 1, 1, 1},   {L"71", 2005, 1, 29, 2},
        {L"99", 2005, 1, 1, 2},   {L"999999999999", 2005, 1, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndOfMonthStatus(c.field, Date(c.year, c.month, c.day)), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
}

// Random strings from the condition's own alphabet: never a crash, and a value of any length
// other than the condition forms never matches.
TEST(DayCondition, RandomStoredValuesNeverCrash) {
    // The fixed seed keeps the 20000 cases identical on every run.
    std::mt19937 random(7);
    const std::wstring alphabet = L"0123456789x-|a ";
    for (int i = 0; i < 20000; ++i) {
        // Lengths 0 to 29 cover the empty value, every valid form length and a few lengths past
        // the pair's 25.
        std::wstring value(random() % 30, L' ');
        for (auto& ch : value) ch = alphabet[random() % alphabet.size()];
        // Days stop at 28, so every generated year and month gives a real date.
        const LocalDateTime today =
            Date(1990 + random() % 40, 1 + random() % 12, 1 + random() % 28);
        const bool matches = MatchesToday(value, today, L"");
        // Lengths 1, 11 to 13 and 25 may legitimately match, so only the other lengths are
        // asserted false; those values just have to return.
        if (value.size() != 1 && (value.size() < 11 || value.size() > 13) && value.size() != 25) {
            EXPECT_FALSE(matches) << i;
        }
    }
}

}  // namespace
}  // namespace vp
