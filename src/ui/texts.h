// Window texts: reading and setting them, and the catalogue's texts put in by id. The kit knows
// no catalogue; it asks a lookup for the text of an id.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vp::ui {

// The text of a catalogue id in the running language; empty when there is none.
using TextLookup = std::function<std::wstring(int id)>;

std::wstring WindowText(HWND window);
void SetText(HWND window, std::wstring_view text);

// Lone line feeds as CR LF, as edit controls need them.
std::wstring WithCrLf(std::wstring_view text);

// The id of a placeholder "#<id>" (one to six digits), nullopt for any other text.
std::optional<int> PlaceholderId(std::wstring_view text);

namespace detail {
template <int Id>
struct PlaceholderText {
    static_assert(Id >= 0 && Id <= 999999, "a placeholder has one to six digits");
    static constexpr std::array<wchar_t, 8> text = [] {
        std::array<wchar_t, 8> result{};
        int digits = 1;
        for (int rest = Id; rest >= 10; rest /= 10) ++digits;
        result[0] = L'#';
        for (int at = digits, rest = Id; at >= 1; --at, rest /= 10) {
            result[at] = static_cast<wchar_t>(L'0' + rest % 10);
        }
        return result;
    }();
};
}  // namespace detail

// The placeholder "#<id>" of a named text id, for the captions of dialog templates and controls
// that ApplyTexts fills in: Placeholder<kTextOptions> is L"#106".
template <int Id>
inline constexpr const wchar_t* Placeholder = detail::PlaceholderText<Id>::text.data();

// Puts the catalogue's texts in for the placeholders of a window's caption and of all its child
// controls. A placeholder without a text stays as it is, which says more than an empty caption.
void ApplyTexts(HWND window, const TextLookup& lookup);

}  // namespace vp::ui
