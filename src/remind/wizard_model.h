// The rules of the reminder wizard that do not need its window: how a task is loaded into the
// pages, how each page's input becomes a field, and how the finished task is stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/file_system.h"
#include "remind/reminder_store.h"

namespace vp {

// ---- Page ErTag (days, simple) ----
enum class DayChoice { CertainDay, EveryDay, Detailed };
struct SimpleDay {
    DayChoice choice = DayChoice::CertainDay;
    int year = 2000, month = 1, day = 1;  // the certain day
};
// The page's state for a stored condition (the wizard's opening step 2).
SimpleDay LoadSimpleDay(std::wstring_view condition, const LocalDateTime& today);
// Validieren of the certain day: "MM-DD-YYYY-x", or nullopt for an invalid date.
std::optional<std::wstring> CertainDayCondition(int year, int month, int day);

// ---- Page ErZeit (time) ----
enum class TimeChoice { AtStart, AtTime, AtExit, Interval, Idle };
struct TimePage {
    TimeChoice choice = TimeChoice::AtTime;
    std::wstring time;              // Zeit
    std::wstring interval = L"90";  // TxtInt
    std::wstring idle = L"90";      // TxtIdl
};
TimePage LoadTimePage(std::wstring_view condition, const LocalDateTime& now);
// Validieren of a time of day: "hh:mm" from 4 or 5 typed characters, or nullopt.
std::optional<std::wstring> NormaliseTime(std::wstring_view typed);
// Leaving an interval box: empty gives "90", 0 gives "1"; invalid gives "90" and *invalid.
std::wstring FixIntervalBox(std::wstring_view typed, bool* invalid);
// The time condition of the page, or nullopt when the time is invalid.
std::optional<std::wstring> TimeCondition(const TimePage& page);

// ---- Page ErMach (action) ----
enum class ActionChoice { Text, OpenFile, Run, Power };
enum class OpenKind { File = 0, Wake = 1, SideNote = 2, MainNote = 3, Snapshot = 4 };
struct ActionPage {
    ActionChoice choice = ActionChoice::Text;
    std::wstring text;
    OpenKind open = OpenKind::File;
    std::wstring file = L"c:\\example.rem";
    int sideNote = 0;
    std::wstring target = L"c:\\windows\\calc.exe", parameters;
    int powerMode = 0;
};
ActionPage LoadActionPage(std::wstring_view action);
// The action string for every choice but the snapshot, which needs the note's text written.
std::wstring ActionString(const ActionPage& page);
// A target beginning with "www." gets "http://" in front.
std::wstring FixRunTarget(std::wstring_view target);

// ---- Page ErFin (sound) ----
// The sound value: unticked "(N)"; the default text or empty: the program's "alert.wav".
std::wstring SoundValue(bool soundOn, std::wstring_view box, std::wstring_view defaultText,
                        std::wstring_view programFolder);

// ---- Saving ----
struct TaskDraft {
    std::wstring name, day, time, action, sound;
    bool missedWanted = false;
};
struct SavedTask {
    int slot = 0;
    std::wstring name;  // the name as stored, "(2)" appended on clashes
};
// AddOrReplaceTask: editedSlot -1 adds a task in the first free slot (a clashing name gets
// "(2)" per clash), otherwise replaces that slot. Takes the slot out of today's NotToday,
// deletes an old snapshot file the new action no longer names, and writes auftrVerp at once.
SavedTask AddOrReplaceTask(ReminderStore& store, FileSystem& files, int editedSlot, TaskDraft draft,
                           std::wstring_view oldSnapshotPath, const LocalDateTime& today);

}  // namespace vp
