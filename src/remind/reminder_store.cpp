/*
 * Holds the reminder tasks in memory and mirrors them in the remind settings key. Each field is
 * stored as one value named by the field plus the slot number, and ErAuftrGes holds the slot
 * count. LoadTasks reads the tasks and trims trailing free slots. Callers then change tasks with
 * PutTask and RemoveTask and persist them with SaveTasks. Besides the tasks it keeps an interval
 * clock list, sized to the number of interval tasks, and an exit-task flag. The NotToday silence
 * list and the missed-state values are read and written straight in the key.
 */
#include "remind/reminder_store.h"

#include "remind/digits.h"
#include "remind/quickbar_snapshot.h"

namespace vp {

std::wstring SlotValueName(std::wstring_view field, int slot) {
    // For example, ("Pfad", 3) gives "Pfad3".
    return std::wstring(field) + std::to_wstring(slot);
}

ReminderStore::ReminderStore(SettingsStore& settings, const Clock& clock, const LocaleNames& locale,
                             FileSystem& files, std::wstring programFolder)
    : settings_(settings),
      clock_(clock),
      locale_(locale),
      files_(files),
      programFolder_(std::move(programFolder)) {}

std::wstring ReminderStore::Read(std::wstring_view name) const {
    return settings_.ReadValue(RegRoot::CurrentUser, kRemindKey, name).value;
}
void ReminderStore::Write(std::wstring_view name, std::wstring_view value) {
    // Values are only written into an existing key: make sure the subkey is there first.
    if (!keyEnsured_) {
        settings_.CreateKey(kRemindKey, RegRoot::CurrentUser);
        keyEnsured_ = true;
    }
    settings_.WriteValue(RegRoot::CurrentUser, kRemindKey, name, value, RegType::String);
}
void ReminderStore::Delete(std::wstring_view name) {
    settings_.DeleteValue(RegRoot::CurrentUser, kRemindKey, name);
}

void ReminderStore::LoadTasks() {
    int count = kDefaultSlotCount;
    // The count must be plain digits, or the default is used. Larger numbers are capped at
    // kMaxSlotCount.
    if (auto stored = DigitsValue(Read(L"ErAuftrGes")))
        count = static_cast<int>(std::min<long long>(*stored, kMaxSlotCount));

    tasks_.assign(count, ReminderTask{});
    int lastUsed = 0;
    for (int slot = 1; slot <= count; ++slot) {
        ReminderTask& task = tasks_[slot - 1];
        task.name = Read(SlotValueName(L"Name", slot));
        // For a free slot only the name is read; its other fields stay empty.
        if (task.IsFree()) continue;
        lastUsed = slot;
        task.time = Read(SlotValueName(L"Zeit", slot));
        task.day = Read(SlotValueName(L"Datum", slot));
        task.action = Read(SlotValueName(L"Pfad", slot));
        task.sound = Read(SlotValueName(L"Sound", slot));
    }
    // Trailing free slots are dropped and the shorter count is written back. For example, count 10
    // with slot 7 last used gives 7 slots and ErAuftrGes=7. lastUsed can be 0, which leaves no
    // slots.
    if (lastUsed != count) {
        tasks_.resize(lastUsed);
        Write(L"ErAuftrGes", std::to_wstring(lastUsed));
    }
    UpdateExitFlag();
    SetClockCount(CountIntervalTasks());
}

void ReminderStore::SaveTasks() {
    // Values of free slots are not written, so whatever those slots hold in the key stays as it
    // is.
    Write(L"ErAuftrGes", std::to_wstring(slotCount()));
    for (int slot = 1; slot <= slotCount(); ++slot) {
        const ReminderTask& task = tasks_[slot - 1];
        if (task.IsFree()) continue;
        Write(SlotValueName(L"Name", slot), task.name);
        Write(SlotValueName(L"Datum", slot), task.day);
        Write(SlotValueName(L"Zeit", slot), task.time);
        Write(SlotValueName(L"Pfad", slot), task.action);
        Write(SlotValueName(L"Sound", slot), task.sound);
    }
    SetClockCount(CountIntervalTasks());
}

void ReminderStore::RemoveTask(int slot, int clockPosition) {
    if (slot < 1 || slot > slotCount()) return;

    // Blank the values first, so that a refused delete still leaves a free slot.
    Write(SlotValueName(L"Name", slot), L"");
    Write(SlotValueName(L"Zeit", slot), L"");
    // Zeit and Name are deleted even though they were just blanked. All six fields go, the missed
    // state included.
    for (std::wstring_view field : {L"Zeit", L"Name", L"Datum", L"Pfad", L"Sound", L"auftrVerp"})
        Delete(SlotValueName(field, slot));

    // Without this step, a task later put into the same slot would count as silenced for the rest
    // of today.
    UnsilenceToday(slot);

    // The task is copied before the slot is cleared, because its clock state and action are still
    // needed below.
    const ReminderTask removed = tasks_[slot - 1];
    if (removed.HasIntervalClock()) {
        // An invalid position is replaced by the count of interval tasks up to and including this
        // slot, which is this task's place in clocks_. With interval tasks at slots 2, 5 and 7,
        // removing slot 5 gives 2. This only works while tasks_ still holds the removed task.
        if (clockPosition < 1 || clockPosition > static_cast<int>(clocks_.size()))
            clockPosition = IntervalTasksUpTo(slot);
        if (clockPosition >= 1 && clockPosition <= static_cast<int>(clocks_.size()))
            clocks_.erase(clocks_.begin() + (clockPosition - 1));
    }

    tasks_[slot - 1] = ReminderTask{};

    // The file is deleted only when the action names one of the program's own numbered snapshots.
    // The path is the action without the load code.
    if (NamesQuickbarSnapshot(removed.action, programFolder_))
        files_.Delete(removed.action.substr(kActionLoad.size()));

    // Only removing the last slot shrinks the list. A middle slot stays as a free entry, and free
    // slots before the last one are not trimmed here.
    if (slot == slotCount()) tasks_.pop_back();
}

// The short date, for example "23.04.2005;", ties the silence list to today.
std::wstring ReminderStore::TodayPrefix() const { return locale_.ShortDate(clock_.Now()) + L";"; }

bool ReminderStore::IsSilencedToday(int slot) const {
    const std::wstring stored = Read(L"NotToday");
    const std::wstring prefix = TodayPrefix();
    // A list stored on another day counts as empty.
    if (stored.compare(0, prefix.size(), prefix) != 0) return false;
    const std::wstring marker = L";" + std::to_wstring(slot) + L";";
    // The search starts at the prefix's own semicolon, so a first entry stored as "date;3;"
    // matches ";3;". Because the markers are whole, slot 1 never matches ";11;".
    return stored.find(marker, prefix.size() - 1) != std::wstring::npos;
}

void ReminderStore::SilenceForToday(int slot) {
    if (IsSilencedToday(slot)) return;
    std::wstring stored = Read(L"NotToday");
    const std::wstring prefix = TodayPrefix();
    if (stored.compare(0, prefix.size(), prefix) == 0) {
        if (stored.back() != L';') stored += L';';
        stored += std::to_wstring(slot) + L";";
    } else {
        // A list from an earlier day is replaced whole, so the value holds only one day at a time.
        stored = prefix + std::to_wstring(slot) + L";";
    }
    Write(L"NotToday", stored);
}

void ReminderStore::UnsilenceToday(int slot) {
    const std::wstring stored = Read(L"NotToday");
    const std::wstring prefix = TodayPrefix();
    if (stored.compare(0, prefix.size(), prefix) != 0) return;
    const std::wstring marker = L";" + std::to_wstring(slot) + L";";
    std::wstring changed = stored;
    // Each occurrence becomes a single semicolon, which keeps the separators of its neighbours:
    // removing 3 from "d;3;5;" gives "d;5;". The search resumes at the kept semicolon, so repeats
    // such as "d;3;3;" all go.
    for (size_t at = changed.find(marker, prefix.size() - 1); at != std::wstring::npos;
         at = changed.find(marker, at))
        changed.replace(at, marker.size(), L";");
    if (changed != stored) Write(L"NotToday", changed);
}

void ReminderStore::SetClockCount(int k) {
    if (k < 0) k = 0;
    // If the size is unchanged, nothing happens. Resizing keeps the existing clocks at the front.
    // The idle-polling callback runs only on a change to a nonzero count.
    if (k == static_cast<int>(clocks_.size())) return;
    clocks_.resize(k);
    if (k > 0 && initialiseIdlePolling_) initialiseIdlePolling_();
}

const ReminderTask& ReminderStore::Task(int slot) const {
    // An out-of-range slot gets a shared empty task instead of an error.
    static const ReminderTask kNone;
    if (slot < 1 || slot > slotCount()) return kNone;
    return tasks_[slot - 1];
}

bool ReminderStore::PutTask(int slot, ReminderTask task) {
    // A slot one past the end appends a task; any slot further out is refused. clocks_ is left as
    // it is until SaveTasks or LoadTasks resizes it.
    if (slot < 1 || slot > slotCount() + 1) return false;
    if (slot == slotCount() + 1) tasks_.emplace_back();
    tasks_[slot - 1] = std::move(task);
    UpdateExitFlag();
    return true;
}

int ReminderStore::FirstFreeSlot() const {
    for (int slot = 1; slot <= slotCount(); ++slot)
        if (tasks_[slot - 1].IsFree()) return slot;
    // When no slot is free, this returns the slot one past the end, which PutTask accepts.
    return slotCount() + 1;
}

int ReminderStore::FindSlotByName(std::wstring_view name) const {
    // An empty name returns 0 at once; 0 also means the name was not found.
    if (name.empty()) return 0;
    for (int slot = 1; slot <= slotCount(); ++slot)
        if (tasks_[slot - 1].name == name) return slot;
    return 0;
}

int ReminderStore::IntervalTasksUpTo(int slot) const {
    int count = 0;
    // The count runs through the given slot inclusive, stopping at the slot count.
    for (int i = 1; i <= slot && i <= slotCount(); ++i)
        if (tasks_[i - 1].HasIntervalClock()) ++count;
    return count;
}

int ReminderStore::CountIntervalTasks() const { return IntervalTasksUpTo(slotCount()); }

void ReminderStore::UpdateExitFlag() {
    // The flag is recomputed from scratch, so removing the last exit task clears it.
    exitTasksPresent_ = false;
    for (const ReminderTask& task : tasks_)
        if (task.RunsAtExit()) exitTasksPresent_ = true;
}

std::wstring ReminderStore::ReadMissedState(int slot) const {
    return Read(SlotValueName(L"auftrVerp", slot));
}

void ReminderStore::WriteMissedState(int slot, std::wstring_view value) {
    Write(SlotValueName(L"auftrVerp", slot), value);
}

}  // namespace vp
