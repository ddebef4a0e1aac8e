#include "remind/reminder_migration.h"

#include "remind/reminder_task.h"

namespace vp {
namespace {

std::wstring_view After(std::wstring_view text, size_t count) {
    return count < text.size() ? text.substr(count) : std::wstring_view();
}

}  // namespace

std::wstring MigrateLegacyDayCondition(std::wstring_view legacy) {
    if (legacy.size() == 10) {
        const std::wstring half = std::wstring(legacy) + L"-x";
        if (legacy.find(L'x') == std::wstring_view::npos) return half;
        return half + L"|" + half;
    }
    // "a", "1" and "" stay; any other length is kept as it was: a value already in a newer
    // form goes on working, anything else never matches but stays visible to the user.
    return std::wstring(legacy);
}

std::wstring MigrateLegacyAction(std::wstring_view legacy) {
    if (legacy.empty() || legacy == L" ") return {};
    constexpr std::wstring_view kRem = L"ORVELPADREM", kDown = L"ORVELPADDWN",
                                kRun = L"ORVELPADRUN";
    if (legacy.starts_with(kRem))
        return std::wstring(kActionAlert) + std::wstring(After(legacy, kRem.size() + 1));
    if (legacy.starts_with(kDown))
        return std::wstring(kActionPower) + std::wstring(After(legacy, kDown.size()));
    if (legacy.starts_with(kRun))
        return std::wstring(kActionRun) + std::wstring(After(legacy, kRun.size() + 1));
    return std::wstring(kActionLoad) + std::wstring(legacy);
}

void MigrateLegacyReminders(SettingsStore& settings) {
    settings.CreateKey(kRemindKey, RegRoot::CurrentUser);
    auto readMain = [&](std::wstring_view name) {
        return settings.ReadValue(RegRoot::CurrentUser, kMainKey, name);
    };
    auto writeRemind = [&](std::wstring_view name, std::wstring_view value) {
        settings.WriteValue(RegRoot::CurrentUser, kRemindKey, name, value, RegType::String);
    };
    for (int n = 1; n <= 50; ++n) {
        const std::wstring number = std::to_wstring(n);
        const RegRead name = readMain(L"ErNam" + number);
        if (name.notFound) continue;
        // Every new value is written before any old one is deleted, so a run that is cut short
        // is simply repeated at the next start and loses nothing.
        writeRemind(L"Name" + number, name.value);
        writeRemind(L"Datum" + number,
                    MigrateLegacyDayCondition(readMain(L"datum" + number).value));
        writeRemind(L"Zeit" + number, readMain(L"zeit" + number).value);
        writeRemind(L"Pfad" + number, MigrateLegacyAction(readMain(L"pfad" + number).value));
        for (std::wstring_view legacy : {L"datum", L"zeit", L"pfad", L"erstart", L"ErNam"})
            settings.Remove(std::wstring(legacy) + number);
    }
}

}  // namespace vp
