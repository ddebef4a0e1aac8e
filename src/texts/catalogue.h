// The compiled text tables, one per language. Every table lists its texts by base id (labels
// 100..423, 480..484, 490..492, 498, 499; messages 600..934), sorted by id without repeats;
// the language offset is added by the catalogue (core/text_catalogue.h), so absolute id =
// offset + base id.
#pragma once

#include <span>

namespace vp::texts {

struct Entry {
    int id;
    const wchar_t* text;
};

struct LanguageTable {
    const wchar_t* name;  // the language's own name, as the options list shows it
    int offset;           // 0 German, 400 English, ... as stored in `lang`
    std::span<const Entry> entries;
};

// German labels (base ids 100..499). German messages are kept apart: in the absolute id space
// the range 600..934 belongs to the English labels.
std::span<const Entry> GermanTexts();
// German message texts (600..934), the same words the callers pass as their German default.
std::span<const Entry> GermanMessages();
std::span<const Entry> EnglishTexts();
std::span<const Entry> FrenchTexts();
std::span<const Entry> PolishTexts();
std::span<const Entry> DutchTexts();
std::span<const Entry> SwedishTexts();
std::span<const Entry> SpanishTexts();
std::span<const Entry> RomanianTexts();

// The eight languages in offset order.
std::span<const LanguageTable> Languages();

// The text of base id in a table, or nullptr.
const wchar_t* Find(std::span<const Entry> table, int baseId);

// True for the ids the catalogue holds: 100..423 without 197, 498, 499 and 600..934.
bool IsLabelId(int baseId);
bool IsMessageId(int baseId);

}  // namespace vp::texts
