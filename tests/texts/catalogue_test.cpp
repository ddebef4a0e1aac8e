// The catalogue tables themselves: complete, well formed, and in step with the inventory and
// with the ids the program asks for.
#include "texts/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vp::texts {
namespace {

// Languages whose table is finished and guarded by the completeness checks. German and English
// are always complete; a translation is added here when it is done.
const std::set<std::wstring> kCompleteLanguages = {L"Deutsch", L"English",    L"Français",
                                                   L"Polski",  L"Nederlands", L"Español",
                                                   L"Svenska", L"Română"};

// Keeps every integer from 100 to 934 that the catalogue counts as a label or message id. The
// ascending result is the reference set for the completeness, placeholder and inventory checks.
std::vector<int> AllIds() {
    std::vector<int> ids;
    for (int id = 100; id <= 934; ++id) {
        if (IsLabelId(id) || IsMessageId(id)) ids.push_back(id);
    }
    return ids;
}

// Pointers into the storage of Languages(), in its order. A name in kCompleteLanguages with no
// table adds nothing, which the size check in CompleteLanguagesHoldEveryId would catch.
std::vector<const LanguageTable*> CompleteLanguages() {
    std::vector<const LanguageTable*> complete;
    for (const auto& language : Languages()) {
        if (kCompleteLanguages.count(language.name)) complete.push_back(&language);
    }
    return complete;
}

// The text of base id in a language as the program sees it (German messages in their block).
const wchar_t* TextIn(const LanguageTable& language, int id) {
    // A table with offset 0 keeps its messages in the separate GermanMessages block, so message
    // ids are looked up there; all other ids and languages use the table's own entries. The tests
    // read a null result as missing.
    if (language.offset == 0 && IsMessageId(id)) return Find(GermanMessages(), id);
    return Find(language.entries, id);
}

// The search resumes one place after each hit, so overlapping hits count: "&&&" holds "&&" twice.
size_t Count(const std::wstring& text, const std::wstring& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Every language table, and the German message block as its own table, must be strictly ascending
// by id and hold only non-empty texts. German labels may hold only label ids and German messages
// only message ids, matching the split in TextIn; other languages mix both kinds.
TEST(CatalogueTables, SortedUniqueAndInRange) {
    std::vector<std::pair<std::wstring, std::span<const Entry>>> tables;
    for (const auto& language : Languages()) tables.emplace_back(language.name, language.entries);
    tables.emplace_back(L"Deutsch (messages)", GermanMessages());
    for (const auto& [name, table] : tables) {
        for (size_t i = 0; i < table.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "table " << std::string(name.begin(), name.end())
                                            << " id " << table[i].id);
            // Comparing each id with the one before it, strictly, catches disorder and repeats
            // alike: ids 101 then 101 fail.
            EXPECT_TRUE(i == 0 || table[i - 1].id < table[i].id) << "not sorted or repeated";
            bool germanLabels = name == L"Deutsch";
            bool germanMessages = name == L"Deutsch (messages)";
            EXPECT_TRUE(germanMessages ? IsMessageId(table[i].id)
                        : germanLabels ? IsLabelId(table[i].id)
                                       : IsLabelId(table[i].id) || IsMessageId(table[i].id));
            // An ASSERT here ends the test before a std::wstring is built from a null pointer.
            ASSERT_NE(table[i].text, nullptr);
            EXPECT_NE(std::wstring(table[i].text), L"");
        }
    }
}

// At least two languages must be complete. Then every id from AllIds must resolve through TextIn
// in each of them, and a gap is reported with the language's offset.
TEST(CatalogueTables, CompleteLanguagesHoldEveryId) {
    ASSERT_GE(CompleteLanguages().size(), 2u);
    for (const LanguageTable* language : CompleteLanguages()) {
        for (int id : AllIds()) {
            EXPECT_NE(TextIn(*language, id), nullptr)
                << "id " << id << " missing in offset " << language->offset;
        }
    }
}

// Texts the program joins into one question or message: the side note's Save As question
// (867 + 868) must end in a question, and 777 is a whole sentence naming the Open menu.
TEST(CatalogueTables, JoinedQuestionsAreWholeInEveryLanguage) {
    // A language that lacks 868 or 777 is skipped. Otherwise only the last character is checked:
    // '?' for 868, '.' for 867 and 777.
    for (const auto& language : Languages()) {
        const wchar_t* question = TextIn(language, 868);
        const wchar_t* encrypted = TextIn(language, 777);
        if (!question || !encrypted) continue;
        EXPECT_EQ(std::wstring(question).back(), L'?') << "offset " << language.offset;
        EXPECT_EQ(std::wstring(TextIn(language, 867)).back(), L'.') << language.offset;
        EXPECT_EQ(std::wstring(encrypted).back(), L'.') << "offset " << language.offset;
    }
}

// Placeholders, filter and list separators must survive translation: a lost "%s" drops the
// note name from a question, a lost "|" shifts every unit of the converter.
TEST(CatalogueTables, TranslationsKeepPlaceholdersAndSeparators) {
    // English is taken by position and must have offset 400, so a reordering of Languages() fails
    // here instead of comparing against another language.
    const LanguageTable& english = Languages()[1];
    ASSERT_EQ(english.offset, 400);
    for (const auto& language : Languages()) {
        for (int id : AllIds()) {
            const wchar_t* text = TextIn(language, id);
            const wchar_t* reference = Find(english.entries, id);
            if (!text || !reference) continue;
            // Each marker is counted on its own in the text and in its English reference, and the
            // counts must match exactly. "\\n" is the two characters backslash and n, not a line
            // break.
            for (const wchar_t* marker : {L"%s", L"%d", L"|", L"\\n"}) {
                EXPECT_EQ(Count(text, marker), Count(reference, marker))
                    << "id " << id << " offset " << language.offset << " marker "
                    << std::string(marker, marker + std::wcslen(marker));
            }
        }
    }
}

// Texts are joined with numbers and names ("File has " + n + " characters"), so a translation
// keeps the blanks at either end; and it keeps the English access keys ("&&" is a literal
// ampersand), at most one per label. German is the original and differs on purpose.
size_t AccessKeys(std::wstring text) {
    // Each literal "&&" is removed before counting, so "Drag && Drop" has no key. "&&&" loses its
    // first pair and leaves one key.
    for (size_t at; (at = text.find(L"&&")) != std::wstring::npos;) text.erase(at, 2);
    return Count(text, L"&");
}

// Counts leading and trailing U+0020 only. For " characters " (size 12) the first non-blank is at
// 1 and the last at 10, giving {1, 12-1-10} = {1,1}. Empty or all-blank text gives {size, size}.
std::pair<size_t, size_t> EdgeBlanks(const std::wstring& text) {
    size_t first = text.find_first_not_of(L' '), last = text.find_last_not_of(L' ');
    if (first == std::wstring::npos) return {text.size(), text.size()};
    return {first, text.size() - 1 - last};
}

// German (offset 0) and English itself are skipped. Each other entry with an English counterpart
// must match its access key count and edge blanks, and a label may have at most one key. The
// checks at the end pin the helpers on known inputs.
TEST(CatalogueTables, TranslationsKeepAccessKeysAndEdgeBlanks) {
    const LanguageTable& english = Languages()[1];
    for (const auto& language : Languages()) {
        if (language.offset == 0 || language.offset == english.offset) continue;
        for (const auto& entry : language.entries) {
            const wchar_t* reference = Find(english.entries, entry.id);
            if (!reference) continue;
            SCOPED_TRACE(testing::Message() << "id " << entry.id << " offset " << language.offset);
            EXPECT_EQ(AccessKeys(entry.text), AccessKeys(reference));
            EXPECT_EQ(EdgeBlanks(entry.text), EdgeBlanks(reference));
            if (IsLabelId(entry.id)) {
                EXPECT_LE(AccessKeys(entry.text), 1u);
            }
        }
    }
    EXPECT_EQ(AccessKeys(L"Allow Drag && Drop"), 0u);
    EXPECT_EQ(AccessKeys(L"Save &As..."), 1u);
    EXPECT_EQ(EdgeBlanks(L" characters "), std::make_pair(size_t{1}, size_t{1}));
}

// ---- the inventory the tables are generated from --------------------------------------------

std::wstring Utf8ToWide(const std::string& text) {
    // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four. The lead is masked by 0x3F >> extra, and each following byte adds its low
    // six bits. For "ä" (C3 A4): 0xC3 & 0x1F = 3, then (3<<6)|0x24 = 0xE4.
    std::wstring wide;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        // A sequence cut short at the end of the text is built from the bytes that are there.
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        // With a two-byte wchar_t, code points above U+FFFF become a surrogate pair. U+1F600 minus
        // 0x10000 is 0xF600, giving 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
        if constexpr (sizeof(wchar_t) == 2) {
            if (code >= 0x10000) {
                code -= 0x10000;
                wide += static_cast<wchar_t>(0xD800 + (code >> 10));
                wide += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
                continue;
            }
        }
        wide += static_cast<wchar_t>(code);
    }
    return wide;
}

