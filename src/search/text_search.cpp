#include "search/text_search.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// The units a plain search compares: what a text unit must be to match the term's unit there
// (the unit itself, or its folded form when case does not matter).
template <typename Unit>
struct SearchTerm {
    std::basic_string<Unit> keys;
    // The text units whose key is the term's first and last key, when each has at most two
    // (as a letter has its two cases); then a start is looked for at both ends at once.
    bool twoCasesAtEnds = false;
    std::array<Unit, 2> firstCases{};
    std::array<Unit, 2> lastCases{};
};

// Up to two units whose key is `key`, from every unit of the alphabet; false when there are
// more. With none at all the term cannot occur: its two cases are then both a unit that is
// never in the text with that key, which the full comparison turns down.
template <typename Unit, typename Key>
bool TwoCasesOf(Unit key, size_t alphabet, Key keyOf, std::array<Unit, 2>& cases) {
    size_t found = 0;
    for (size_t u = 0; u < alphabet; ++u) {
        if (keyOf(static_cast<Unit>(u)) != key) continue;
        if (found == 2) return false;
        cases[found++] = static_cast<Unit>(u);
    }
    if (found == 0) cases[0] = key;
    if (found < 2) cases[1] = cases[0];
    return true;
}

template <typename Unit, typename Key>
void FindEndCases(SearchTerm<Unit>& term, size_t alphabet, Key keyOf) {
    term.twoCasesAtEnds = TwoCasesOf(term.keys.front(), alphabet, keyOf, term.firstCases) &&
                          TwoCasesOf(term.keys.back(), alphabet, keyOf, term.lastCases);
}

// The first start in [at, stop) where the whole term matches. Candidates are found sixteen
// bytes at a time (the compiler's vector extension, SSE2 on x86): a start must have one of the
// first key's cases there and one of the last key's cases where the term would end, which
// passes over nearly all of a text without a look at each unit. The reads at the end reach
// last units further, so `stop` must leave room for the term.
template <typename Unit, typename Matches>
std::optional<size_t> ScanBothEnds(const Unit* data, size_t at, size_t stop,
                                   const SearchTerm<Unit>& term, Matches matches) {
    using Lane = std::conditional_t<sizeof(Unit) == 1, uint8_t,
                                    std::conditional_t<sizeof(Unit) == 2, uint16_t, uint32_t>>;
    typedef Lane Lanes __attribute__((vector_size(16)));
    constexpr size_t kLanes = 16 / sizeof(Lane);
    constexpr unsigned kLaneBits = 8 * sizeof(Lane);
    constexpr uint64_t kLaneMask = sizeof(Lane) == 4 ? 0xFFFFFFFFu : (1u << kLaneBits) - 1;
    static_assert(std::endian::native == std::endian::little, "lanes are read from the low bits");
    const size_t last = term.keys.size() - 1;
    Lanes first0, first1, last0, last1;
    for (size_t i = 0; i < kLanes; ++i) {
        first0[i] = static_cast<Lane>(term.firstCases[0]);
        first1[i] = static_cast<Lane>(term.firstCases[1]);
        last0[i] = static_cast<Lane>(term.lastCases[0]);
        last1[i] = static_cast<Lane>(term.lastCases[1]);
    }
    for (; at + kLanes <= stop; at += kLanes) {
        Lanes head, tail;
        std::memcpy(&head, data + at, sizeof head);
        std::memcpy(&tail, data + at + last, sizeof tail);
        const auto hit =
            ((head == first0) | (head == first1)) & ((tail == last0) | (tail == last1));
        uint64_t halves[2];
        static_assert(sizeof hit == sizeof halves);
        std::memcpy(halves, &hit, sizeof halves);
        for (size_t half = 0; half < 2; ++half) {
            for (uint64_t lanes = halves[half]; lanes != 0;) {
                const unsigned bit = static_cast<unsigned>(std::countr_zero(lanes));
                const size_t start = at + half * (kLanes / 2) + bit / kLaneBits;
                if (matches(start)) return start;
                lanes &= ~(kLaneMask << (bit - bit % kLaneBits));
            }
        }
    }
    for (; at < stop; ++at)
        if (matches(at)) return at;
    return std::nullopt;
}

// Start of the next occurrence of the term in data[from, size); keyOf gives a text unit's key.
template <typename Unit, typename Key>
std::optional<size_t> FindTerm(const Unit* data, size_t size, size_t from,
                               const SearchTerm<Unit>& term, Key keyOf,
                               const std::atomic<bool>* cancel) {
    const size_t n = term.keys.size();
    if (n == 0 || from > size || size - from < n) return std::nullopt;
    const size_t lastStart = size - n;
    const Unit* keys = term.keys.data();
    const auto matches = [&](size_t at) {
        for (size_t k = 0; k < n; ++k)
            if (keyOf(data[at + k]) != keys[k]) return false;
        return true;
    };
    for (size_t at = from; at <= lastStart;) {
        const size_t stop = std::min(lastStart + 1, at + kCancelStride);
        if (term.twoCasesAtEnds) {
            if (const auto found = ScanBothEnds(data, at, stop, term, matches)) return found;
        } else {
            for (size_t i = at; i < stop; ++i)
                if (keyOf(data[i]) == keys[0] && matches(i)) return i;
        }
        at = stop;
        if (Cancelled(cancel)) return std::nullopt;
    }
    return std::nullopt;
}

