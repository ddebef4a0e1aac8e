// Finding and replacing text in one note: plain text (with or without regard to case, whole
// words only on request) or an ECMAScript regular expression. The matcher is built once per
// search term and may be used from a worker thread; a long search stops when asked to.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/ansi_codec.h"

namespace vp {

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false;
};

struct TextHit {
    size_t position = 0;  // 0-based
    size_t length = 0;
};

enum class SearchError {
    None,
    BadPattern,  // the regular expression does not parse; detail says why
    TooComplex,  // matching would take too long (catastrophic backtracking)
    Cancelled,
};

struct FindOutcome {
    std::optional<TextHit> hit;
    SearchError error = SearchError::None;
    std::wstring detail;
};

struct ReplaceOutcome {
    std::wstring text;  // the whole new text (unchanged on an error)
    size_t count = 0;   // replacements made
    SearchError error = SearchError::None;
    std::wstring detail;
};

// Lower-case form of one UTF-16 unit for comparisons without regard to case; it covers the
// Latin, Greek and Cyrillic letters of the program's languages and keeps every length.
wchar_t FoldCase(wchar_t c);
// Letters, digits and "_": what whole-word matching treats as inside a word.
bool IsWordCharacter(wchar_t c);

// A search in the bytes of a note kept in a single-byte code page, without decoding them. It
// finds exactly what the matcher it came from finds in the decoded text, at the same positions
// (one character per byte).
class ByteTextMatcher {
  public:
    virtual ~ByteTextMatcher() = default;
    // The first hit at or after `from`. cancel may be null.
    virtual FindOutcome Find(std::string_view bytes, size_t from,
                             const std::atomic<bool>* cancel = nullptr) const = 0;
};

class TextMatcher {
  public:
    // Null on a bad pattern (or an empty term), with the reason in *error.
    static std::unique_ptr<TextMatcher> Create(std::wstring_view term, const SearchOptions& options,
                                               FindOutcome* error);
    virtual ~TextMatcher() = default;

    // The first hit at or after `from`. cancel may be null.
    virtual FindOutcome Find(std::wstring_view text, size_t from,
                             const std::atomic<bool>* cancel = nullptr) const = 0;
    // Every hit replaced. Plain: the replacement as it stands. Regular expression: "$&" stands
    // for the match, "$1".. for groups, and a written "\n" for a line break (CR LF).
    virtual ReplaceOutcome ReplaceAll(std::wstring_view text, std::wstring_view replacement,
                                      const std::atomic<bool>* cancel = nullptr) const = 0;
    // The same search over bytes that decode by `characters`; null when this search needs the
    // decoded text (regular expressions).
    virtual std::unique_ptr<ByteTextMatcher> ForBytes(const ByteCharacters& characters) const {
        (void)characters;
        return nullptr;
    }

    const SearchOptions& options() const { return options_; }

  protected:
    explicit TextMatcher(const SearchOptions& options) : options_(options) {}
    SearchOptions options_;
};

// Where the next search starts after a hit: past it, or one further for an empty match so
// that a pattern such as "x*" cannot find the same place forever.
inline size_t NextStartAfter(const TextHit& hit) {
    return hit.position + (hit.length == 0 ? 1 : hit.length);
}

}  // namespace vp