// Adjacent tabs give an empty cell between them, but getline drops an empty cell after a final
// tab.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    for (std::string cell; std::getline(stream, cell, '\t');) cells.push_back(cell);
    return cells;
}

// Reads the inventory from the source tree in binary, so UTF-8 bytes stay as they are and a CRLF's
// '\r' is stripped by hand. Each row is id, English, German. The tables must hold exactly those
// texts, with an absent text compared as empty, and the ids seen must equal AllIds.
TEST(CatalogueTables, MatchTheInventory) {
    std::ifstream file(std::filesystem::path(VP_SOURCE_DIR) / "src" / "texts" / "inventory.tsv",
                       std::ios::binary);
    ASSERT_TRUE(file) << "inventory.tsv not found";
    std::string line;
    std::getline(file, line);  // header
    std::set<int> seen;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto cells = SplitTabs(line);
        ASSERT_GE(cells.size(), 3u) << line;
        // std::stoi throws on a first cell that is not a number, and gtest reports that as a
        // failure of this test.
        int id = std::stoi(cells[0]);
        seen.insert(id);
        const wchar_t* english = Find(EnglishTexts(), id);
        // Message ids are looked up in the German message block and all others in the German
        // labels, the same split TextIn uses.
        const wchar_t* german =
            IsMessageId(id) ? Find(GermanMessages(), id) : Find(GermanTexts(), id);
        EXPECT_EQ(english ? std::wstring(english) : L"", Utf8ToWide(cells[1])) << "English " << id;
        EXPECT_EQ(german ? std::wstring(german) : L"", Utf8ToWide(cells[2])) << "German " << id;
    }
    std::vector<int> all = AllIds();
    EXPECT_EQ(seen, std::set<int>(all.begin(), all.end()));
}

