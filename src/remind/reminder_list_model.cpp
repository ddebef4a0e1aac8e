/*
 * Decides which day conditions have passed and builds the list texts from the store. Expired tasks
 * get a suffix chosen by the caller, and EntryName strips it again. IsExpired reads a date of the
 * form MM-DD-YYYY, in which the month or the day may be "xx". It takes this date from the start of
 * the value, or from offset 13 in a 25-character value.
 */
#include "remind/reminder_list_model.h"

#include <optional>
#include <tuple>

#include "remind/calendar.h"
#include "remind/digits.h"

namespace vp {
namespace {}  // namespace

bool IsExpired(std::wstring_view c, const LocalDateTime& today) {
    // The values "a" and "1" and an empty condition never expire.
    if (c.empty() || c == L"a" || c == L"1") return false;
    std::wstring_view date;
    // In a 25-character value the to-half's date starts at offset 13. Any other value of ten or
    // more characters is judged by its first ten.
    if (c.size() == 25)
        date = c.substr(13, 10);
    else if (c.size() >= 10)
        date = c.substr(0, 10);
    else
        return false;
    if (date[2] != L'-' || date[5] != L'-') return false;
    const auto number = [](std::wstring_view digits) -> std::optional<int> {
        if (const auto value = DigitsValue(digits, 4)) return static_cast<int>(*value);
        return std::nullopt;
    };
    const auto month = number(date.substr(0, 2)), day = number(date.substr(3, 2)),
               year = number(date.substr(6, 4));
    const auto now = std::make_tuple(today.year, today.month, today.day);
    if (month && day && year) {
        // A day counted from the end of the month (41 the last day) lies at the latest on the
        // month's last day.
        const int lastDay = cal::DaysInMonth(*year, *month);
        // Any day above 40 is treated as the month's last day. For example, 41 in February 2023
        // becomes 28, so 02-41-2023 counts as expired from 1 March 2023.
        const int realDay = *day > 40 ? lastDay : *day;
        // The tuples compare year, then month, then day, so a condition expires only on the day
        // after its date.
        return std::make_tuple(*year, *month, realDay) < now;
    }
    // With an "xx" day, the date expires after the month's last day. An "xx" month with a year
    // expires only once that year has ended.
    if (month && year && date.substr(3, 2) == L"xx")
        return std::make_tuple(*year, *month, cal::DaysInMonth(*year, *month)) < now;
    if (year && date.substr(0, 2) == L"xx") return *year < today.year;
    // Any other unreadable date never expires, for example one with a numeric month and day but
    // letters in the year.
    return false;
}

std::vector<ListEntry> BuildListEntries(const ReminderStore& store, const LocalDateTime& today,
                                        std::wstring_view expiredMark) {
    std::vector<ListEntry> entries;
    for (int slot = 1; slot <= store.slotCount(); ++slot) {
        const ReminderTask& task = store.Task(slot);
        if (task.IsFree()) continue;
        std::wstring text = task.name;
        if (IsExpired(task.day, today)) text += expiredMark;
        entries.push_back({slot, std::move(text)});
    }
    return entries;
}

std::wstring EntryName(std::wstring_view entryText, std::wstring_view expiredMark) {
    // The mark is removed only from the end and only once. An empty mark leaves the text
    // unchanged.
    if (!expiredMark.empty() && entryText.size() >= expiredMark.size() &&
        entryText.substr(entryText.size() - expiredMark.size()) == expiredMark)
        return std::wstring(entryText.substr(0, entryText.size() - expiredMark.size()));
    return std::wstring(entryText);
}

}  // namespace vp
