// A reminder task: what the settings store keeps per slot under the subkey "remind".
#pragma once

#include <string>
#include <string_view>

namespace vp {

// Action codes: the first four characters of the action string.
inline constexpr std::wstring_view kActionAlert = L"VREM";  // + text to show
inline constexpr std::wstring_view kActionRun = L"VRUN";    // + target ["<" parameters]
inline constexpr std::wstring_view kActionLoad = L"VLAD";   // + path, "1", "2"+note or "6"
inline constexpr std::wstring_view kActionPower = L"VDWN";  // + mode digit 0..4

// Sound value meaning "no sound"; an empty sound is the default "alert.wav".
inline constexpr std::wstring_view kNoSound = L"(N)";

struct ReminderTask {
    std::wstring name;    // Name<n>; empty marks a free slot
    std::wstring time;    // Zeit<n>: "1", "b", "i"+min, "l"+min or "hh:mm"
    std::wstring day;     // Datum<n>: see remind/day_condition.h
    std::wstring action;  // Pfad<n>: action code + parameter
    std::wstring sound;   // Sound<n>

    bool IsFree() const { return name.empty(); }
    // Interval ("i") and idle ("l") tasks own an interval clock.
    bool HasIntervalClock() const { return !time.empty() && (time[0] == L'i' || time[0] == L'l'); }
    bool RunsAtExit() const { return time == L"b"; }
    bool operator==(const ReminderTask&) const = default;
};

}  // namespace vp