// ---- the ids the program asks for ----------------------------------------------------------

struct IdUse {
    // The number found, as written in the source.
    int id;
    // The relative file path and the 1-based line, as "path:line".
    std::string where;
    bool call;  // a GetText call with a number, where the name from texts/text_ids.h belongs
};

// Used to reject hits inside longer names such as MyGetText or GetTextLength.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Ids passed as a literal to GetText / GetTextFormatted, and "#<id>" placeholders in string
// literals (dialog and menu templates, captions set in code).
std::vector<IdUse> FindTextIds(const std::string& source, const std::string& where) {
    std::vector<IdUse> uses;
    // Counts the newlines before the offset, so an offset on the source's second line gives
    // "where:2".
    auto lineOf = [&](size_t at) {
        return where + ":" +
               std::to_string(1 + std::count(source.begin(), source.begin() + at, '\n'));
    };
    // A call counts only when the name stands alone, is followed by optional blanks and '(', and
    // has a run of digits for its first argument that no identifier character continues. So
    // GetText(kConstant) is not taken.
    for (const char* call : {"GetText", "GetTextFormatted"}) {
        size_t length = std::strlen(call);
        for (size_t at = source.find(call); at != std::string::npos;
             at = source.find(call, at + 1)) {
            if (at > 0 && IsIdentChar(source[at - 1])) continue;
            size_t p = at + length;
            // "GetText" also matches the start of "GetTextFormatted". The 'F' after it rejects
            // that hit, and the second pass over "GetTextFormatted" finds it instead.
            if (p < source.size() && IsIdentChar(source[p])) continue;
            while (p < source.size() && std::isspace(static_cast<unsigned char>(source[p]))) ++p;
            if (p >= source.size() || source[p] != '(') continue;
            ++p;
            while (p < source.size() && std::isspace(static_cast<unsigned char>(source[p]))) ++p;
            size_t digits = p;
            while (p < source.size() && std::isdigit(static_cast<unsigned char>(source[p]))) ++p;
            if (p == digits || (p < source.size() && IsIdentChar(source[p]))) continue;
            uses.push_back({std::stoi(source.substr(digits, p - digits)), lineOf(at), true});
        }
    }
    // A placeholder is a quote, '#', one to four digits and a closing quote. "#FFFFFF" has no
    // digit after '#', "#12345" has five, and "x#172" has no quote before '#', so none of them is
    // taken.
    for (size_t at = source.find("\"#"); at != std::string::npos; at = source.find("\"#", at + 1)) {
        size_t p = at + 2, digits = p;
        while (p < source.size() && std::isdigit(static_cast<unsigned char>(source[p]))) ++p;
        if (p > digits && p - digits <= 4 && p < source.size() && source[p] == '"') {
            uses.push_back({std::stoi(source.substr(digits, p - digits)), lineOf(at), false});
        }
    }
    return uses;
}

