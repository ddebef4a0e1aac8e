#include "search/text_search.h"

#include <array>
#include <cstdint>

// Boost.Regex in its header-only mode. The state budget bounds the work of one call, which
// covers one window of the text (below): a pattern such as "(a+)+b" over a long note ends
// with an error in a fraction of a second instead of running for hours, while a plain
// pattern over a note of any length never comes near it.
#define BOOST_REGEX_STANDALONE 1
#define BOOST_REGEX_MAX_STATE_COUNT 3000000
#include <boost/regex.hpp>

namespace vp {
namespace {

using FoldTable = std::array<wchar_t, 0x10000>;

// Pairs of capital and small letter that sit side by side (capital on the even or odd code).
void FoldPairs(FoldTable& table, unsigned first, unsigned last) {
    for (unsigned c = first; c + 1 <= last; c += 2) table[c] = static_cast<wchar_t>(c + 1);
}

const FoldTable& Folds() {
    static const FoldTable table = [] {
        FoldTable t{};
        for (unsigned c = 0; c < t.size(); ++c) t[c] = static_cast<wchar_t>(c);
        for (unsigned c = L'A'; c <= L'Z'; ++c) t[c] = static_cast<wchar_t>(c + 32);
        for (unsigned c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) t[c] = static_cast<wchar_t>(c + 32);
        FoldPairs(t, 0x100, 0x12F);  // Latin Extended-A: Ā..į
        t[0x130] = L'i';             // İ
        FoldPairs(t, 0x132, 0x137);
        FoldPairs(t, 0x139, 0x148);  // Ĺ..ň (capital on the odd code)
        FoldPairs(t, 0x14A, 0x177);
        t[0x178] = 0xFF;             // Ÿ
        FoldPairs(t, 0x179, 0x17E);  // Ź..ž
        FoldPairs(t, 0x1CD, 0x1DC);
        FoldPairs(t, 0x1DE, 0x1EF);
        FoldPairs(t, 0x1F8, 0x21F);  // includes Romanian Ș ș Ț ț
        FoldPairs(t, 0x222, 0x233);
        for (unsigned c = 0x391; c <= 0x3AB; ++c)
            if (c != 0x3A2) t[c] = static_cast<wchar_t>(c + 32);  // Greek
        t[0x386] = 0x3AC;
        t[0x388] = 0x3AD;
        t[0x389] = 0x3AE;
        t[0x38A] = 0x3AF;
        t[0x38C] = 0x3CC;
        t[0x38E] = 0x3CD;
        t[0x38F] = 0x3CE;
        for (unsigned c = 0x400; c <= 0x40F; ++c) t[c] = static_cast<wchar_t>(c + 80);  // Cyrillic
        for (unsigned c = 0x410; c <= 0x42F; ++c) t[c] = static_cast<wchar_t>(c + 32);
        FoldPairs(t, 0x460, 0x481);
        FoldPairs(t, 0x48A, 0x4BF);
        FoldPairs(t, 0x1E00, 0x1E95);  // Latin Extended Additional
        FoldPairs(t, 0x1EA0, 0x1EFF);
        for (unsigned c = 0xFF21; c <= 0xFF3A; ++c) t[c] = static_cast<wchar_t>(c + 32);
        return t;
    }();
    return table;
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// How many characters a plain search looks at between two looks at the cancel flag.
constexpr size_t kCancelStride = 1 << 16;

bool WholeWordAt(std::wstring_view text, size_t position, size_t length) {
    if (position > 0 && IsWordCharacter(text[position - 1])) return false;
    const size_t end = position + length;
    return end >= text.size() || !IsWordCharacter(text[end]);
}

class PlainMatcher final : public TextMatcher {
  public:
    PlainMatcher(std::wstring_view term, const SearchOptions& options)
        : TextMatcher(options), term_(term) {
        if (!options.matchCase)
            for (wchar_t& c : term_) c = FoldCase(c);
    }

    FindOutcome Find(std::wstring_view text, size_t from,
                     const std::atomic<bool>* cancel) const override {
        FindOutcome out;
        for (size_t at = from;;) {
            const std::optional<size_t> found = RawFind(text, at, cancel);
            if (!found) {
                if (Cancelled(cancel)) out.error = SearchError::Cancelled;
                return out;
            }
            if (!options_.wholeWord || WholeWordAt(text, *found, term_.size())) {
                out.hit = TextHit{*found, term_.size()};
                return out;
            }
            at = *found + 1;
        }
    }

    ReplaceOutcome ReplaceAll(std::wstring_view text, std::wstring_view replacement,
                              const std::atomic<bool>* cancel) const override {
        ReplaceOutcome out;
        std::wstring result;
        size_t copied = 0;
        for (size_t at = 0;;) {
            const FindOutcome found = Find(text, at, cancel);
            if (found.error != SearchError::None) {
                out.text.assign(text);
                out.error = found.error;
                return out;
            }
            if (!found.hit) break;
            result.append(text.substr(copied, found.hit->position - copied));
            result.append(replacement);
            copied = found.hit->position + found.hit->length;
            at = copied;
            ++out.count;
        }
        result.append(text.substr(copied));
        out.text = std::move(result);
        return out;
    }

  private:
    // Start of the next occurrence of the term (folded when case does not matter).
    std::optional<size_t> RawFind(std::wstring_view text, size_t from,
                                  const std::atomic<bool>* cancel) const {
        const size_t n = term_.size();
        if (n == 0 || from > text.size() || text.size() - from < n) return std::nullopt;
        const size_t lastStart = text.size() - n;
        const wchar_t first = term_[0];
        const wchar_t* data = text.data();
        if (options_.matchCase) {
            for (size_t at = from; at <= lastStart;) {
                const size_t stop = std::min(lastStart + 1, at + kCancelStride);
                for (; at < stop; ++at)
                    if (data[at] == first && text.compare(at, n, term_) == 0) return at;
                if (Cancelled(cancel)) return std::nullopt;
            }
            return std::nullopt;
        }
        const FoldTable& fold = Folds();
        for (size_t at = from; at <= lastStart;) {
            const size_t stop = std::min(lastStart + 1, at + kCancelStride);
            for (; at < stop; ++at) {
                if (fold[static_cast<uint16_t>(data[at])] != first) continue;
                size_t k = 1;
                while (k < n && fold[static_cast<uint16_t>(data[at + k])] == term_[k]) ++k;
                if (k == n) return at;
            }
            if (Cancelled(cancel)) return std::nullopt;
        }
        return std::nullopt;
    }

    std::wstring term_;
};

// Case folding for the regular expressions the same as for plain search: the standard
// library's "C" locale knows only the ASCII letters.
class FoldingTraits : public boost::cpp_regex_traits<wchar_t> {
  public:
    wchar_t translate_nocase(wchar_t c) const { return FoldCase(c); }
    wchar_t translate(wchar_t c) const { return c; }
    wchar_t translate(wchar_t c, bool icase) const { return icase ? FoldCase(c) : c; }
};
using Regex = boost::basic_regex<wchar_t, FoldingTraits>;
using Iterator = std::wstring_view::const_iterator;

std::wstring Widen(const char* text) {
    std::wstring out;
    for (const char* p = text; *p; ++p) out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

// "\n" written in a replacement means a line break of the note.
std::wstring ExpandLineBreaks(std::wstring_view replacement) {
    std::wstring out;
    for (size_t i = 0; i < replacement.size(); ++i) {
        if (replacement[i] == L'\\' && i + 1 < replacement.size() && replacement[i + 1] == L'n') {
            out += L"\r\n";
            ++i;
        } else {
            out += replacement[i];
        }
    }
    return out;
}

class RegexMatcher final : public TextMatcher {
  public:
    RegexMatcher(Regex regex, const SearchOptions& options)
        : TextMatcher(options), regex_(std::move(regex)) {}

    FindOutcome Find(std::wstring_view text, size_t from,
                     const std::atomic<bool>* cancel) const override {
        FindOutcome out;
        try {
            for (size_t at = from; at <= text.size();) {
                const std::optional<boost::match_results<Iterator>> match =
                    Search(text, at, cancel);
                if (!match) {
                    if (Cancelled(cancel)) out.error = SearchError::Cancelled;
                    return out;
                }
                const TextHit hit{static_cast<size_t>((*match)[0].first - text.begin()),
                                  static_cast<size_t>((*match)[0].length())};
                if (!options_.wholeWord || WholeWordAt(text, hit.position, hit.length)) {
                    out.hit = hit;
                    return out;
                }
                at = hit.position + 1;
            }
        } catch (const std::exception& e) {
            out.error = SearchError::TooComplex;
            out.detail = Widen(e.what());
        }
        return out;
    }

    ReplaceOutcome ReplaceAll(std::wstring_view text, std::wstring_view replacement,
                              const std::atomic<bool>* cancel) const override {
        ReplaceOutcome out;
        const std::wstring format = ExpandLineBreaks(replacement);
        std::wstring result;
        size_t copied = 0;
        try {
            for (size_t at = 0; at <= text.size();) {
                const std::optional<boost::match_results<Iterator>> match =
                    Search(text, at, cancel);
                if (!match) {
                    if (Cancelled(cancel)) {
                        out.text.assign(text);
                        out.error = SearchError::Cancelled;
                        out.count = 0;
                        return out;
                    }
                    break;
                }
                const size_t position = static_cast<size_t>((*match)[0].first - text.begin());
                const size_t length = static_cast<size_t>((*match)[0].length());
                if (options_.wholeWord && !WholeWordAt(text, position, length)) {
                    at = position + 1;
                    continue;
                }
                result.append(text.substr(copied, position - copied));
                result += match->format(format, boost::format_default);
                copied = position + length;
                if (length == 0 && copied < text.size()) {
                    result += text[copied];  // an empty match: step over one character
                    copied += 1;
                    at = copied;
                } else {
                    at = length == 0 ? copied + 1 : copied;
                }
                ++out.count;
            }
        } catch (const std::exception& e) {
            out.text.assign(text);
            out.count = 0;
            out.error = SearchError::TooComplex;
            out.detail = Widen(e.what());
            return out;
        }
        if (copied < text.size()) result.append(text.substr(copied));
        out.text = std::move(result);
        return out;
    }

  private:
    // The first match at or after `at`, looked for in windows of the text so that the work of
    // one call stays bounded and the cancel flag is seen between windows. A match that might
    // run on past a window's end (a partial match, or a full one ending right there) is looked
    // for again in a window twice as long.
    std::optional<boost::match_results<Iterator>> Search(std::wstring_view text, size_t at,
                                                         const std::atomic<bool>* cancel) const {
        size_t window = kRegexWindow;
        while (at <= text.size()) {
            if (Cancelled(cancel)) return std::nullopt;
            const size_t end = (text.size() - at > window) ? at + window : text.size();
            const bool cut = end < text.size();
            auto flags = boost::match_default;
            if (at > 0) flags |= boost::match_prev_avail;
            if (cut) flags |= boost::match_partial | boost::match_not_eob | boost::match_not_eol;
            boost::match_results<Iterator> match;
            const bool found =
                boost::regex_search(text.begin() + at, text.begin() + end, match, regex_, flags);
            if (!found) {
                at = end + (cut ? 0 : 1);
                window = kRegexWindow;
                if (!cut) return std::nullopt;
                continue;
            }
            const size_t matchEnd = static_cast<size_t>(match[0].second - text.begin());
            if (!cut || (match[0].matched && matchEnd < end)) return match;
            // It may go on past the window: again from where it starts, in a longer window.
            at = static_cast<size_t>(match[0].first - text.begin());
            window = window * 2;
        }
        return std::nullopt;
    }

    static constexpr size_t kRegexWindow = 1 << 16;

  private:
    Regex regex_;
};

}  // namespace

wchar_t FoldCase(wchar_t c) { return Folds()[static_cast<uint16_t>(c)]; }

bool IsWordCharacter(wchar_t c) {
    if (c == L'_' || (c >= L'0' && c <= L'9')) return true;
    if (FoldCase(c) != c) return true;  // a capital letter
    // Small letters: those that are the folded form of some capital, plus ß, ÿ and the like.
    if ((c >= L'a' && c <= L'z') || (c >= 0xDF && c <= 0x24F && c != 0xF7)) return true;
    return (c >= 0x3AC && c <= 0x3CE) || (c >= 0x430 && c <= 0x45F) || (c >= 0x1E00 && c <= 0x1EFF);
}

std::unique_ptr<TextMatcher> TextMatcher::Create(std::wstring_view term,
                                                 const SearchOptions& options, FindOutcome* error) {
    if (term.empty()) {
        if (error) error->error = SearchError::BadPattern;
        return nullptr;
    }
    if (!options.regex) return std::make_unique<PlainMatcher>(term, options);
    try {
        const Regex::flag_type flags =
            options.matchCase ? Regex::ECMAScript : (Regex::ECMAScript | Regex::icase);
        Regex regex(term.begin(), term.end(), flags);
        return std::make_unique<RegexMatcher>(std::move(regex), options);
    } catch (const boost::regex_error& e) {
        if (error) {
            error->error = SearchError::BadPattern;
            error->detail = Widen(e.what());
        }
    } catch (const std::exception& e) {
        if (error) {
            error->error = SearchError::BadPattern;
            error->detail = Widen(e.what());
        }
    }
    return nullptr;
}

}  // namespace vp
