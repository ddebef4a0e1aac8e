// The message a settings store shows when the registry refuses a write or a key creation.
// Shared by the Win32 registry store and the in-memory store so both say the same thing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/text_lookup.h"
#include "core/text_catalogue.h"
#include "core/user_messages.h"

namespace vp {

// The catalogue as a lookup; the catalogue must outlive the returned function.
inline TextLookup TextsOf(const TextCatalogue& catalogue) {
    return [&catalogue](int id, std::wstring_view germanDefault) {
        return catalogue.GetText(id, germanDefault);
    };
}

enum class RegistryRefusal { Write, CreateKey };

// Text 651, a line break, text 650. Without a lookup (or when the lookup has no text) the
// English texts are used, so the user never sees an empty box.
std::wstring RegistryAccessDeniedText(const TextLookup& texts, RegistryRefusal refusal);

// Shows that text with an OK button as an error. Never throws; a null sink shows nothing.
void ReportRegistryAccessDenied(UserMessages* messages, const TextLookup& texts,
                                RegistryRefusal refusal) noexcept;

}  // namespace vp
