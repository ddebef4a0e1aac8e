/*
 * Keeps one map from command id to entry; Enabled, Checked, Name and Run each look up that same
 * entry, so Run refuses exactly what Enabled reports as off. An unregistered id is disabled,
 * unchecked, nameless and not runnable.
 */
#include "core/command_table.h"

namespace vp {

bool CommandTable::Register(CommandId id, CommandEntry entry) {
    if (!entry.run) return false;
    entries_[id] = std::move(entry);
    return true;
}

bool CommandTable::Enabled(CommandId id) const {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return false;
    // An empty enabled callback counts as enabled, so only an entry that supplies one can be
    // greyed.
    return !found->second.enabled || found->second.enabled();
}

bool CommandTable::Checked(CommandId id) const {
    const auto found = entries_.find(id);
    return found != entries_.end() && found->second.checked && found->second.checked();
}

std::string CommandTable::Name(CommandId id) const {
    const auto found = entries_.find(id);
    return found == entries_.end() ? std::string() : found->second.name;
}

bool CommandTable::Run(CommandId id) const {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return false;
    const CommandEntry& entry = found->second;
    // The same test as Enabled, repeated so a direct Run call can never bypass a greyed entry.
    if (entry.enabled && !entry.enabled()) return false;
    entry.run();
    return true;
}

}  // namespace vp
