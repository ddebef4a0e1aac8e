/*
 * Tests the reminder page's day condition. A condition is two "MM-DD-YYYY-W" parts joined by "|",
 * with each field written as x when its range is off and "1" meaning no condition. A random round
 * trip checks that loading, then validating gives back the text, and smaller tests pin down
 * loading, key rules, fixing a box on leave, day ordering and refusing bad dates.
 */
#include "remind/day_condition_form.h"

#include <gtest/gtest.h>

#include <random>

#include "remind/calendar.h"
#include "remind_fixtures.h"

namespace vp {
namespace {

// The date new forms are made for; the year fixes at 740 take their missing digits from the box's
// previous value.
const LocalDateTime kToday = test::Date(2005, 4, 23);

// Zero-pads to the given width; the min keeps a longer text from making the pad count underflow.
std::wstring Pad(int value, size_t width) {
    std::wstring text = std::to_wstring(value);
    return std::wstring(width - std::min(width, text.size()), L'0') + text;
}

// A condition as the page itself writes it: ranges on or off at random, days in order, a full
// date (month, day and year all on) a real calendar date.
std::wstring RandomValidCondition(std::mt19937& random) {
    // A draw is retried whenever the full date is not a real calendar date.
    for (;;) {
        const bool dayOn = random() % 2, monthOn = random() % 2, yearOn = random() % 2,
                   weekdayOn = random() % 2;
        const bool fromEnd = random() % 2;
        int box0 = 1 + random() % 31, box1 = 1 + random() % 31;  // TxtTag(0), TxtTag(1)
        // After this box0 is at least box1 when counting from the end, and at most box1 otherwise.
        if (fromEnd ? box0 < box1 : box0 > box1) std::swap(box0, box1);
        const int months[2] = {1 + int(random() % 12), 1 + int(random() % 12)};
        const int years[2] = {1990 + int(random() % 110), 1990 + int(random() % 110)};
        const int weekdays[2] = {1 + int(random() % 7), 1 + int(random() % 7)};
        // Only with day, month and year all on must each part be a real date; otherwise day 30 of
        // month 2 stays allowed (test 790).
        if (dayOn && monthOn && yearOn &&
            (!cal::IsValidDate(years[0], months[0], box0) ||
             !cal::IsValidDate(years[1], months[1], box1)))
            continue;
        std::wstring days[2] = {Pad(box0, 2), Pad(box1, 2)};
        // Counted from the end, a part holds 40 plus the box, in reverse box order: boxes 5 and 1
        // give "41" for the first part and "45" for the second.
        if (fromEnd) {
            days[0] = std::to_wstring(40 + box1);
            days[1] = std::to_wstring(40 + box0);
        }
        std::wstring condition;
        for (int i = 0; i < 2; ++i) {
            if (i == 1) condition += L"|";
            condition += (monthOn ? Pad(months[i], 2) : L"xx") + L"-" + (dayOn ? days[i] : L"xx") +
                         L"-" + (yearOn ? std::to_wstring(years[i]) : L"xxxx") + L"-" +
                         (weekdayOn ? std::to_wstring(weekdays[i]) : L"x");
        }
        // With every range off, the page writes "1" instead of an all-x condition.
        return condition == L"xx-xx-xxxx-x|xx-xx-xxxx-x" ? L"1" : condition;
    }
}

TEST(DayConditionForm, LoadThenValidateGivesBackTheSameCondition) {
    // The fixed seed makes the same 5000 conditions each run.
    std::mt19937 random(2005);
    for (int i = 0; i < 5000; ++i) {
        const std::wstring condition = RandomValidCondition(random);
        DayConditionForm form = NewDayConditionForm(kToday);
        LoadDayCondition(form, condition);
        const auto validated = ValidateDayCondition(form, kToday);
        ASSERT_TRUE(validated) << std::string(condition.begin(), condition.end());
        ASSERT_EQ(*validated, condition);
    }
}

TEST(DayConditionForm, LoadFillsTheBoxes) {
    DayConditionForm form = NewDayConditionForm(kToday);
    LoadDayCondition(form, L"11-41-2005-5|02-45-2007-1");
    EXPECT_TRUE(form.monthOn && form.dayOn && form.yearOn && form.weekdayOn);
    EXPECT_TRUE(form.daysFromEnd);
    EXPECT_EQ(form.day[0], L"05");  // fifth-last day in the first box
    EXPECT_EQ(form.day[1], L"01");
    EXPECT_EQ(form.month[1], L"02");
    EXPECT_EQ(form.year[0], L"2005");
    // Weekdays are 1 to 7 in the text and 0 to 6 in the form: 5 becomes 4, and 1 becomes 0.
    EXPECT_EQ(form.weekday[0], 4);
    EXPECT_EQ(form.weekday[1], 0);

    for (const wchar_t* untouched :
         {L"1", L"a", L"", L"xx-xx-xxxx-x|xx-xx-xxxx-x", L"04-23-2005-x", L"garbage"}) {
        DayConditionForm fresh = NewDayConditionForm(kToday);
        LoadDayCondition(fresh, untouched);
        EXPECT_EQ(fresh, NewDayConditionForm(kToday));
        EXPECT_EQ(*ValidateDayCondition(fresh, kToday), L"1");
    }
}

TEST(DayConditionForm, InputRules) {
    // The third argument is the box's current length: a day takes two digits, a year four, and the
    // last argument lets a digit in even at a full day box.
    EXPECT_TRUE(AcceptsBoxKey(DateBox::Day, L'5', 1, false));
    EXPECT_FALSE(AcceptsBoxKey(DateBox::Day, L'5', 2, false));
    EXPECT_TRUE(AcceptsBoxKey(DateBox::Day, L'5', 2, true));
    EXPECT_TRUE(AcceptsBoxKey(DateBox::Year, L'5', 3, false));
    EXPECT_FALSE(AcceptsBoxKey(DateBox::Year, L'5', 4, false));
    EXPECT_FALSE(AcceptsBoxKey(DateBox::Month, L'a', 0, false));
    EXPECT_FALSE(AcceptsBoxKey(DateBox::Month, L'-', 0, false));
    // Backspace and tab pass whatever the length; letters and '-' never do.
    EXPECT_TRUE(AcceptsBoxKey(DateBox::Month, L'\b', 2, false));
    EXPECT_TRUE(AcceptsBoxKey(DateBox::Month, L'\t', 2, false));

    // A day is padded to two digits, and an empty or non-numeric month goes back to its previous
    // value. A short year replaces the end of the previous one ("5" gives "2005", "123" gives
    // "2123"); an empty or five-digit year reverts.
    EXPECT_EQ(FixBoxOnLeave(DateBox::Day, L"5", L"12"), L"05");
    EXPECT_EQ(FixBoxOnLeave(DateBox::Month, L"", L"12"), L"12");
    EXPECT_EQ(FixBoxOnLeave(DateBox::Month, L"x1", L"03"), L"03");
    EXPECT_EQ(FixBoxOnLeave(DateBox::Year, L"5", L"2001"), L"2005");
    EXPECT_EQ(FixBoxOnLeave(DateBox::Year, L"12", L"2001"), L"2012");
    EXPECT_EQ(FixBoxOnLeave(DateBox::Year, L"123", L"2001"), L"2123");
    EXPECT_EQ(FixBoxOnLeave(DateBox::Year, L"20051", L"2001"), L"2001");
    EXPECT_EQ(FixBoxOnLeave(DateBox::Year, L"", L"2001"), L"2001");
}

TEST(DayConditionForm, DaysAreOrderedByCountingMode) {
    DayConditionForm form = NewDayConditionForm(kToday);
    form.dayOn = true;
    form.day[0] = L"9";
    form.day[1] = L"10";
    // Compared as numbers, so "9" stays before "10"; counting from the end puts the larger day
    // first.
    OrderDays(form);  // as numbers, not as text
    EXPECT_EQ(form.day[0], L"9");
    form.daysFromEnd = true;
    OrderDays(form);
    EXPECT_EQ(form.day[0], L"10");
    // Written from the end, the days 10 and 9 come out as 49 and 50.
    EXPECT_EQ(*ValidateDayCondition(form, kToday), L"xx-49-xxxx-x|xx-50-xxxx-x");

    form.daysFromEnd = false;
    form.day[0] = L"25";
    form.day[1] = L"5";
    // Validation orders and pads the days itself, and at 765 it holds them to 1 through 31.
    EXPECT_EQ(*ValidateDayCondition(form, kToday), L"xx-05-xxxx-x|xx-25-xxxx-x");
    form.day[0] = L"0";
    form.day[1] = L"77";
    EXPECT_EQ(*ValidateDayCondition(form, kToday), L"xx-01-xxxx-x|xx-31-xxxx-x");
}

TEST(DayConditionForm, InvalidDatesAreRefused) {
    DayConditionForm form = NewDayConditionForm(kToday);
    form.dayOn = form.monthOn = form.yearOn = true;
    form.day[0] = form.day[1] = L"30";
    form.month[0] = form.month[1] = L"02";
    // February 30 is refused as a full date; the 2004 leap year at 776 lets February 29 pass.
    EXPECT_FALSE(ValidateDayCondition(form, kToday));

    form.day[0] = form.day[1] = L"29";
    form.year[0] = form.year[1] = L"2004";
    EXPECT_EQ(*ValidateDayCondition(form, kToday), L"02-29-2004-x|02-29-2004-x");

    DayConditionForm months = NewDayConditionForm(kToday);
    months.monthOn = true;
    // Months outside 1 to 12 are refused, while valid months keep their order and are only padded.
    months.month[0] = L"13";
    EXPECT_FALSE(ValidateDayCondition(months, kToday));
    months.month[0] = L"00";
    EXPECT_FALSE(ValidateDayCondition(months, kToday));
    months.month[0] = L"3";
    months.month[1] = L"1";
    EXPECT_EQ(*ValidateDayCondition(months, kToday), L"03-xx-xxxx-x|01-xx-xxxx-x");

    // Without a full date the day of month 2 may be 30: the condition is not one date.
    DayConditionForm dayAndMonth = NewDayConditionForm(kToday);
    dayAndMonth.dayOn = dayAndMonth.monthOn = true;
    dayAndMonth.day[0] = dayAndMonth.day[1] = L"30";
    dayAndMonth.month[0] = dayAndMonth.month[1] = L"02";
    EXPECT_TRUE(ValidateDayCondition(dayAndMonth, kToday));

    DayConditionForm years = NewDayConditionForm(kToday);
    years.yearOn = true;
    years.year[0] = L"abcd";
    years.year[1] = L"ab";
    // Non-numeric years are refused.
    EXPECT_FALSE(ValidateDayCondition(years, kToday));
}

}  // namespace
}  // namespace vp
