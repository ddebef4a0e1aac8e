/*
 * Converts between the stored strings of a reminder task and the state of the wizard's pages. The
 * Load functions read a stored day, time or action into a page struct, falling back to defaults on
 * anything they do not recognise. The condition and string builders turn page input back into the
 * stored form and return nullopt where a date or time cannot be stored. AddOrReplaceTask then puts
 * the finished draft into a ReminderStore slot and writes its missed-reminder state.
 */
#include "remind/wizard_model.h"

#include <tuple>

#include "remind/calendar.h"
#include "remind/digits.h"
#include "remind/quickbar_snapshot.h"
#include "remind/scheduler.h"

namespace vp {
namespace {

std::wstring TwoDigits(int value) {
    std::wstring text = std::to_wstring(value);
    // Only one-character results are padded, so 7 gives "07" and 12 stays "12".
    return text.size() < 2 ? L"0" + text : text;
}

}  // namespace

SimpleDay LoadSimpleDay(std::wstring_view c, const LocalDateTime& today) {
    // Any condition not recognised below keeps today as the certain day.
    SimpleDay page{DayChoice::CertainDay, today.year, today.month, today.day};
    if (c == L"a" || c == L"1") {
        page.choice = DayChoice::EveryDay;
    } else if (c.find(L'|') != std::wstring_view::npos || c == L"ex") {
        page.choice = DayChoice::Detailed;
    } else if (c.size() >= 10) {
        const auto month = DigitsValue(c.substr(0, 2)), day = DigitsValue(c.substr(3, 2)),
                   year = DigitsValue(c.substr(6, 4));
        if (month && day && year && cal::IsValidDate(*year, *month, *day)) {
            page.year = *year;
            page.month = *month;
            page.day = *day;
        }
    }
    return page;
}

std::optional<std::wstring> CertainDayCondition(int year, int month, int day) {
    // The year is held to four digits so that the fixed layout LoadSimpleDay reads back stays in
    // place.
    if (year < 1000 || year > 9999 || !cal::IsValidDate(year, month, day)) return std::nullopt;
    return TwoDigits(month) + L"-" + TwoDigits(day) + L"-" + std::to_wstring(year) + L"-x";
}

TimePage LoadTimePage(std::wstring_view c, const LocalDateTime& now) {
    TimePage page;
    // An empty or unrecognised condition keeps the default AtTime choice, with the current minute
    // as its time.
    page.time = MinuteText(now);
    if (c == L"1" || c == L"a") {
        // Both "1" and "a" load as AtStart, but TimeCondition writes only "1" back.
        page.choice = TimeChoice::AtStart;
    } else if (c == L"b") {
        page.choice = TimeChoice::AtExit;
    } else if (!c.empty() && c[0] == L'i') {
        page.choice = TimeChoice::Interval;
        // The count after the prefix letter is kept as typed; it is corrected only when
        // TimeCondition builds the condition.
        page.interval = std::wstring(c.substr(1));
    } else if (!c.empty() && c[0] == L'l') {
        page.choice = TimeChoice::Idle;
        page.idle = std::wstring(c.substr(1));
    } else if (!c.empty()) {
        // Any other condition is taken as a time of day, and only its first five characters are
        // kept.
        page.time = std::wstring(c.substr(0, 5));
    }
    return page;
}

std::optional<std::wstring> NormaliseTime(std::wstring_view typed) {
    std::wstring time(typed);
    // Four characters are completed in two ways: "9:30" has a colon and gets a leading zero to
    // become "09:30", while "0930" gets a colon inserted to become "09:30".
    if (time.size() == 4)
        time = time.find(L':') != std::wstring::npos ? L"0" + time
                                                     : time.substr(0, 2) + L":" + time.substr(2);
    if (time.size() != 5 || time[2] != L':') return std::nullopt;
    const auto hours = DigitsValue(time.substr(0, 2)), minutes = DigitsValue(time.substr(3, 2));
    // Hours run 0..23 and minutes 0..59, so "24:00" and "12:60" are both rejected.
    if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
    return time;
}

std::wstring FixIntervalBox(std::wstring_view typed, bool* invalid) {
    if (invalid) *invalid = false;
    if (typed.empty()) return L"90";
    const auto value = DigitsValue(typed, 5);
    // Anything DigitsValue rejects falls back to "90" and raises the flag. An empty box also gives
    // "90", but without the flag.
    if (!value) {
        if (invalid) *invalid = true;
        return L"90";
    }
    // A zero count becomes "1", so an interval is never zero minutes.
    if (*value == 0) return L"1";
    return std::to_wstring(*value);
}

std::optional<std::wstring> TimeCondition(const TimePage& page) {
    switch (page.choice) {
        case TimeChoice::AtStart:
            return L"1";
        case TimeChoice::AtExit:
            return L"b";
        case TimeChoice::Interval:
            // Interval and idle counts pass through FixIntervalBox and therefore always yield a
            // condition; only AtTime can return nullopt.
            return L"i" + FixIntervalBox(page.interval, nullptr);
        case TimeChoice::Idle:
            return L"l" + FixIntervalBox(page.idle, nullptr);
        case TimeChoice::AtTime:
            return NormaliseTime(page.time);
    }
    // Reached only for an enum value outside the five listed cases.
    return std::nullopt;
}

ActionPage LoadActionPage(std::wstring_view action) {
    ActionPage page;
    // substr clips a short action, so an action under four characters matches no code and keeps
    // the Text defaults.
    const std::wstring_view code = action.substr(0, 4);
    const std::wstring_view rest = action.size() > 4 ? action.substr(4) : std::wstring_view();
    if (code == L"VREM") {
        page.choice = ActionChoice::Text;
        page.text = std::wstring(rest);
    } else if (code == L"VRUN") {
        page.choice = ActionChoice::Run;
        // Target and parameters are split at the first '<'; without one, the whole rest is the
        // target. ActionString writes the '<' back only when there are parameters.
        const size_t split = rest.find(L'<');
        page.target = std::wstring(rest.substr(0, split));
        page.parameters =
            split == std::wstring_view::npos ? L"" : std::wstring(rest.substr(split + 1));
    } else if (code == L"VDWN") {
        page.choice = ActionChoice::Power;
        const auto mode = DigitsValue(rest.substr(0, 1));
        // A power mode that is not a single digit from 0 to 4 loads as 0.
        page.powerMode = mode && *mode <= 4 ? static_cast<int>(*mode) : 0;
    } else if (code == L"VLAD") {
        page.choice = ActionChoice::OpenFile;
        // The character after "VLAD" chooses the kind: '1' wake, '6' main note, '2' side note, and
        // anything else is a file path. MainNote is written as "VLAD6" even though its enum value
        // is 3.
        if (!rest.empty() && rest[0] == L'1') {
            page.open = OpenKind::Wake;
        } else if (!rest.empty() && rest[0] == L'6') {
            page.open = OpenKind::MainNote;
        } else if (!rest.empty() && rest[0] == L'2') {
            page.open = OpenKind::SideNote;
            // The side-note number follows "VLAD2", so "VLAD212" loads note 12; unreadable digits
            // give 0.
            page.sideNote = static_cast<int>(DigitsValue(rest.substr(1)).value_or(0));
        } else {
            page.open = OpenKind::File;
            page.file = std::wstring(rest);
        }
    }
    return page;
}

std::wstring ActionString(const ActionPage& page) {
    switch (page.choice) {
        case ActionChoice::Text:
            return L"VREM" + page.text;
        case ActionChoice::Run:
            return L"VRUN" + FixRunTarget(page.target) +
                   (page.parameters.empty() ? L"" : L"<" + page.parameters);
        case ActionChoice::Power:
            return L"VDWN" + std::to_wstring(page.powerMode);
        case ActionChoice::OpenFile:
            switch (page.open) {
                case OpenKind::Wake:
                    return L"VLAD1";
                case OpenKind::MainNote:
                    return L"VLAD6";
                case OpenKind::SideNote:
                    return L"VLAD2" + std::to_wstring(page.sideNote);
                // The default branch also covers OpenKind::Snapshot and writes page.file as the
                // path.
                default:
                    return L"VLAD" + page.file;
            }
    }
    return {};
}

std::wstring FixRunTarget(std::wstring_view target) {
    if (target.size() >= 4 && target.substr(0, 4) == L"www.")
        return L"http://" + std::wstring(target);
    return std::wstring(target);
}

std::wstring SoundValue(bool soundOn, std::wstring_view box, std::wstring_view defaultText,
                        std::wstring_view programFolder) {
    if (!soundOn) return std::wstring(kNoSound);
    // An empty box and the unchanged default text both choose the program folder's "alert.wav"; a
    // backslash is added only when the folder does not already end in one.
    if (box.empty() || box == defaultText) {
        std::wstring folder(programFolder);
        if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
        return folder + L"alert.wav";
    }
    return std::wstring(box);
}

SavedTask AddOrReplaceTask(ReminderStore& store, FileSystem& files, int editedSlot, TaskDraft draft,
                           std::wstring_view oldSnapshotPath, const LocalDateTime& today) {
    SavedTask saved;
    // Slot -1, slot 0 and any slot beyond slotCount are all treated as a new task in the first
    // free slot.
    if (editedSlot > 0 && editedSlot <= store.slotCount()) {
        store.UnsilenceToday(editedSlot);
        // The old snapshot file is deleted only when the new action mentions no snapshot and the
        // old path, read as a "VLAD" action, names one.
        if (!oldSnapshotPath.empty() &&
            !MentionsQuickbarSnapshot(draft.action, store.programFolder()) &&
            NamesQuickbarSnapshot(L"VLAD" + std::wstring(oldSnapshotPath), store.programFolder()))
            files.Delete(oldSnapshotPath);
        saved.slot = editedSlot;
    } else {
        saved.slot = store.FirstFreeSlot();
    }
    // The list finds tasks by name: a name another task holds gets "(2)" until it is unique.
    auto clashes = [&] {
        // The task's own slot is skipped, so saving an edited task under its unchanged name
        // appends nothing.
        for (int slot = 1; slot <= store.slotCount(); ++slot)
            if (slot != saved.slot && store.Task(slot).name == draft.name) return true;
        return false;
    };
    while (clashes()) draft.name += L"(2)";
    // Each clash appends another suffix: if "Plan" and "Plan(2)" are both taken, the stored name
    // becomes "Plan(2)(2)".
    saved.name = draft.name;
    store.PutTask(saved.slot,
                  ReminderTask{draft.name, draft.time, draft.day, draft.action, draft.sound});

    // "00" means no indication. A wanted indication is "10" for a day condition under 13
    // characters; otherwise it is "10" followed by a year.
    std::wstring missed = L"00";
    if (draft.missedWanted) {
        if (draft.day.size() < 13) {
            missed = L"10";
        } else {
            const auto month = DigitsValue(draft.day.substr(0, 2)),
                       day = DigitsValue(draft.day.substr(3, 2));
            // Tuples compare month first, then day. A condition month of 5 seen in month 3 counts
            // as later and gets last year; an unreadable month or day counts as not later.
            const bool later = month && day &&
                               std::make_tuple(static_cast<int>(*month), static_cast<int>(*day)) >
                                   std::make_tuple(today.month, today.day);
            missed = L"10" + std::to_wstring(later ? today.year - 1 : today.year);
        }
    }
    store.WriteMissedState(saved.slot, missed);
    return saved;
}

}  // namespace vp
