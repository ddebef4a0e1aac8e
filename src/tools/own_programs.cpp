/*
 * Splits and joins entries of the form 'NAME<TARGET<PARAMETERS' and holds the ten slots that store
 * them. Load and Save copy the slots from and to the values '0' to '9' of the prog key. The dialog
 * edits the array through Add, Delete and Move. List lines count only used slots, and SlotOfLine
 * and LineOfSlot translate between lines and slot indexes. OwnProgramMenu and StartOfTag carry an
 * entry from the menu to the shell: the caption is the text before the first '<', and the tag is
 * the rest.
 */
#include "tools/own_programs.h"

#include <algorithm>
#include <cwctype>

namespace vp::tools {

OwnProgramParts SplitOwnProgram(std::wstring_view entry) {
    OwnProgramParts parts;
    const size_t first = entry.find(L'<');
    if (first == std::wstring_view::npos) {
        // With no '<' the whole entry is both name and target, and the parameters stay empty.
        parts.name = parts.target = std::wstring(entry);
        return parts;
    }
    parts.name = std::wstring(entry.substr(0, first));
    const std::wstring_view rest = entry.substr(first + 1);
    const size_t second = rest.find(L'<');
    if (second == std::wstring_view::npos) {
        parts.target = std::wstring(rest);
    } else {
        parts.target = std::wstring(rest.substr(0, second));
        // Everything after the second '<' counts as parameters, including any further '<':
        // 'a<b<c<d' gives parameters 'c<d'.
        parts.parameters = std::wstring(rest.substr(second + 1));
    }
    return parts;
}

std::wstring JoinOwnProgram(const OwnProgramParts& parts) {
    // Both '<' are always written, so 'Name<target<' splits back into the same three parts with
    // empty parameters.
    return parts.name + L"<" + parts.target + L"<" + parts.parameters;
}

std::vector<OwnProgramMenuEntry> OwnProgramMenu(
    const std::array<std::wstring, kOwnProgramSlots>& slots) {
    std::vector<OwnProgramMenuEntry> menu;
    for (int slot = 0; slot < kOwnProgramSlots; ++slot) {
        const std::wstring& entry = slots[static_cast<size_t>(slot)];
        if (entry.empty()) continue;
        const size_t first = entry.find(L'<');
        if (first == std::wstring::npos)
            menu.push_back({slot, entry, entry});
        else
            menu.push_back({slot, entry.substr(0, first), entry.substr(first + 1)});
    }
    return menu;
}

ShellStart StartOfTag(std::wstring_view tag) {
    const size_t split = tag.find(L'<');
    if (split == std::wstring_view::npos) return {std::wstring(tag), {}};
    return {std::wstring(tag.substr(0, split)), std::wstring(tag.substr(split + 1))};
}

namespace {
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
    return true;
}
}  // namespace

std::wstring WithWebScheme(std::wstring_view target) {
    if (StartsWithNoCase(target, L"www.")) return L"http://" + std::wstring(target);
    return std::wstring(target);
}

bool IsWebTarget(std::wstring_view target) { return StartsWithNoCase(target, L"http://"); }

void OwnPrograms::Load(SettingsStore& store) {
    for (int slot = 0; slot < kOwnProgramSlots; ++slot)
        slots_[static_cast<size_t>(slot)] =
            store.ReadValue(RegRoot::CurrentUser, kProgKey, std::to_wstring(slot)).value;
}

void OwnPrograms::Save(SettingsStore& store) const {
    store.CreateKey(kProgKey, RegRoot::CurrentUser);
    for (int slot = 0; slot < kOwnProgramSlots; ++slot)
        store.WriteValue(RegRoot::CurrentUser, kProgKey, std::to_wstring(slot),
                         slots_[static_cast<size_t>(slot)]);
}

int OwnPrograms::count() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s.empty(); }));
}

std::vector<std::wstring> OwnPrograms::Names() const {
    std::vector<std::wstring> names;
    for (const std::wstring& entry : slots_)
        if (!entry.empty()) names.push_back(SplitOwnProgram(entry).name);
    return names;
}

int OwnPrograms::SlotOfLine(int line) const {
    if (line < 0) return -1;
    for (int slot = 0; slot < kOwnProgramSlots; ++slot) {
        if (slots_[static_cast<size_t>(slot)].empty()) continue;
        if (line-- == 0) return slot;
    }
    return -1;
}

int OwnPrograms::LineOfSlot(int slot) const {
    if (slot < 0 || slot >= kOwnProgramSlots || slots_[static_cast<size_t>(slot)].empty())
        return -1;
    int line = 0;
    for (int i = 0; i < slot; ++i)
        if (!slots_[static_cast<size_t>(i)].empty()) ++line;
    return line;
}

bool OwnPrograms::Add(const std::wstring& entry) {
    for (std::wstring& slot : slots_) {
        // The first empty slot is taken, even when used slots follow it.
        if (slot.empty()) {
            slot = entry;
            return true;
        }
    }
    return false;
}

void OwnPrograms::Delete(int slot) {
    if (slot < 0 || slot >= kOwnProgramSlots) return;
    // Every later slot moves up by one and the last is cleared, so deleting slot 1 of entries 0 to
    // 3 leaves entries in 0 to 2.
    for (int i = slot; i < kOwnProgramSlots - 1; ++i)
        slots_[static_cast<size_t>(i)] = std::move(slots_[static_cast<size_t>(i + 1)]);
    slots_.back().clear();
}

std::optional<int> OwnPrograms::Move(int slot, int direction) {
    const int other = slot + direction;
    if (slot < 0 || slot >= kOwnProgramSlots || other < 0 || other >= kOwnProgramSlots)
        return std::nullopt;
    // Only a used neighbour can be swapped with, so moving the last used entry down returns
    // nullopt.
    if (slots_[static_cast<size_t>(other)].empty()) return std::nullopt;
    std::swap(slots_[static_cast<size_t>(slot)], slots_[static_cast<size_t>(other)]);
    return other;
}

}  // namespace vp::tools
