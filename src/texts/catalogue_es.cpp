// Spanish texts (Español), language offset 9900.
//
// TODO(translation): not translated yet. Fill the table below from src/texts/inventory.tsv:
// one entry {base id, L"text"} for every id there (labels 100..412 without 197, 498, 499;
// messages 600..933), sorted by id, written in UTF-8. Keep "&" access keys, "%s"/"%d",
// leading and trailing blanks, "|" filter separators and a literal backslash-n (written "\\n"
// in the literal) exactly where the English text has them. Once complete, add "es" to
// kCompleteLanguages in tests/texts/catalogue_test.cpp so the completeness test guards it.
// Until then the program shows the English text for every id this table lacks.
#include "texts/catalogue.h"

namespace vp::texts {

std::span<const Entry> SpanishTexts() {
    // static constexpr Entry table[] = {
    //     {100, L"..."},
    // };
    // return table;
    return {};
}

}  // namespace vp::texts