// The plain search over the bytes of a single-byte code page. Each byte's key is the smallest
// byte whose character compares equal to its own, so bytes compare as the characters would.
class PlainByteMatcher final : public ByteTextMatcher {
  public:
    PlainByteMatcher(std::wstring_view keys, const SearchOptions& options,
                     const ByteCharacters& characters)
        : options_(options) {
        std::array<wchar_t, 256> characterKeys{};
        for (size_t b = 0; b < 256; ++b) {
            characterKeys[b] = options.matchCase ? characters[b] : FoldCase(characters[b]);
            wordByte_[b] = IsWordCharacter(characters[b]);
        }
        for (size_t b = 0; b < 256; ++b) {
            size_t first = 0;
            while (characterKeys[first] != characterKeys[b]) ++first;
            byteKeys_[b] = static_cast<unsigned char>(first);
        }
        for (const wchar_t key : keys) {
            size_t b = 0;
            while (b < 256 && characterKeys[b] != key) ++b;
            if (b == 256) {
                possible_ = false;  // a character no byte of this code page stands for
                return;
            }
            term_.keys.push_back(static_cast<unsigned char>(b));
        }
        FindEndCases(term_, 256, [&](unsigned char b) { return byteKeys_[b]; });
    }

    FindOutcome Find(std::string_view bytes, size_t from,
                     const std::atomic<bool>* cancel) const override {
        FindOutcome out;
        if (!possible_) return out;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto keyOf = [&](unsigned char b) { return byteKeys_[b]; };
        const size_t n = term_.keys.size();
        for (size_t at = from;;) {
            const std::optional<size_t> found =
                FindTerm(data, bytes.size(), at, term_, keyOf, cancel);
            if (!found) {
                if (Cancelled(cancel)) out.error = SearchError::Cancelled;
                return out;
            }
            if (!options_.wholeWord || WholeWordAt(data, bytes.size(), *found, n)) {
                out.hit = TextHit{*found, n};
                return out;
            }
            at = *found + 1;
        }
    }

  private:
    bool WholeWordAt(const unsigned char* data, size_t size, size_t position, size_t length) const {
        if (position > 0 && wordByte_[data[position - 1]]) return false;
        const size_t end = position + length;
        return end >= size || !wordByte_[data[end]];
    }

    SearchOptions options_;
    std::array<unsigned char, 256> byteKeys_{};
    std::array<bool, 256> wordByte_{};
    SearchTerm<unsigned char> term_;
    bool possible_ = true;
};

class PlainMatcher final : public TextMatcher {
  public:
    PlainMatcher(std::wstring_view term, const SearchOptions& options) : TextMatcher(options) {
        term_.keys.assign(term);
        if (options.matchCase) {
            term_.twoCasesAtEnds = true;
            term_.firstCases = {term_.keys.front(), term_.keys.front()};
            term_.lastCases = {term_.keys.back(), term_.keys.back()};
        } else {
            for (wchar_t& c : term_.keys) c = FoldCase(c);
            FindEndCases(term_, 0x10000, [](wchar_t c) { return FoldCase(c); });
        }
    }

    FindOutcome Find(std::wstring_view text, size_t from,
                     const std::atomic<bool>* cancel) const override {
        FindOutcome out;
        const size_t n = term_.keys.size();
        for (size_t at = from;;) {
            const std::optional<size_t> found = RawFind(text, at, cancel);
            if (!found) {
                if (Cancelled(cancel)) out.error = SearchError::Cancelled;
                return out;
            }
            if (!options_.wholeWord || WholeWordAt(text, *found, n)) {
                out.hit = TextHit{*found, n};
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

    std::unique_ptr<ByteTextMatcher> ForBytes(const ByteCharacters& characters) const override {
        return std::make_unique<PlainByteMatcher>(term_.keys, options_, characters);
    }

  private:
    std::optional<size_t> RawFind(std::wstring_view text, size_t from,
                                  const std::atomic<bool>* cancel) const {
        if (options_.matchCase)
            return FindTerm(
                text.data(), text.size(), from, term_, [](wchar_t c) { return c; }, cancel);
        const FoldTable& fold = Folds();
        return FindTerm(
            text.data(), text.size(), from, term_,
            [&](wchar_t c) { return fold[static_cast<uint16_t>(c)]; }, cancel);
    }

    SearchTerm<wchar_t> term_;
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
