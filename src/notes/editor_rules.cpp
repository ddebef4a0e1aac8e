/*
 * Text rules of the note editor, working on plain views and positions: where Ctrl+Backspace starts
 * deleting, word and line counts and the status line built on them, the word, line or address
 * around a position, and the selector's next state. Positions are checked against the text's
 * length, and line breaks are searched as \r\n pairs.
 */
#include "notes/editor_rules.h"

#include <algorithm>
#include <cwchar>

namespace vp {

// Deletion starts after the last space before the caret, or after the space before that one when a
// space sits right at the caret: 'foo bar ' at caret 8 gives 4.
size_t WordDeleteStart(std::wstring_view text, size_t caret) {
    caret = std::min(caret, text.size());
    if (caret == 0) return 0;
    const std::wstring_view before = text.substr(0, caret);
    size_t space = before.rfind(L' ');
    // At caret 2 or less, start lands on the caret and the final check returns 0, so 'a ' at caret
    // 2 deletes both characters.
    if (space != std::wstring_view::npos && space + 1 == caret && caret > 2)
        space = space == 0 ? std::wstring_view::npos : before.rfind(L' ', space - 1);
    size_t start = space == std::wstring_view::npos ? 0 : space + 1;
    const size_t lineBreak = before.rfind(L"\r\n");
    if (lineBreak != std::wstring_view::npos &&
        (space == std::wstring_view::npos || lineBreak > space)) {
        // A later line break wins: in 'ab\r\ncd', caret 4 gives 2, deleting the break, and caret 6
        // gives 4.
        start = lineBreak + 2 == caret ? lineBreak : lineBreak + 2;
    }
    // Near the start a space right before the caret would leave nothing to delete.
    return start >= caret ? 0 : start;
}

}  // namespace vp

