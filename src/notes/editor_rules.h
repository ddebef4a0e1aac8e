// Rules of the note's text box that do not need a window: the word Ctrl+Backspace deletes.
#pragma once

#include <cstddef>
#include <string_view>

namespace vp {

// Where the word before the caret starts, for Ctrl+Backspace: after the last space before the
// caret (a space right before the caret belongs to the word, so the one before counts), or
// after the last line break when that comes later; right after a line break the break itself
// goes. The caller deletes from the result to the caret.
size_t WordDeleteStart(std::wstring_view text, size_t caret);

}  // namespace vp

#include <optional>
#include <string>
#include <utility>

namespace vp {

// Words are maximal runs of characters above the blank; lines are one more than the CRs.
size_t CountWords(std::wstring_view text);
size_t CountLines(std::wstring_view text);

// The catalogue's pieces of the status line.
struct StatusLineTexts {
    std::wstring charactersSelected;  // " characters selected"
    std::wstring words;               // "Words: "
    std::wstring lines;               // "Lines: "
    std::wstring locked;              // the lock entry's caption
    bool german = false;              // "Zeichen 3 von 10 Zeichen." in place of "3/10"
};

// The status line under the note: the selection's size (with the code of a single character,
// words and lines of a selection under 20000 characters), or the caret position and length
// (with words and lines when withCounts, for a text under 20000 characters); while locked the
// lock's caption follows.
std::wstring StatusLineText(std::wstring_view text, size_t selectionStart, size_t selectionEnd,
                            bool withCounts, bool locked, const StatusLineTexts& texts);

// The word around a selection for the double click: widened to the nearest space, tab or CR on
// either side (or the ends of the text). Returns [start, end).
std::pair<size_t, size_t> WordAround(std::wstring_view text, size_t start, size_t end);

// The web address in a word or selection: from after the last blank before "://" (or from
// "www"), up to the first blank or CR LF, without a final full stop. Empty when there is none.
std::wstring AddressIn(std::wstring_view text);

// What "Open location" offers for a selection: a web address (as for the double click), or a
// path from a drive letter before ":\" up to the first CR LF. Empty when there is none.
struct LocationTarget {
    std::wstring target;
    bool isPath = false;
};
LocationTarget LocationIn(std::wstring_view selection);

// The address a double click or "Open location" may hand to the shell: http, https or ftp
// addresses and "www." ones (given "http://"); anything else (a program, a file URL, a
// command) gives nothing.
std::optional<std::wstring> OpenableWebAddress(std::wstring_view address);

// The line around a position for the triple click: from after the CR LF before it to the next
// CR LF or the end. Returns [start, end).
std::pair<size_t, size_t> LineAround(std::wstring_view text, size_t position);

// Overwrite mode: whether a typed character replaces the one after the caret (not at the end
// and not before a CR LF).
bool OverwriteTakesNext(std::wstring_view text, size_t caret);

// Ctrl+T with the tree hidden: the selector T, Z1, Z2, Z3 (option 0..3) and Zx (option 4) with
// the number in its box (none when the box holds no number).
struct SelectorState {
    int option = 0;
    std::optional<int> zx;
    bool operator==(const SelectorState&) const = default;
};
SelectorState NextSelectorState(SelectorState now, bool backwards, bool alt);

}  // namespace vp
