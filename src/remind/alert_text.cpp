/*
 * Builds the alert window's countdown line for a power action from the catalogue, and rewrites its
 * trailing seconds on each tick.
 */
#include "remind/alert_text.h"

#include "texts/text_ids.h"

namespace vp {

std::wstring CountdownText(const TextCatalogue& texts, int mode) {
    static const wchar_t* const kGerman[] = {L"Der Computer wird heruntergefahren",
                                             L"Der Computer wird neu gestartet",
                                             L"Sie werden abgemeldet"};
    static constexpr int kIds[] = {kTextThePCWillBeShut, kTextThePCWillBeRestarted,
                                   kTextYouWillBeLoggedOff};
    // A mode outside 0..2 falls back to shut down, so the index stays inside both three-entry
    // tables.
    if (mode < 0 || mode > 2) mode = 0;
    std::wstring text = texts.GetText(kIds[mode], kGerman[mode]);
    while (!text.empty() && text.back() == L' ') text.pop_back();
    // Trailing blanks are trimmed so one blank precedes "in". The text then ends in "60 sec!", the
    // seven characters CountdownTick replaces.
    return text + L" in " + std::to_wstring(kCountdownSeconds) + L" sec!";
}

std::wstring CountdownTick(const std::wstring& text, int secondsLeft) {
    std::wstring tail = std::to_wstring(secondsLeft) + (secondsLeft > 9 ? L" sec!" : L" sec! ");
    // E.g. "... in 60 sec!" with 9 left: "60 sec!" is cut and "9 sec! " added, keeping the length.
    const size_t keep = text.size() >= 7 ? text.size() - 7 : 0;
    return text.substr(0, keep) + tail;
}

}  // namespace vp
