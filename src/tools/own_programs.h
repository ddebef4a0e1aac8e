// The user's own programs: up to ten entries "NAME<TARGET<PARAMETERS" in the values "0".."9" of
// the `prog` key, shown in the Tools menu and the wake strip's menu and started by the shell.
// The slot array is edited by the `Progs` dialog; used entries are kept contiguous from slot 0.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_store.h"

namespace vp::tools {

inline constexpr int kOwnProgramSlots = 10;

struct OwnProgramParts {
    std::wstring name;        // the menu caption ("&" marks the access key)
    std::wstring target;      // program, document or internet address
    std::wstring parameters;  // possibly empty
};

// An entry split at its first "<" (name) and the next one (target, parameters). An entry
// without "<" is both name and target.
OwnProgramParts SplitOwnProgram(std::wstring_view entry);
// How the dialog stores an entry: always with the parameters' "<", possibly empty.
std::wstring JoinOwnProgram(const OwnProgramParts& parts);

// What a menu entry carries: its caption and its tag (target and parameters).
struct OwnProgramMenuEntry {
    int slot = 0;
    std::wstring caption;
    std::wstring tag;
};
std::vector<OwnProgramMenuEntry> OwnProgramMenu(
    const std::array<std::wstring, kOwnProgramSlots>& slots);

// What the shell is given for a menu tag: the file and its parameters, split at the first "<".
struct ShellStart {
    std::wstring file;
    std::wstring parameters;
};
ShellStart StartOfTag(std::wstring_view tag);

// A target beginning with "www." (any case) gets "http://" in front.
std::wstring WithWebScheme(std::wstring_view target);
// Whether a target is an internet address that is not checked for existence.
bool IsWebTarget(std::wstring_view target);

// The slot array and its count, as the dialog and the menus use it.
class OwnPrograms {
  public:
    // Each non-empty value "i" goes into slot i.
    void Load(SettingsStore& store);
    // All ten values written, free slots as empty strings.
    void Save(SettingsStore& store) const;

    const std::array<std::wstring, kOwnProgramSlots>& slots() const { return slots_; }
    std::wstring& slot(int index) { return slots_.at(static_cast<size_t>(index)); }
    int count() const;  // used slots
    bool full() const { return count() >= kOwnProgramSlots; }

    // The names of the used slots in slot order, as the dialog's list shows them.
    std::vector<std::wstring> Names() const;
    // Index of the n-th used slot (list line n), or -1.
    int SlotOfLine(int line) const;
    // The list line of a used slot, or -1.
    int LineOfSlot(int slot) const;

    // Into the next free slot; false when all are used.
    bool Add(const std::wstring& entry);
    // Slots after the deleted one move up by one; the last becomes empty.
    void Delete(int slot);
    // Swaps with the neighbour before (-1) or after (+1); returns the new slot, or nullopt
    // when there is no neighbour in that direction.
    std::optional<int> Move(int slot, int direction);

  private:
    std::array<std::wstring, kOwnProgramSlots> slots_;
};

}  // namespace vp::tools
