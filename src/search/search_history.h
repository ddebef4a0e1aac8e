// The history lists of the search dialog (values MRUsuch0..4 for find and replace, MRUrun0..4
// for the run box) and the saved option bits of find mode (searchsetMRU).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

class SettingsStore;

inline constexpr std::wstring_view kSearchHistoryPrefix = L"MRUsuch";
inline constexpr std::wstring_view kRunHistoryPrefix = L"MRUrun";
inline constexpr std::wstring_view kSearchOptionBits = L"searchsetMRU";

class SearchHistory {
  public:
    static constexpr size_t kEntries = 5;

    void Load(SettingsStore& store, std::wstring_view prefix);
    // All five values, empty ones included.
    void Save(SettingsStore& store, std::wstring_view prefix) const;

    // Before every search, replace and run: a new term goes to the top (the oldest falls
    // out); a term already listed swaps places with the top entry.
    void Update(std::wstring_view term);
    // The non-empty entries in order, as the list shows them.
    std::vector<std::wstring> Shown() const;
    const std::array<std::wstring, kEntries>& entries() const { return entries_; }

  private:
    std::array<std::wstring, kEntries> entries_;
};

struct FindOptionBits {
    bool matchCase = false;
    bool allNotes = false;
    bool regex = false;
};
// searchsetMRU: bit 1 Match case, 2 all notes, 4 regular expression. Anything that is not a
// number leaves every box as it is (nullopt).
std::optional<FindOptionBits> ParseFindOptionBits(std::wstring_view value);
std::wstring FormatFindOptionBits(const FindOptionBits& bits);

}  // namespace vp
