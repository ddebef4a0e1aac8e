// The one key map of the note's text box `Text1`, the toolbar's `QuickText` box and the note
// tree `TreeV` (the documented keyboard shortcuts): key and modifiers -> command, as a table a test
// reads row by row. The windows ask `CommandForKey` and carry out what it answers; none of them
// decides a shortcut on its own.
//
// Two rules stand above the table:
// - A key that produces a character is never a shortcut. AltGr arrives as Ctrl+Alt, so every
//   Ctrl+Alt combination of a character key (letters, digits, punctuation, space) goes to the
//   text, whatever the layout; so does any key the layout reports as making a character or a
//   dead key with the modifiers held. Ctrl+Alt+T and Ctrl+Alt+Shift+T (the Zx jumps)
//   are gone for this reason, as AltGr+T types a letter on many layouts (ț, þ).
// - Keys that arrive through focusless input (the main window is not in front while
//   the key listener is on) run no shortcut; they only type.
#pragma once

#include <cstdint>
#include <span>

namespace vp {

// Where the key was pressed.
enum class KeyBox : std::uint8_t { Note, QuickText, Tree };

// The note's commands, the ids of their entries in the command table (core/command_table.h)
// that the key map and the text's context menu share. For a key, `None`: the box handles it as
// usual; `Character`: the key makes a character (AltGr), the box's key-down stage does nothing
// with it and the character follows.
enum class EditorCommand : std::uint8_t {
    None,
    Character,
    FindNext,         // F3 (opens find mode when the dialog is closed)
    Find,             // Ctrl+F
    ToggleBar,        // Ctrl+B
    ToggleTree,       // Ctrl+L
    Print,            // Ctrl+P
    SelectAll,        // Ctrl+A: the note's text; in QuickText its own text
    Save,             // Ctrl+S
    SaveAs,           // Ctrl+Shift+S
    Open,             // Ctrl+O
    Reminders,        // Ctrl+R
    NewNote,          // Ctrl+N: New with a main note holding text, else a new side note
    NewCategory,      // Ctrl+Shift+N: New with a main note holding text, else a new category
    ScrollLineUp,     // Ctrl+Up: the text by one line, the caret stays
    ScrollLineDown,   // Ctrl+Down
    InsertDateTime,   // F5
    DeleteWord,       // Ctrl+Backspace: the word before the caret of the box pressed in
    NextNote,         // Ctrl+T
    PreviousNote,     // Ctrl+Shift+T
    ToggleOverwrite,  // Insert
    // The text's context menu `rechtMaus` only (no key of their own).
    Font,            // fontv
    UnitConverter,   // convert
    ReadAloud,       // mnuSpeech
    Lock,            // MnuLock
    Undo,            // undo
    Cut,             // cut
    Copy,            // kopieren
    Paste,           // Einfüg
    TextFromScreen,  // InsBild
    SpecialSymbol,   // Einfmehr
    Delete,          // loschmenu
    Replace,         // textersetz
    ToMainText,      // zwC(0)
    ToNote,          // zwC(4)
    NetCopy,         // mnuNetcopy
};

// Modifier sets of a row: exact, other modifiers make another key; with kKeyAnyShift the row
// holds with or without Shift (the key has no Shift variant of its own).
enum KeyModifiers : std::uint8_t {
    kKeyNone = 0,
    kKeyCtrl = 1,
    kKeyShift = 2,
    kKeyAlt = 4,
    kKeyAnyShift = 8,
};

// Virtual key codes the table uses (the Windows values; this header has no windows.h).
namespace vk {
constexpr unsigned kBack = 0x08, kSpace = 0x20, kInsert = 0x2D, kDelete = 0x2E, kUp = 0x26,
                   kDown = 0x28, kF3 = 0x72, kF5 = 0x74;
}  // namespace vk

// The boxes a row holds in.
enum KeyBoxes : std::uint8_t {
    kInNote = 1,
    kInQuickText = 2,
    kInTree = 4,
    kInAll = kInNote | kInQuickText | kInTree,
};

struct KeyRow {
    unsigned key;        // virtual key code ('A'..'Z' are the letters)
    std::uint8_t mods;   // KeyModifiers, exactly
    std::uint8_t boxes;  // KeyBoxes
    EditorCommand command;
};

// The table, in the order the shortcuts are documented.
std::span<const KeyRow> EditorKeyTable();

// A key-down as the box received it.
struct KeyPress {
    unsigned key = 0;
    bool ctrl = false, shift = false, alt = false;
    // The keyboard layout makes a character or a dead key of it with these modifiers.
    bool makesCharacter = false;
    // It came through focusless input (copied from another program).
    bool focusless = false;
};

// Keys that type something on some layout: letters, digits, space, the punctuation keys
// (VK_OEM_1 .. VK_OEM_102) and the number pad's digits and operators.
bool IsCharacterKey(unsigned key);

// What the key does in the box: the rules above, then the table.
EditorCommand CommandForKey(KeyBox box, const KeyPress& press);

}  // namespace vp
