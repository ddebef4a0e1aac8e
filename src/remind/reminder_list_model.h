// What the reminder list shows: the tasks by name, expired ones marked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "remind/reminder_store.h"

namespace vp {

// True when the task's day condition can never match again: a certain day, or the to-half of
// a detailed condition, that lies before today (a month without a day: its last day; a year
// alone: that year). Every-day and empty conditions never expire.
bool IsExpired(std::wstring_view dayCondition, const LocalDateTime& today);

struct ListEntry {
    int slot = 0;
    std::wstring text;  // the name, with the expiry mark appended when expired
};

// One entry per used slot, in slot order.
std::vector<ListEntry> BuildListEntries(const ReminderStore& store, const LocalDateTime& today,
                                        std::wstring_view expiredMark);

// The name an entry stands for: its text without the expiry mark.
std::wstring EntryName(std::wstring_view entryText, std::wstring_view expiredMark);

}  // namespace vp