namespace vp {

namespace {
constexpr size_t kCountLimit = 20000;  // longer texts are not counted at every key

// Word bounds for WordAround: only space, tab and carriage return.
bool IsWordEnd(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }
}  // namespace

// Counts runs of characters above 32: 'a  b\r\nc' gives 3.
size_t CountWords(std::wstring_view text) {
    size_t words = 0;
    bool inWord = false;
    for (wchar_t c : text) {
        const bool letter = c > 32;
        if (letter && !inWord) ++words;
        inWord = letter;
    }
    return words;
}

// One more than the carriage returns, so empty text has one line.
size_t CountLines(std::wstring_view text) {
    return 1 + static_cast<size_t>(std::count(text.begin(), text.end(), L'\r'));
}

// With a selection, the line shows its length, a lone character's code in decimal and hex, and
// counts of the selection trimmed of blanks. Without one, it shows caret and length, with counts
// only if withCounts is set. From kCountLimit characters on, counts are left out.
std::wstring StatusLineText(std::wstring_view text, size_t selectionStart, size_t selectionEnd,
                            bool withCounts, bool locked, const StatusLineTexts& texts) {
    selectionEnd = std::min(selectionEnd, text.size());
    selectionStart = std::min(selectionStart, selectionEnd);
    std::wstring line;
    const auto counts = [&](std::wstring_view part, bool labelled) {
        line += L"  |  ";
        if (labelled) line += texts.words;
        line += std::to_wstring(CountWords(part)) + L"  |  ";
        if (labelled) line += texts.lines;
        line += std::to_wstring(CountLines(part));
    };
    if (selectionEnd > selectionStart) {
        const std::wstring_view selected =
            text.substr(selectionStart, selectionEnd - selectionStart);
        line = std::to_wstring(selected.size()) + texts.charactersSelected;
        if (selected.size() == 1) {
            wchar_t hex[16] = {};
            swprintf(hex, 16, L"%X", static_cast<unsigned>(selected[0]));
            line += L" (Ascii " + std::to_wstring(static_cast<unsigned>(selected[0])) + L"/0x" +
                    hex + L")";
        }
        if (selected.size() < kCountLimit) {
            const size_t first = selected.find_first_not_of(L" \t\r\n");
            const size_t last = selected.find_last_not_of(L" \t\r\n");
            // An all-blank selection counts as 0 words and 1 line.
            counts(first == std::wstring_view::npos ? std::wstring_view()
                                                    : selected.substr(first, last - first + 1),
                   true);
        }
    } else {
        const std::wstring caret = std::to_wstring(selectionStart);
        const std::wstring length = std::to_wstring(text.size());
        line = texts.german ? L"Zeichen " + caret + L" von " + length + L" Zeichen."
                            : caret + L"/" + length;
        if (withCounts && text.size() < kCountLimit) counts(text, true);
    }
    if (locked) line += L" | (" + texts.locked + L")";
    return line;
}

// An empty range inside a word widens to that whole word.
std::pair<size_t, size_t> WordAround(std::wstring_view text, size_t start, size_t end) {
    end = std::min(end, text.size());
    start = std::min(start, end);
    while (start > 0 && !IsWordEnd(text[start - 1])) --start;
    while (end < text.size() && !IsWordEnd(text[end])) ++end;
    return {start, end};
}

std::wstring AddressIn(std::wstring_view text) {
    size_t start = std::wstring_view::npos;
    if (const size_t scheme = text.find(L"://"); scheme != std::wstring_view::npos) {
        const size_t blank = text.substr(0, scheme).find_last_of(L" \t\r\n");
        start = blank == std::wstring_view::npos ? 0 : blank + 1;
    } else if (const size_t www = text.find(L"www"); www != std::wstring_view::npos) {
        start = www;
    }
    if (start == std::wstring_view::npos) return {};
    std::wstring_view address = text.substr(start);
    address = address.substr(0, std::min(address.find_first_of(L" \t"), address.find(L"\r\n")));
    if (!address.empty() && address.back() == L'.') address.remove_suffix(1);
    return std::wstring(address);
}

// Web addresses come first; otherwise the first ':\' after an ASCII letter gives a path from that
// letter to the line's end, flagged true.
LocationTarget LocationIn(std::wstring_view selection) {
    if (selection.find(L"://") != std::wstring_view::npos ||
        selection.find(L"www") != std::wstring_view::npos)
        return {AddressIn(selection), false};
    for (size_t at = selection.find(L":\\"); at != std::wstring_view::npos;
         at = selection.find(L":\\", at + 1)) {
        if (at == 0) continue;
        const wchar_t drive = selection[at - 1];
        if ((drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z')) {
            std::wstring_view path = selection.substr(at - 1);
            return {std::wstring(path.substr(0, path.find(L"\r\n"))), true};
        }
    }
    return {};
}

std::optional<std::wstring> OpenableWebAddress(std::wstring_view address) {
    std::wstring lower(address);
    for (wchar_t& c : lower)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    std::wstring result(address);
    if (lower.starts_with(L"www.")) {
        result = L"http://" + result;
    } else if (!lower.starts_with(L"http://") && !lower.starts_with(L"https://") &&
               !lower.starts_with(L"ftp://")) {
        return std::nullopt;
    }
    const size_t host = result.find(L"://") + 3;
    if (host >= result.size()) return std::nullopt;
    // No quote, blank, control character or backslash: the shell gets one plain address.
    for (wchar_t c : result)
        if (c <= 32 || c == L'"' || c == L'\\' || c == 127) return std::nullopt;
    return result;
}

// The [start, end) of the position's line, without its \r\n.
std::pair<size_t, size_t> LineAround(std::wstring_view text, size_t position) {
    position = std::min(position, text.size());
    const size_t before =
        position == 0 ? std::wstring_view::npos : text.substr(0, position).rfind(L"\r\n");
    const size_t start = before == std::wstring_view::npos ? 0 : before + 2;
    const size_t after = text.find(L"\r\n", position);
    return {start, after == std::wstring_view::npos ? text.size() : after};
}

bool OverwriteTakesNext(std::wstring_view text, size_t caret) {
    return caret < text.size() && text.substr(caret, 2) != L"\r\n";
}

// Options 0 to 3 form a ring that takes in option 4 only when zx is set. In option 4, alt leaves
// for 0 or 3 and keeps zx; stepping passes through 4 to 99, then gives {0, 4} forwards or {3, 4}
// backwards.
SelectorState NextSelectorState(SelectorState now, bool backwards, bool alt) {
    constexpr int kZx = 4, kFirstZx = 4, kLastZx = 99;
    if (now.option == kZx) {
        if (alt) return {backwards ? 3 : 0, now.zx};
        const int number = now.zx.value_or(kFirstZx) + (backwards ? -1 : 1);
        if (!backwards && number > kLastZx) return {0, kFirstZx};
        if (backwards && number < kFirstZx) return {3, kFirstZx};
        return {kZx, number};
    }
    if (!backwards) {
        if (now.option < 3) return {now.option + 1, now.zx};
        return {now.zx ? kZx : 0, now.zx};
    }
    if (now.option > 0) return {now.option - 1, now.zx};
    return {now.zx ? kZx : 3, now.zx};
}

}  // namespace vp
