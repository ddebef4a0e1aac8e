// The UI texts the notes code shows, by catalogue id. The program passes the text catalogue
// through an adapter; tests pass fixed English texts.
#pragma once

#include <string>
#include <string_view>

namespace vp {

class NoteTexts {
  public:
    virtual ~NoteTexts() = default;
    // The text of id in the current language; germanDefault is the inline German form.
    virtual std::wstring Text(int id, std::wstring_view germanDefault = {}) const = 0;
    // German mode: some questions are worded differently in German, not only translated.
    virtual bool germanMode() const { return false; }
};

namespace text_id {
inline constexpr int kNoteBaseName = 100;  // "Vellumpad" ("Zwischennotiz")
inline constexpr int kEmpty = 120;         // "(Empty)"
inline constexpr int kUntitled = 130;      // "(Untitled)"
inline constexpr int kMainNote = 238;      // "Main Note"
inline constexpr int kNewCategory = 367;   // "New Category"
inline constexpr int kSavedNote = 611;     // "Saved Note"
inline constexpr int kReadNoteError = 620;
inline constexpr int kSaveNoteError = 625;
inline constexpr int kLargeFile = 677;
inline constexpr int kUnixFormat = 832;
inline constexpr int kMacFormat = 833;
inline constexpr int kCreateCategoryFirst = 834;
inline constexpr int kCategoryNotEmpty = 902;
inline constexpr int kNotText = 918;
inline constexpr int kDoubtfulDecryption = 929;
}  // namespace text_id

}  // namespace vp
