// The detailed day-condition page as data: what its boxes, lists and check boxes hold, how a
// stored condition is loaded into them (ZDate set), the input rules of its boxes and the
// validation that turns them back into a condition (Validieren). The window ErTagEx shows this
// model; keeping it here lets the rules run and be tested without a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace vp {

struct DayConditionForm {
    bool dayOn = false, monthOn = false, yearOn = false, weekdayOn = false;  // chkTag, ChkMonat...
    std::wstring day[2] = {L"01", L"01"};                                    // TxtTag(0), TxtTag(1)
    bool daysFromEnd = false;  // cmbLetzte: second entry
    std::wstring month[2] = {L"01", L"01"};
    std::wstring year[2] = {L"2000", L"2000"};
    int weekday[2] = {0, 0};  // CombWoche positions, 0 Monday .. 6 Sunday

    bool operator==(const DayConditionForm&) const = default;
};

enum class DateBox { Day, Month, Year };

// The page's starting state: every range off, the boxes on today's date.
DayConditionForm NewDayConditionForm(const LocalDateTime& today);

// ZDate set: loads a stored condition. "a", "1", "", the all-off condition and anything that is
// not a well-formed detailed condition leave the form as it is.
void LoadDayCondition(DayConditionForm& form, std::wstring_view condition);

// Typing into a box: digits, Tab and Backspace only, and no more than two characters (four in a
// year box) unless text is selected (typing then replaces it).
bool AcceptsBoxKey(DateBox box, wchar_t key, size_t currentLength, bool hasSelection);

// Leaving a box: a single digit gets a leading "0" (day, month); a year of 1 to 3 digits is
// completed to 2000-something; an empty or unusable value takes the other box's value.
std::wstring FixBoxOnLeave(DateBox box, std::wstring_view text, std::wstring_view otherBox);

// Puts the day pair in order: from the beginning the first box holds the smaller number, from
// the end the larger (the fifth-last day in the first box, the last day in the second).
void OrderDays(DayConditionForm& form);

// Validieren: repairs the boxes as the page does and builds the condition; nullopt when a date
// is invalid (the page then shows "Invalid Date!"). All ranges off give "1".
std::optional<std::wstring> ValidateDayCondition(DayConditionForm& form,
                                                 const LocalDateTime& today);

// The number a box holds, as the page reads it: leading digits, 0 when there are none.
int BoxNumber(std::wstring_view text);

}  // namespace vp
