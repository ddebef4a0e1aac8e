// The reminder table: the tasks of the subkey "remind", held in memory from program start to end.
//
// Slots are numbered from 1. A free slot has an empty name and stays in the table. Per slot the
// settings store holds Name<n>, Zeit<n>, Datum<n>, Pfad<n>, Sound<n> and the missed state
// auftrVerp<n> (read and written directly, never held in the table); ErAuftrGes holds the slot
// count and NotToday the tasks silenced for the rest of the day ("<short date>;3;7;").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/file_system.h"
#include "core/settings_store.h"
#include "remind/locale_names.h"
#include "remind/reminder_task.h"

namespace vp {

// When an interval or idle task's clock was last set; empty while not started.
using IntervalClock = std::optional<LocalDateTime>;

class ReminderStore {
  public:
    // The slot count used when ErAuftrGes is missing or unreadable.
    static constexpr int kDefaultSlotCount = 50;
    // Upper bound for a stored slot count, so a corrupt value cannot make loading crawl.
    static constexpr int kMaxSlotCount = 9999;

    // programFolder: where "alert.wav" and the quickbar snapshot files lie.
    ReminderStore(SettingsStore& settings, const Clock& clock, const LocaleNames& locale,
                  FileSystem& files, std::wstring programFolder);

    // Fills the table from the settings store (once at program start).
    void LoadTasks();
    // Writes the count and every used slot back (when the reminder list closes).
    void SaveTasks();
    // Deletes a task at once: its settings values, its NotToday entry, its interval clock and its
    // quickbar snapshot file. clockPosition: 1 for the first interval clock, or -1 to count it.
    void RemoveTask(int slot, int clockPosition = -1);

    bool IsSilencedToday(int slot) const;
    void SilenceForToday(int slot);
    // Takes a slot out of today's NotToday (when a task is changed in the wizard).
    void UnsilenceToday(int slot);

    // Resizes the interval clocks to k entries, keeping existing values; 0 removes them.
    void SetClockCount(int k);
    // Called by SetClockCount when clocks come into use; the scheduler sets it on systems that
    // detect idleness by polling, so the polling starts from a known state.
    void SetIdlePollingInitialiser(std::function<void()> initialise) {
        initialiseIdlePolling_ = std::move(initialise);
    }

    int slotCount() const { return static_cast<int>(tasks_.size()); }
    // The task of a slot 1..slotCount(); an empty task for any other slot.
    const ReminderTask& Task(int slot) const;
    // Puts a task into a slot 1..slotCount()+1 (the latter grows the table). Returns false for
    // any other slot.
    bool PutTask(int slot, ReminderTask task);
    // The first free slot, or slotCount()+1 when every slot is used.
    int FirstFreeSlot() const;
    // The slot of the first task with this name, or 0.
    int FindSlotByName(std::wstring_view name) const;
    // The number of interval and idle tasks in slots 1..slot: the clock position of slot's task.
    int IntervalTasksUpTo(int slot) const;

    std::vector<IntervalClock>& intervalClocks() { return clocks_; }
    const std::vector<IntervalClock>& intervalClocks() const { return clocks_; }
    bool exitTasksPresent() const { return exitTasksPresent_; }

    // The missed state auftrVerp<n>, straight from the settings store.
    std::wstring ReadMissedState(int slot) const;
    void WriteMissedState(int slot, std::wstring_view value);

    const std::wstring& programFolder() const { return programFolder_; }

  private:
    std::wstring Read(std::wstring_view name) const;
    void Write(std::wstring_view name, std::wstring_view value);
    void Delete(std::wstring_view name);
    std::wstring TodayPrefix() const;  // "<short date>;"
    int CountIntervalTasks() const;
    void UpdateExitFlag();

    SettingsStore& settings_;
    const Clock& clock_;
    const LocaleNames& locale_;
    FileSystem& files_;
    std::wstring programFolder_;
    std::vector<ReminderTask> tasks_;  // index = slot - 1
    std::vector<IntervalClock> clocks_;
    bool exitTasksPresent_ = false;
    bool keyEnsured_ = false;
    std::function<void()> initialiseIdlePolling_;
};

// The settings value name of a slot's field: SlotValueName(L"Pfad", 12) is "Pfad12".
std::wstring SlotValueName(std::wstring_view field, int slot);

}  // namespace vp
