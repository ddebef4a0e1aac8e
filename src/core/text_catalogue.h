// The UI text catalogue: every user-visible text by id, in eight languages.
// Ids 100..423, 480..484, 490..492, 498, 499 are labels; 600..934 are messages, whose German
// form callers pass inline (GetText(id, L"German text")); the same German texts are also kept
// in a German message block, so a call without a default still shows German. A language offset
// is added to reach a language; the tables are src/texts/catalogue_*.cpp (see
// src/texts/inventory.tsv).
#pragma once

#include <string>
#include <string_view>

#include "core/settings_store.h"
#include "core/user_messages.h"

namespace vp {

namespace lang {
inline constexpr int kGerman = 0, kEnglish = 400, kFrench = 1900, kPolish = 3900, kDutch = 5900,
                     kSwedish = 7900, kSpanish = 9900, kRomanian = 11900;
}

class TextCatalogue {
  public:
    // messages: where a missing text is reported ("Error lLang: ..."); may be null in tests.
    explicit TextCatalogue(UserMessages* messages = nullptr) : messages_(messages) {}

    // Sets the stored offset; 0 switches German mode on (the offset then reads 400).
    void SetLanguage(int storedOffset);
    bool germanMode() const { return germanMode_; }
    int offset() const { return offset_; }

    // The text for id: in German mode the German default when not empty, else the German
    // table text; otherwise the table text at id + offset, or the English text when a
    // translation lacks it. Empty, and reported as "Error lLang: ...", when the id has no text.
    std::wstring GetText(int id, std::wstring_view germanDefault = {}) const;
    // The table text as GetText without default; when s or d is not empty, every "%s" becomes
    // s and every "%d" becomes d (replacements are not scanned again).
    std::wstring GetTextFormatted(int id, std::wstring_view s = {}, std::wstring_view d = {}) const;
    // A placeholder "#<id>" resolved as ApplyTexts does; other strings, and placeholders
    // without a text (reported), come back unchanged.
    std::wstring ResolvePlaceholder(std::wstring_view caption) const;

    // Raw table lookup by absolute id; nullptr when missing.
    static const wchar_t* Lookup(int absoluteId);
    // The German message texts (600..934), which have no absolute ids of their own.
    static const wchar_t* LookupGermanMessage(int id);

  private:
    // The text a lookup without default yields in the running language; reports and returns
    // empty when the catalogue has none.
    std::wstring TableText(int id) const;
    const wchar_t* Find(int id) const;
    std::wstring Missing(int absoluteId) const;

    UserMessages* messages_;
    int offset_ = lang::kEnglish;
    bool germanMode_ = false;
};

// The offset for a system LANGID (GetSystemDefaultLangID), by the language table.
int LanguageOffsetForLangId(int langId);

// True for the eight stored offsets (0, 400, 1900, 3900, 5900, 7900, 9900, 11900).
bool IsLanguageOffset(int offset);

// The language at start: `lang` when it holds one of the eight offsets, otherwise the system
// language, which is then written to `lang`. Returns the stored offset (0 for German); pass it
// to TextCatalogue::SetLanguage.
int ChooseLanguage(SettingsStore& store, int systemLangId);

}  // namespace vp
