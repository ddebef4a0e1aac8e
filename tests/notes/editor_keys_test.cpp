// The key map of the note, QuickText and the tree, read row by row: every documented shortcut,
// the AltGr letters of Polish (Programmers) and US-International, which arrive as Ctrl+Alt and
// must type their letter, and keys that arrive through focusless input.
#include "notes/editor_keys.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace vp {
namespace {

using enum EditorCommand;

// Distinct bits so one row can combine them; kMakesCharacter marks a press for which the layout
// reports a character.
constexpr unsigned kCtrl = 1, kShift = 2, kAlt = 4, kFocusless = 8, kMakesCharacter = 16;

// One expectation: the command CommandForKey must return for this key, flags and box; `what` names
// the row in a failure.
struct Row {
    const char* what;
    KeyBox box;
    unsigned key;
    unsigned flags;
    EditorCommand expected;
};

// Each masked bit becomes a bool: flags kCtrl | kShift, which is 3, give ctrl and shift true and
// alt, focusless and makesCharacter false.
KeyPress Press(const Row& row) {
    KeyPress press;
    press.key = row.key;
    press.ctrl = row.flags & kCtrl;
    press.shift = row.flags & kShift;
    press.alt = row.flags & kAlt;
    press.focusless = row.flags & kFocusless;
    press.makesCharacter = row.flags & kMakesCharacter;
    return press;
}

// Compared as ints so a mismatch prints two plain numbers; EXPECT keeps going, so every failing
// row of a table is reported, not only the first.
void Check(std::span<const Row> rows) {
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<int>(CommandForKey(row.box, Press(row))),
                  static_cast<int>(row.expected))
            << row.what;
    }
}

// Single-letter names keep each row on one line; AltGr reaches the program as Ctrl and Alt held
// together.
constexpr KeyBox N = KeyBox::Note, Q = KeyBox::QuickText, T = KeyBox::Tree;
constexpr unsigned kAltGr = kCtrl | kAlt;

// One row per documented key and box.
constexpr Row kShortcuts[] = {
    {"F3 in the note", N, vk::kF3, 0, FindNext},
    {"F3 in QuickText", Q, vk::kF3, 0, FindNext},
    {"F3 in the tree", T, vk::kF3, 0, FindNext},
    {"Ctrl+F", N, 'F', kCtrl, Find},
    {"Ctrl+F in QuickText", Q, 'F', kCtrl, Find},
    {"Ctrl+F in the tree", T, 'F', kCtrl, Find},
    {"Ctrl+B", N, 'B', kCtrl, ToggleBar},
    {"Ctrl+B in the tree", T, 'B', kCtrl, ToggleBar},
    {"Ctrl+L", N, 'L', kCtrl, ToggleTree},
    {"Ctrl+L in QuickText", Q, 'L', kCtrl, ToggleTree},
    {"Ctrl+P", N, 'P', kCtrl, Print},
    {"Ctrl+P in the tree", T, 'P', kCtrl, Print},
    {"Ctrl+A", N, 'A', kCtrl, SelectAll},
    {"Ctrl+A in QuickText", Q, 'A', kCtrl, SelectAll},
    {"Ctrl+S", N, 'S', kCtrl, Save},
    {"Ctrl+S in QuickText", Q, 'S', kCtrl, Save},
    {"Ctrl+Shift+S", N, 'S', kCtrl | kShift, SaveAs},
    {"Ctrl+O", N, 'O', kCtrl, Open},
    {"Ctrl+O in the tree", T, 'O', kCtrl, Open},
    {"Ctrl+R", N, 'R', kCtrl, Reminders},
    {"Ctrl+R in QuickText", Q, 'R', kCtrl, Reminders},
    {"Ctrl+N", N, 'N', kCtrl, NewNote},
    {"Ctrl+N in the tree", T, 'N', kCtrl, NewNote},
    {"Ctrl+Shift+N", N, 'N', kCtrl | kShift, NewCategory},
    {"Ctrl+Up", N, vk::kUp, kCtrl, ScrollLineUp},
    {"Ctrl+Down", N, vk::kDown, kCtrl, ScrollLineDown},
    {"Ctrl+Up in QuickText is the box's own", Q, vk::kUp, kCtrl, None},
    {"F5", N, vk::kF5, 0, InsertDateTime},
    {"F5 in QuickText is not the note's", Q, vk::kF5, 0, None},
    {"Ctrl+Backspace", N, vk::kBack, kCtrl, DeleteWord},
    {"Ctrl+Backspace in QuickText", Q, vk::kBack, kCtrl, DeleteWord},
    {"Ctrl+Backspace in the tree", T, vk::kBack, kCtrl, None},
    {"Ctrl+T", N, 'T', kCtrl, NextNote},
    {"Ctrl+T in QuickText", Q, 'T', kCtrl, NextNote},
    {"Ctrl+T in the tree", T, 'T', kCtrl, NextNote},
    {"Ctrl+Shift+T", N, 'T', kCtrl | kShift, PreviousNote},
    {"Insert", N, vk::kInsert, 0, ToggleOverwrite},
    {"Shift+Insert pastes", N, vk::kInsert, kShift, None},
    {"Ctrl+Insert copies", N, vk::kInsert, kCtrl, None},
    {"Insert in QuickText", Q, vk::kInsert, 0, None},
    {"Ctrl+C is the box's own", N, 'C', kCtrl, None},
    {"Ctrl+Z is the box's own", N, 'Z', kCtrl, None},
    {"a plain letter types", N, 'S', 0, None},
    {"Alt+T is no longer next note", Q, 'T', kAlt, None},
    {"Delete types", N, vk::kDelete, 0, None},
};

