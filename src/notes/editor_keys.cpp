#include "notes/editor_keys.h"

#include <array>

namespace vp {

namespace {

using enum EditorCommand;

// The documented keyboard shortcuts. QuickText and the tree pass the note's letters and F3 on
// (Ctrl+A and Ctrl+Backspace act on QuickText itself); F5, the line scroll and Insert are the
// note's own.
constexpr std::uint8_t kCtrlAnyShift = kKeyCtrl | kKeyAnyShift;

constexpr KeyRow kRows[] = {
    {vk::kF3, kKeyAnyShift, kInAll, FindNext},
    {'F', kCtrlAnyShift, kInAll, Find},
    {'B', kCtrlAnyShift, kInAll, ToggleBar},
    {'L', kCtrlAnyShift, kInAll, ToggleTree},
    {'P', kCtrlAnyShift, kInAll, Print},
    {'A', kCtrlAnyShift, kInAll, SelectAll},
    {'S', kKeyCtrl, kInAll, Save},
    {'S', kKeyCtrl | kKeyShift, kInAll, SaveAs},
    {'O', kCtrlAnyShift, kInAll, Open},
    {'R', kCtrlAnyShift, kInAll, Reminders},
    {'N', kKeyCtrl, kInAll, NewNote},
    {'N', kKeyCtrl | kKeyShift, kInAll, NewCategory},
    {vk::kUp, kCtrlAnyShift, kInNote, ScrollLineUp},
    {vk::kDown, kCtrlAnyShift, kInNote, ScrollLineDown},
    {vk::kF5, kKeyAnyShift, kInNote, InsertDateTime},
    {vk::kBack, kCtrlAnyShift, kInNote | kInQuickText, DeleteWord},
    {'T', kKeyCtrl, kInAll, NextNote},
    {'T', kKeyCtrl | kKeyShift, kInAll, PreviousNote},
    {vk::kInsert, kKeyNone, kInNote, ToggleOverwrite},
};

std::uint8_t BoxBit(KeyBox box) {
    switch (box) {
        case KeyBox::Note:
            return kInNote;
        case KeyBox::QuickText:
            return kInQuickText;
        case KeyBox::Tree:
            return kInTree;
    }
    return 0;
}

}  // namespace

std::span<const KeyRow> EditorKeyTable() { return kRows; }

bool IsCharacterKey(unsigned key) {
    return key == vk::kSpace || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
           (key >= 0x60 && key <= 0x6F && key != 0x6C) ||  // number pad digits and operators
           (key >= 0xBA && key <= 0xC0) || (key >= 0xDB && key <= 0xDF) || key == 0xE2;
}

EditorCommand CommandForKey(KeyBox box, const KeyPress& press) {
    if (press.focusless) return None;
    // AltGr is Ctrl+Alt: what it types is text on every layout.
    if ((press.ctrl && press.alt && IsCharacterKey(press.key)) ||
        (press.makesCharacter && (press.ctrl || press.alt)))
        return Character;
    const std::uint8_t mods = static_cast<std::uint8_t>((press.ctrl ? kKeyCtrl : 0) |
                                                        (press.shift ? kKeyShift : 0) |
                                                        (press.alt ? kKeyAlt : 0));
    for (const KeyRow& row : kRows) {
        const unsigned wanted = (row.mods & kKeyAnyShift) ? (mods & ~unsigned{kKeyShift}) : mods;
        if (row.key == press.key && (row.mods & ~unsigned{kKeyAnyShift}) == wanted &&
            (row.boxes & BoxBit(box)))
            return row.command;
    }
    return None;
}

}  // namespace vp
