/*
 * Builds the message shown when the registry refuses a write or a key creation, and shows it
 * through a UserMessages sink. The text is two catalogue entries joined by a line break. Each
 * entry is looked up with a German default, and the English text is used when there is no lookup
 * or the lookup returns nothing. The two refusal kinds differ only in the German default of the
 * second entry.
 */
#include "core/registry_error.h"

#include "base/guarded.h"

namespace vp {

namespace {

// Catalogue ids of the rights hint (first line) and the error line (second line).
constexpr int kRightsText = 651, kErrorText = 650;

constexpr std::wstring_view kRightsGerman =
    L"Falls Sie unter Windows 2000/XP arbeiten und nicht Administrator sind haben Sie nicht die "
    L"entsprechenden Rechte. Ignorieren Sie diesen Fehler oder Kontaktieren Sie den "
    L"Andministrator.";
constexpr std::wstring_view kRightsEnglish =
    L"If you use Windows NT or Windows 2000/XP and you aren't the administrator you have not got "
    L"the rights to write in the Registry. Please ignore this or contact the Admin.";
constexpr std::wstring_view kWriteErrorGerman =
    L"Fehler beim Schreiben in die Registry! Möglicherweise haben Sie keine Administratorrechte!";
constexpr std::wstring_view kCreateErrorGerman = L"Fehler beim Schreiben in die Registry.";
constexpr std::wstring_view kErrorEnglish = L"Error writing in the Registry!";

// The lookup receives the German default. An empty result, or a missing lookup, gives the English
// text instead.
std::wstring Lookup(const TextLookup& texts, int id, std::wstring_view german,
                    std::wstring_view english) {
    std::wstring text;
    if (texts) text = texts(id, german);
    if (text.empty()) text = english;
    return text;
}

}  // namespace

std::wstring RegistryAccessDeniedText(const TextLookup& texts, RegistryRefusal refusal) {
    // Only the German default depends on the refusal kind; the English fallback is the same for
    // both kinds.
    const auto errorGerman =
        refusal == RegistryRefusal::Write ? kWriteErrorGerman : kCreateErrorGerman;
    return Lookup(texts, kRightsText, kRightsGerman, kRightsEnglish) + L"\r\n" +
           Lookup(texts, kErrorText, errorGerman, kErrorEnglish);
}

void ReportRegistryAccessDenied(UserMessages* messages, const TextLookup& texts,
                                RegistryRefusal refusal) noexcept {
    // With no sink nothing is composed or shown.
    if (!messages) return;
    // A message that cannot be composed or shown must not take the caller down.
    Guarded("registry refusal message", [&] {
        // The caption is a fixed string and is not looked up in the catalogue.
        messages->Show(RegistryAccessDeniedText(texts, refusal), L"Vellumpad", MessageKind::Error);
    });
}

}  // namespace vp