// AltGr letters: the key arrives with Ctrl and Alt held. Whether or not the layout on the
// machine reports the character, the key goes to the text.
constexpr Row kAltGrPolishProgrammers[] = {
    {"AltGr+A types \u0105 (not Select all)", N, 'A', kAltGr, Character},
    {"AltGr+C types \u0107", N, 'C', kAltGr, Character},
    {"AltGr+E types \u0119", N, 'E', kAltGr, Character},
    {"AltGr+L types \u0142 (not the tree)", N, 'L', kAltGr, Character},
    {"AltGr+N types \u0144 (not a new note)", N, 'N', kAltGr, Character},
    {"AltGr+O types \u00f3 (not Open)", N, 'O', kAltGr, Character},
    {"AltGr+S types \u015b (not Save)", N, 'S', kAltGr, Character},
    {"AltGr+X types \u017a", N, 'X', kAltGr, Character},
    {"AltGr+Z types \u017c", N, 'Z', kAltGr, Character},
    {"AltGr+Shift+A types \u0104", N, 'A', kAltGr | kShift, Character},
    {"AltGr+Shift+S types \u015a (not Save As)", N, 'S', kAltGr | kShift, Character},
    {"AltGr+Shift+N types \u0143 (not a new category)", N, 'N', kAltGr | kShift, Character},
    {"AltGr+S in QuickText", Q, 'S', kAltGr, Character},
    {"AltGr+O in QuickText", Q, 'O', kAltGr, Character},
    {"AltGr+L in the tree", T, 'L', kAltGr, Character},
    {"AltGr+N in the tree", T, 'N', kAltGr, Character},
    {"AltGr+A with the layout's word", N, 'A', kAltGr | kMakesCharacter, Character},
};

