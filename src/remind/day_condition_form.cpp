/*
 * Keeps the rules of the detailed day-condition page apart from its window. LoadDayCondition
 * splits a stored 25-character condition into the form's box pairs, and AcceptsBoxKey and
 * FixBoxOnLeave apply the box input rules. ValidateDayCondition repairs the boxes, checks the
 * dates and joins them back into a condition. Index 0 of each pair feeds the from half and index 1
 * the to half, except that days counted from the end are shown as their distance from the end and
 * swapped against the stored 40-plus values.
 */
#include "remind/day_condition_form.h"

#include <algorithm>

#include "remind/calendar.h"
#include "remind/day_condition.h"

namespace vp {
namespace {

// Empty text counts as not digits, so an empty box falls back or is rejected.
bool AllDigits(std::wstring_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; });
}

std::wstring Pad2(int value) {
    std::wstring text = std::to_wstring(value);
    return text.size() < 2 ? L"0" + text : text;
}

// Positions count from 1; callers use it only after WellFormed has checked the length of 25.
std::wstring_view Mid(std::wstring_view text, size_t position1, size_t length) {
    return text.substr(position1 - 1, length);
}

// Checks only the separators of both halves and the bar; LoadDayCondition checks the fields'
// digits field by field.
bool WellFormed(std::wstring_view c) {
    if (c.size() != 25 || c[12] != L'|') return false;
    for (size_t half : {0u, 13u}) {
        if (c[half + 2] != L'-' || c[half + 5] != L'-' || c[half + 10] != L'-') return false;
    }
    return true;
}

}  // namespace

// E.g. "12a" gives 12 and "" gives 0. The cap of 1000000 keeps long from overflowing on a long run
// of digits.
int BoxNumber(std::wstring_view text) {
    long value = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') break;
        value = std::min<long>(value * 10 + (ch - L'0'), 1000000);
    }
    return static_cast<int>(value);
}

DayConditionForm NewDayConditionForm(const LocalDateTime& today) {
    DayConditionForm form;
    form.day[0] = form.day[1] = Pad2(today.day);
    form.month[0] = form.month[1] = Pad2(today.month);
    form.year[0] = form.year[1] = std::to_wstring(today.year);
    return form;
}

void LoadDayCondition(DayConditionForm& form, std::wstring_view c) {
    // Returning early keeps whatever the form holds, normally NewDayConditionForm's today-based
    // boxes with every range off.
    if (c == L"a" || c == L"1" || c.empty() || c == kAllOffCondition || !WellFormed(c)) return;

    auto digitsOf = [](std::wstring_view from, std::wstring_view to) {
        return AllDigits(from) && AllDigits(to);
    };
    // A field is switched on only when both halves are digits; an "xx" or malformed pair leaves it
    // off and its boxes untouched.
    if (Mid(c, 1, 2) != L"xx" && digitsOf(Mid(c, 1, 2), Mid(c, 14, 2))) {
        form.monthOn = true;
        form.month[0] = std::wstring(Mid(c, 1, 2));
        form.month[1] = std::wstring(Mid(c, 14, 2));
    }
    if (Mid(c, 4, 2) != L"xx" && digitsOf(Mid(c, 4, 2), Mid(c, 17, 2))) {
        form.dayOn = true;
        const int from = BoxNumber(Mid(c, 4, 2)), to = BoxNumber(Mid(c, 17, 2));
        form.daysFromEnd = from > 40;
        // Stored from-end days are 40 plus the distance, the smaller first: 41..45 loads as box 0
        // "05" and box 1 "01", the order OrderDays keeps.
        if (form.daysFromEnd) {
            form.day[1] = Pad2(from - 40);
            form.day[0] = Pad2(std::max(to - 40, 0));
        } else {
            form.day[0] = std::wstring(Mid(c, 4, 2));
            form.day[1] = std::wstring(Mid(c, 17, 2));
        }
    }
    if (Mid(c, 7, 4) != L"xxxx" && digitsOf(Mid(c, 7, 4), Mid(c, 20, 4))) {
        form.yearOn = true;
        form.year[0] = std::wstring(Mid(c, 7, 4));
        form.year[1] = std::wstring(Mid(c, 20, 4));
    }
    // Weekdays sit at index 11 and 24. Both must be 1..7, and the list position is one less, so 1
    // (Monday) gives 0.
    const wchar_t fromWeekday = c[11], toWeekday = c[24];
    if (fromWeekday >= L'1' && fromWeekday <= L'7' && toWeekday >= L'1' && toWeekday <= L'7') {
        form.weekdayOn = true;
        form.weekday[0] = fromWeekday - L'1';
        form.weekday[1] = toWeekday - L'1';
    }
}

bool AcceptsBoxKey(DateBox box, wchar_t key, size_t currentLength, bool hasSelection) {
    if (key == L'\t' || key == L'\b') return true;
    if (key < L'0' || key > L'9') return false;
    const size_t limit = box == DateBox::Year ? 4 : 2;
    // With a selection, a full box still takes a digit because typing replaces the selected text.
    return hasSelection || currentLength < limit;
}

