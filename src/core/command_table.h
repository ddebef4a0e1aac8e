// The one command table: every user command is one entry (its id, its handler, its enabled and
// checked state) that menus, buttons and keys all go through, so a greyed entry and a refused
// key never disagree. Each subsystem registers its own commands; the program only connects
// them. Ids are the subsystems' own enums, cast to `CommandId`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace vp {

using CommandId = std::uint32_t;

struct CommandEntry {
    std::string name;                // for tests and fault reports ("save", "find next")
    std::function<void()> run;       // required
    std::function<bool()> enabled;   // empty: always enabled
    std::function<bool()> checked;   // empty: never checked
};

class CommandTable {
  public:
    // Registers (or replaces) the command. An entry without a handler is refused (false): a
    // missing link shows at registration, not at the user's click.
    bool Register(CommandId id, CommandEntry entry);
    void Unregister(CommandId id) { entries_.erase(id); }

    bool Has(CommandId id) const { return entries_.count(id) != 0; }
    // Not registered: disabled and unchecked.
    bool Enabled(CommandId id) const;
    bool Checked(CommandId id) const;
    std::string Name(CommandId id) const;

    // Runs the command when it is registered and enabled; false when it was refused.
    bool Run(CommandId id) const;

    template <typename Id>
    bool Run(Id id) const {
        return Run(static_cast<CommandId>(id));
    }
    template <typename Id>
    bool Enabled(Id id) const {
        return Enabled(static_cast<CommandId>(id));
    }
    template <typename Id>
    bool Checked(Id id) const {
        return Checked(static_cast<CommandId>(id));
    }
    template <typename Id>
    bool Has(Id id) const {
        return Has(static_cast<CommandId>(id));
    }
    template <typename Id>
    bool Register(Id id, CommandEntry entry) {
        return Register(static_cast<CommandId>(id), std::move(entry));
    }

  private:
    std::unordered_map<CommandId, CommandEntry> entries_;
};

}  // namespace vp
