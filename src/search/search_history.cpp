/*
 * Keeps the five most recent terms, saved and loaded as settings named by the prefix plus an index
 * from 0 to 4. Also converts the find option bits to and from their decimal settings value.
 */
#include "search/search_history.h"

#include "core/settings_store.h"

namespace vp {

void SearchHistory::Load(SettingsStore& store, std::wstring_view prefix) {
    for (size_t i = 0; i < kEntries; ++i)
        entries_[i] = store.Get(std::wstring(prefix) + std::to_wstring(i));
}

void SearchHistory::Save(SettingsStore& store, std::wstring_view prefix) const {
    for (size_t i = 0; i < kEntries; ++i)
        store.Set(std::wstring(prefix) + std::to_wstring(i), entries_[i]);
}

void SearchHistory::Update(std::wstring_view term) {
    if (term.empty()) return;
    // With an empty top entry, or the same term again, only the top is written. From a, b, c, d,
    // e: Update("c") gives c, b, a, d, e, and Update("x") gives x, a, b, c, d.
    if (!entries_[0].empty() && entries_[0] != term) {
        size_t listed = kEntries;
        for (size_t i = 1; i < kEntries; ++i)
            if (entries_[i] == term) listed = i;
        if (listed < kEntries) {
            entries_[listed] = entries_[0];
        } else {
            for (size_t i = kEntries - 1; i > 0; --i) entries_[i] = entries_[i - 1];
        }
    }
    entries_[0].assign(term);
}

std::vector<std::wstring> SearchHistory::Shown() const {
    std::vector<std::wstring> shown;
    for (const auto& entry : entries_)
        if (!entry.empty()) shown.push_back(entry);
    return shown;
}

std::optional<FindOptionBits> ParseFindOptionBits(std::wstring_view value) {
    // At most nine digits keep the sum within int. Any non-digit rejects the value, so "5" sets
    // match case and regex, while "5a" changes nothing. Bits above 4 are ignored.
    if (value.empty() || value.size() > 9) return std::nullopt;
    int bits = 0;
    for (wchar_t c : value) {
        if (c < L'0' || c > L'9') return std::nullopt;
        bits = bits * 10 + (c - L'0');
    }
    return FindOptionBits{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

std::wstring FormatFindOptionBits(const FindOptionBits& bits) {
    return std::to_wstring((bits.matchCase ? 1 : 0) + (bits.allNotes ? 2 : 0) +
                           (bits.regex ? 4 : 0));
}

}  // namespace vp