// Beyond letters, these rows cover a digit and two punctuation keys given by their key codes, a
// dead key with Ctrl alone, and Ctrl+Alt on keys that make no character, which must stay None.
constexpr Row kAltGrUsInternational[] = {
    {"AltGr+A types \u00e1", N, 'A', kAltGr, Character},
    {"AltGr+S types \u00df", N, 'S', kAltGr, Character},
    {"AltGr+N types \u00f1", N, 'N', kAltGr, Character},
    {"AltGr+L types \u00f8", N, 'L', kAltGr, Character},
    {"AltGr+O types \u00f3", N, 'O', kAltGr, Character},
    {"AltGr+T types \u00fe (Ctrl+Alt+T is gone)", N, 'T', kAltGr, Character},
    {"AltGr+Shift+T types \u00de", N, 'T', kAltGr | kShift, Character},
    {"AltGr+P types \u00f6", N, 'P', kAltGr, Character},
    {"AltGr+R types \u00ae", N, 'R', kAltGr, Character},
    {"AltGr+B in QuickText", Q, 'B', kAltGr, Character},
    {"AltGr+F in the tree", T, 'F', kAltGr, Character},
    {"AltGr+1 types \u00a1", N, '1', kAltGr, Character},
    {"AltGr+; types \u00b6", N, 0xBA, kAltGr, Character},
    {"Ctrl+' (a dead key) is no shortcut", N, 0xDE, kCtrl | kMakesCharacter, Character},
    {"Ctrl+Alt+Up is no character", N, vk::kUp, kAltGr, None},
    {"Ctrl+Alt+Backspace is no character", N, vk::kBack, kAltGr, None},
};

// Keys copied from another program by focusless input only type.
constexpr Row kFocuslessRows[] = {
    {"F5 typed elsewhere", N, vk::kF5, kFocusless, None},
    {"F3 typed elsewhere", N, vk::kF3, kFocusless, None},
    {"Ctrl+S typed elsewhere", N, 'S', kCtrl | kFocusless, None},
    {"Ctrl+A typed elsewhere", N, 'A', kCtrl | kFocusless, None},
    {"Ctrl+T typed elsewhere", N, 'T', kCtrl | kFocusless, None},
    {"Insert typed elsewhere", N, vk::kInsert, kFocusless, None},
    {"Ctrl+Backspace typed elsewhere", N, vk::kBack, kCtrl | kFocusless, None},
    {"AltGr+A typed elsewhere", N, 'A', kAltGr | kFocusless, None},
};

// One test per table, so a failure names the group it belongs to.
TEST(EditorKeys, EachDocumentedShortcut) { Check(kShortcuts); }

TEST(EditorKeys, AltGrLettersOfPolishProgrammersType) {
    Check(kAltGrPolishProgrammers);
}

TEST(EditorKeys, AltGrLettersOfUsInternationalType) {
    Check(kAltGrUsInternational);
}

TEST(EditorKeys, FocuslessKeysRunNoShortcut) { Check(kFocuslessRows); }

// No row of the table is a Ctrl+Alt chord of a character key: AltGr could never reach it.
TEST(EditorKeys, TheTableHasNoAltGrChord) {
    // Such a row could never run: per the AltGr tables, a Ctrl+Alt press of a character key is
    // always Character.
    for (const KeyRow& row : EditorKeyTable()) {
        const bool ctrlAlt = (row.mods & kKeyCtrl) && (row.mods & kKeyAlt);
        EXPECT_FALSE(ctrlAlt && IsCharacterKey(row.key)) << "key " << row.key;
    }
}

// Every row is reachable: the first row that fits a key is the row itself.
TEST(EditorKeys, EveryRowIsReachable) {
    // Parallel arrays: index i pairs a box with its bit in row.boxes. The press carries only the
    // row's modifiers, with focusless and makesCharacter left false, so any earlier row with the
    // same key, modifiers and box would return its own command and fail here.
    const KeyBox boxes[] = {KeyBox::Note, KeyBox::QuickText, KeyBox::Tree};
    const std::uint8_t bits[] = {kInNote, kInQuickText, kInTree};
    for (const KeyRow& row : EditorKeyTable()) {
        for (int i = 0; i < 3; ++i) {
            if (!(row.boxes & bits[i])) continue;
            KeyPress press;
            press.key = row.key;
            press.ctrl = row.mods & kKeyCtrl;
            press.shift = row.mods & kKeyShift;
            press.alt = row.mods & kKeyAlt;
            EXPECT_EQ(static_cast<int>(CommandForKey(boxes[i], press)),
                      static_cast<int>(row.command))
                << "key " << row.key << " box " << i;
        }
    }
}

}  // namespace
}  // namespace vp
