/*
 * Maps text ids to catalogue strings in the running language and picks that language at start-up.
 * ChooseLanguage reads or derives the stored offset, and SetLanguage turns it into German mode or
 * a plain offset. Each lookup goes through Find, which forms an absolute id, and LanguageOf, which
 * finds the language block holding it. TableText and Missing turn a miss into an empty string plus
 * a report, and GetText, GetTextFormatted and ResolvePlaceholder are the public paths built on
 * them.
 */
#include "core/text_catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "core/settings_keys.h"
#include "texts/catalogue.h"

namespace vp {

namespace {

// The label range in LanguageOf is inclusive of this bound, so base 499 still counts as a label.
constexpr int kLabelBlockEnd = 499;  // base ids 100..499 are labels, 600..934 messages

// The language whose block holds an absolute id, and the base id within it.
const texts::LanguageTable* LanguageOf(int absoluteId, int& baseId) {
    // The first language in table order whose block contains the id wins; for example absolute
    // 1000 is not a German label (base 1000), but under English (offset 400) it is base 600, a
    // message, so it resolves to English message 600.
    for (const auto& language : texts::Languages()) {
        int base = absoluteId - language.offset;
        // German is given no message block here: absolute 600 under offset 0 would clash with
        // English label 200 (400 + 200).
        bool inBlock = (base >= 100 && base <= kLabelBlockEnd) ||
                       (language.offset != lang::kGerman && texts::IsMessageId(base));
        if (inBlock) {
            baseId = base;
            return &language;
        }
    }
    // No block holds the id, for example any absolute id below 100.
    return nullptr;
}

}  // namespace

void TextCatalogue::SetLanguage(int storedOffset) {
    // An unknown offset falls back to English instead of leaving the previous language.
    if (!IsLanguageOffset(storedOffset)) storedOffset = lang::kEnglish;
    germanMode_ = storedOffset == lang::kGerman;
    // In German mode offset() reports 400, while Find reads German labels at their own ids and
    // German messages from their separate block.
    offset_ = germanMode_ ? lang::kEnglish : storedOffset;
}

const wchar_t* TextCatalogue::Lookup(int absoluteId) {
    int baseId = 0;
    const texts::LanguageTable* language = LanguageOf(absoluteId, baseId);
    return language ? texts::Find(language->entries, baseId) : nullptr;
}

const wchar_t* TextCatalogue::LookupGermanMessage(int id) {
    return texts::Find(texts::GermanMessages(), id);
}

const wchar_t* TextCatalogue::Find(int id) const {
    if (germanMode_) {
        // German messages are not at absolute ids (600..934 there are English labels).
        return texts::IsMessageId(id) ? LookupGermanMessage(id) : Lookup(id);
    }
    // Example: French (offset 1900) with id 250 tries 2150; if the French table lacks it, the next
    // step tries 650, the English text.
    if (const wchar_t* text = Lookup(id + offset_)) return text;
    // A text a translation lacks is shown in English rather than as an empty box.
    if (offset_ != lang::kEnglish && (texts::IsLabelId(id) || texts::IsMessageId(id))) {
        return Lookup(id + lang::kEnglish);
    }
    return nullptr;
}

std::wstring TextCatalogue::TableText(int id) const {
    if (const wchar_t* text = Find(id)) return text;
    // The report names the absolute id that was tried first, the plain id in German mode.
    return Missing(germanMode_ ? id : id + offset_);
}

std::wstring TextCatalogue::Missing(int absoluteId) const {
    // Without a message sink a miss is silent, but the result is still empty.
    if (messages_) {
        messages_->Show(L"Error lLang: Resource with identifier '" + std::to_wstring(absoluteId) +
                            L"' not found",
                        L"Vellumpad", MessageKind::Error);
    }
    return {};
}

std::wstring TextCatalogue::GetText(int id, std::wstring_view germanDefault) const {
    // The inline German text wins over any table entry, so the table is not consulted at all.
    if (germanMode_ && !germanDefault.empty()) return std::wstring(germanDefault);
    return TableText(id);
}

std::wstring TextCatalogue::GetTextFormatted(int id, std::wstring_view s,
                                             std::wstring_view d) const {
    std::wstring pattern = TableText(id);
    if (s.empty() && d.empty()) return pattern;
    // One pass, so that a replacement containing "%d" or "%s" is not replaced again.
    std::wstring result;
    result.reserve(pattern.size() + s.size() + d.size());
    // Example: pattern "%s of %d" with s "a%d" and d "5" gives "a%d of 5"; a "%" followed by
    // anything else, or at the end, is copied unchanged.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == L's' || pattern[i + 1] == L'd')) {
            result += pattern[i + 1] == L's' ? s : d;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

std::wstring TextCatalogue::ResolvePlaceholder(std::wstring_view caption) const {
    // "#" plus at most six characters, so once they are checked to be digits the stoi result
    // always fits an int.
    if (caption.size() < 2 || caption.front() != L'#' || caption.size() > 7) {
        return std::wstring(caption);
    }
    std::wstring_view digits = caption.substr(1);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        return std::wstring(caption);
    }
    // Leading zeros are accepted: "#0250" gives id 250.
    int id = std::stoi(std::wstring(digits));
    if (const wchar_t* text = Find(id)) return text;
    // Reported like every missing text, but the window keeps its placeholder, which says more
    // than an empty caption.
    Missing(germanMode_ ? id : id + offset_);
    return std::wstring(caption);
}

int LanguageOffsetForLangId(int langId) {
    struct Row {
        int langId, offset;
    };
    static constexpr Row table[] = {
        {7, lang::kGerman},      {1031, lang::kGerman},   {2055, lang::kGerman},
        {3079, lang::kGerman},   {4103, lang::kGerman},   {5127, lang::kGerman},
        {12, lang::kFrench},     {1036, lang::kFrench},   {2060, lang::kFrench},
        {3084, lang::kFrench},   {4108, lang::kFrench},   {5132, lang::kFrench},
        {6156, lang::kFrench},   {21, lang::kPolish},     {1045, lang::kPolish},
        {19, lang::kDutch},      {1043, lang::kDutch},    {2067, lang::kDutch},
        {1053, lang::kSwedish},  {2077, lang::kSwedish},  {1034, lang::kSpanish},
        {2058, lang::kSpanish},  {3082, lang::kSpanish},  {4106, lang::kSpanish},
        {5130, lang::kSpanish},  {6154, lang::kSpanish},  {7178, lang::kSpanish},
        {8202, lang::kSpanish},  {9226, lang::kSpanish},  {10250, lang::kSpanish},
        {11274, lang::kSpanish}, {12298, lang::kSpanish}, {13322, lang::kSpanish},
        {14346, lang::kSpanish}, {15370, lang::kSpanish}, {16394, lang::kSpanish},
        {17418, lang::kSpanish}, {18442, lang::kSpanish}, {20490, lang::kSpanish},
        {24, lang::kRomanian},   {1048, lang::kRomanian},
    };
    for (const auto& row : table) {
        // An exact match only; any LANGID not listed gives English.
        if (row.langId == langId) return row.offset;
    }
    return lang::kEnglish;
}

bool IsLanguageOffset(int offset) {
    for (const auto& language : texts::Languages()) {
        if (language.offset == offset) return true;
    }
    return false;
}

int ChooseLanguage(SettingsStore& store, int systemLangId) {
    std::wstring stored = store.Get(setting::kLanguage);
    // Only the eight offsets are trusted; anything else counts as no choice made.
    if (!stored.empty() && stored.size() <= 6 &&
        std::all_of(stored.begin(), stored.end(),
                    [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        int offset = std::stoi(stored);
        if (IsLanguageOffset(offset)) return offset;
    }
    int offset = LanguageOffsetForLangId(systemLangId);
    // Writing the system choice back means later starts use it even if the system language
    // changes.
    store.Set(setting::kLanguage, std::to_wstring(offset));
    return offset;
}

}  // namespace vp
