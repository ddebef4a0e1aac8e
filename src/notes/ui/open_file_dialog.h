// The common open dialog as the note dialogs use it: a filter written "name|pattern|...", the
// program's title, and dialog failures other than cancelling reported as text 610.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/text_catalogue.h"
#include "core/user_messages.h"

namespace vp {

struct ChosenFile {
    std::wstring path;
    std::wstring name;  // without its folder
};

// flags are added to OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_LONGNAMES | OFN_EXPLORER.
// Empty when the user cancelled or the dialog failed (then the message was shown).
std::optional<ChosenFile> ChooseFileToOpen(HWND owner, std::wstring_view pipedFilter, DWORD flags,
                                           const TextCatalogue& texts, UserMessages& messages);

}  // namespace vp