std::wstring FixBoxOnLeave(DateBox box, std::wstring_view text, std::wstring_view otherBox) {
    if (box == DateBox::Year) {
        if (!AllDigits(text) || text.size() > 4) return std::wstring(otherBox);
        // Indexed by length: "7" gives "2007", "15" gives "2015", "123" gives "2123"; four digits
        // stay as they are.
        static constexpr const wchar_t* kPrefix[] = {L"", L"200", L"20", L"2", L""};
        return kPrefix[text.size()] + std::wstring(text);
    }
    if (!AllDigits(text)) return std::wstring(otherBox);
    return text.size() == 1 ? L"0" + std::wstring(text) : std::wstring(text);
}

void OrderDays(DayConditionForm& form) {
    // Compared as numbers: as text "9" would sort after "10".
    const int first = BoxNumber(form.day[0]), second = BoxNumber(form.day[1]);
    const bool wrongOrder = form.daysFromEnd ? first < second : first > second;
    if (wrongOrder) std::swap(form.day[0], form.day[1]);
}

std::optional<std::wstring> ValidateDayCondition(DayConditionForm& form,
                                                 const LocalDateTime& today) {
    // The boxes as they are after being left, then the day repairs of the page.
    for (int i = 0; i < 2; ++i) {
        // Box 0 is fixed first, so box 1 falls back on box 0's repaired value. Two empty boxes
        // stay empty and are settled below by the placeholders or rejected by validPair.
        form.day[i] = FixBoxOnLeave(DateBox::Day, form.day[i], form.day[1 - i]);
        form.month[i] = FixBoxOnLeave(DateBox::Month, form.month[i], form.month[1 - i]);
        form.year[i] = FixBoxOnLeave(DateBox::Year, form.year[i], form.year[1 - i]);
    }
    if (form.dayOn) {
        // E.g. "0" becomes "01", "45" becomes "31", "7" becomes "07".
        for (auto& day : form.day) {
            if (!AllDigits(day) || BoxNumber(day) < 1)
                day = L"01";
            else if (BoxNumber(day) > 31)
                day = L"31";
            else
                day = Pad2(BoxNumber(day));
        }
        OrderDays(form);
    }

    const bool fullDate = form.dayOn && form.monthOn && form.yearOn;
    // Off fields get placeholders so validPair can check the rest; only with day, month and year
    // all on is the real calendar date checked.
    if (!fullDate) {
        if (!form.monthOn) form.month[0] = form.month[1] = L"01";
        if (!form.dayOn) form.day[0] = form.day[1] = L"01";
        if (!form.yearOn) form.year[0] = form.year[1] = std::to_wstring(today.year);
    }
    auto validPair = [&](int i) {
        const bool numeric = AllDigits(form.month[i]) && AllDigits(form.day[i]) &&
                             AllDigits(form.year[i]) && form.year[i].size() == 4 &&
                             form.month[i].size() <= 2 && form.day[i].size() <= 2;
        if (!numeric) return false;
        const int month = BoxNumber(form.month[i]), day = BoxNumber(form.day[i]);
        if (month < 1 || month > 12 || day < 1 || day > 31) return false;
        return !fullDate || cal::IsValidDate(BoxNumber(form.year[i]), month, day);
    };
    // On failure the form keeps the repairs already made.
    if (!validPair(0) || !validPair(1)) return std::nullopt;
    for (int i = 0; i < 2; ++i) {
        form.month[i] = Pad2(BoxNumber(form.month[i]));
        if (form.weekday[i] < 0 || form.weekday[i] > 6) form.weekday[i] = 0;
    }

    std::wstring fromDay = L"xx", toDay = L"xx";
    // From-end boxes "05" and "01" give from 41 and to 45, the reverse of LoadDayCondition.
    if (form.dayOn && form.daysFromEnd) {
        fromDay = std::to_wstring(40 + BoxNumber(form.day[1]));
        toDay = std::to_wstring(40 + BoxNumber(form.day[0]));
    } else if (form.dayOn) {
        fromDay = form.day[0];
        toDay = form.day[1];
    }
    // An off field becomes x's of its width; weekdays are stored as 1..7.
    auto half = [&](int i, const std::wstring& day) {
        return (form.monthOn ? form.month[i] : L"xx") + L"-" + day + L"-" +
               (form.yearOn ? form.year[i] : L"xxxx") + L"-" +
               (form.weekdayOn ? std::to_wstring(form.weekday[i] + 1) : L"x");
    };
    std::wstring condition = half(0, fromDay) + L"|" + half(1, toDay);
    // With every range off the condition would be all x's, so the plain every-day condition is
    // stored instead.
    if (condition == kAllOffCondition) condition = kEveryDayCondition;
    return condition;
}

}  // namespace vp
