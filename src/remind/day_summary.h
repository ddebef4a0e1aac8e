// The sentence that says in words when a detailed day condition reminds the user, in the eight
// UI languages, and the heading above it.
#pragma once

#include <string>

#include "remind/day_condition_form.h"
#include "remind/locale_names.h"

namespace vp {

enum class SummaryLanguage { German, English, French, Polish, Dutch, Swedish, Spanish, Romanian };

// The language of the text catalogue: German mode, else by the language offset (400 English,
// 1900 French, 3900 Polish, 5900 Dutch, 7900 Swedish, 9900 Spanish, 11900 Romanian).
SummaryLanguage SummaryLanguageFor(bool germanMode, int languageOffset);

struct DaySummary {
    std::wstring sentence;
    // Day, month and year are each ticked with equal pairs: one certain day, which the simple
    // page defines more easily. The Polish page says so (PolishSimpleConditionHint).
    bool simpleCondition = false;
};

DaySummary BuildDaySummary(const DayConditionForm& form, SummaryLanguage language,
                           const LocaleNames& names);

// The heading above the sentence ("Current selection:").
std::wstring DaySummaryHeading(SummaryLanguage language);
std::wstring PolishSimpleConditionHint();

}  // namespace vp