// Only the two literal calls and the two standalone placeholders may come back: calls first, then
// placeholders, each in the order found. The "where" of the second hit must name the sample's
// second line.
TEST(TextIdScan, FindsLiteralCallsAndPlaceholders) {
    const std::string source =
        "auto a = texts.GetText(861, L\"Ungültig\");\n"
        "auto b = texts_.GetTextFormatted( 268, name);\n"
        "auto c = GetText(kConstant);   // not a literal\n"
        "auto d = MyGetText(100); GetTextLength(5);\n"
        "CAPTION \"#171\"\n"
        "  PUSHBUTTON \"#151\", IDCANCEL, 1, 2, 3, 4\n"
        "  LTEXT \"#FFFFFF\" \"#12345\" \"x#172\"\n";
    std::vector<int> ids;
    std::vector<bool> calls;
    for (const auto& use : FindTextIds(source, "x")) {
        ids.push_back(use.id);
        calls.push_back(use.call);
    }
    EXPECT_EQ(ids, (std::vector<int>{861, 268, 171, 151}));
    EXPECT_EQ(calls, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(FindTextIds(source, "f.cpp")[1].where, "f.cpp:2");
}

// Scans .cpp, .h and .rc files under those of the listed folders that exist, and requires more
// than five files so that a wrong root fails instead of passing on nothing. Every call with a
// literal number fails. Every id found must be a catalogue id and present in each complete
// language.
TEST(TextIdScan, TextsAreAskedForByNameAndEveryPlaceholderExistsInEveryLanguage) {
    std::filesystem::path root = std::filesystem::path(VP_SOURCE_DIR);
    std::vector<IdUse> uses;
    size_t filesScanned = 0;
    for (const char* folder : {"src", "resources", "importer", "quicktext", "tests"}) {
        if (!std::filesystem::is_directory(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            auto extension = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (extension != ".cpp" && extension != ".h" && extension != ".rc")) {
                continue;
            }
            // The tables themselves are not callers, nor are the tests of the catalogue, which
            // ask for raw ids on purpose.
            if (entry.path().parent_path().filename() == "texts" ||
                entry.path().filename() == "text_catalogue_test.cpp") {
                continue;
            }
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream content;
            content << file.rdbuf();
            // Paths are made relative to the source root, so failure traces read as
            // "src/...:line".
            auto found = FindTextIds(content.str(), entry.path().lexically_relative(root).string());
            // Tests use made-up placeholders on purpose; only their calls must use names.
            if (std::string(folder) == "tests") {
                std::erase_if(found, [](const IdUse& use) { return !use.call; });
            }
            uses.insert(uses.end(), found.begin(), found.end());
            ++filesScanned;
        }
    }
    ASSERT_GT(filesScanned, 5u) << "source tree not found at " << root;
    for (const auto& use : uses) {
        SCOPED_TRACE(use.where);
        EXPECT_FALSE(use.call) << "text id " << use.id
                               << " asked for by number: use its name from texts/text_ids.h";
        EXPECT_TRUE(IsLabelId(use.id) || IsMessageId(use.id)) << use.id << " is no catalogue id";
        for (const LanguageTable* language : CompleteLanguages()) {
            EXPECT_NE(TextIn(*language, use.id), nullptr)
                << "id " << use.id << " missing in offset " << language->offset;
        }
    }
}

}  // namespace
}  // namespace vp::texts
