// The few texts that going to sleep and waking show, in English, for tests that need no
// catalogue.
#pragma once

#include <string>
#include <string_view>

namespace vp::test {

inline std::wstring SleepText(int id, std::wstring_view) {
    switch (id) {
        case 653:
            return L"Waking up...";
        case 654:
            return L"Sleeping...";
        case 881:
            return L"Hotkey could not be registered!";
        case 924:
            return L"focusless hint";
        default:
            return L"text " + std::to_wstring(id);
    }
}

}  // namespace vp::test
