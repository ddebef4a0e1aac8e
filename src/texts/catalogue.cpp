/*
 * Looks up texts in the per-language tables by base id, sorts base ids into labels and messages,
 * and lists the eight language tables with their offsets. Find binary-searches, so each table must
 * stay sorted by id.
 */
#include "texts/catalogue.h"

#include <algorithm>
#include <array>

namespace vp::texts {

const wchar_t* Find(std::span<const Entry> table, int baseId) {
    // Example: for id 150 in a table with ids 100, 150, 200, lower_bound stops at the middle
    // entry; an absent id, or an entry whose text is null, gives nullptr.
    auto it = std::lower_bound(table.begin(), table.end(), baseId,
                               [](const Entry& entry, int id) { return entry.id < id; });
    if (it == table.end() || it->id != baseId || it->text == nullptr) return nullptr;
    return it->text;
}

bool IsLabelId(int baseId) {
    return (baseId >= 100 && baseId <= 423 && baseId != 197) || (baseId >= 480 && baseId <= 484) ||
           (baseId >= 490 && baseId <= 492) || baseId == 498 || baseId == 499;
}

bool IsMessageId(int baseId) { return baseId >= 600 && baseId <= 934; }

std::span<const LanguageTable> Languages() {
    static const std::array<LanguageTable, 8> languages{{
        {L"Deutsch", 0, GermanTexts()},
        {L"English", 400, EnglishTexts()},
        {L"Français", 1900, FrenchTexts()},
        {L"Polski", 3900, PolishTexts()},
        {L"Nederlands", 5900, DutchTexts()},
        {L"Svenska", 7900, SwedishTexts()},
        {L"Español", 9900, SpanishTexts()},
        {L"Română", 11900, RomanianTexts()},
    }};
    return languages;
}

}  // namespace vp::texts
