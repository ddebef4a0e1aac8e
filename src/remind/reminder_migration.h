// The one-time move of reminders from the layout of versions 4.6 and older (main key, values
// ErNam<n>, datum<n>, zeit<n>, pfad<n>, erstart<n> for n = 1..50) into the subkey "remind".
#pragma once

#include <string>
#include <string_view>

#include "core/settings_store.h"

namespace vp {

// Called by the settings upgrade steps when the program starts after such an upgrade.
void MigrateLegacyReminders(SettingsStore& settings);

// The conversions of single values, exposed for tests.
std::wstring MigrateLegacyDayCondition(std::wstring_view legacy);
std::wstring MigrateLegacyAction(std::wstring_view legacy);

}  // namespace vp
