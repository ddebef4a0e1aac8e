// Setting names are spelled once, in core/settings_keys.h: outside the settings layer and the
// stores, the code reads and writes values only through those names.
#include "core/settings_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vp {
namespace {

const std::filesystem::path kRoot = VP_SOURCE_DIR;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// The value names settings_keys.h defines.
std::set<std::string> KnownNames() {
    const std::string header = ReadFile(kRoot / "src" / "core" / "settings_keys.h");
    std::set<std::string> names;
    static const std::regex kDefinition(R"re(\[\] = L"([^"]+)")re");
    for (std::sregex_iterator it(header.begin(), header.end(), kDefinition), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

// The lines of source that spell out a setting name: a literal handed to a reader or writer of
// the main key, or a literal that is one of the known names (the short ones, such as "top" or
// "f", are too common a word to look for alone).
std::vector<std::string> SpelledNames(const std::string& source,
                                      const std::set<std::string>& names) {
    static const std::regex kCall(
        R"(\b(Get|Set|Remove|WriteText|WriteSwitch|WriteNumber|WriteDecimal|ReadDecimal)\(\s*L"|kMainKey,\s*L")");
    std::string alternatives;
    for (const auto& name : names) {
        if (name.size() < 5) continue;
        alternatives += (alternatives.empty() ? "" : "|") + name;
    }
    const std::regex known("L\"(" + alternatives + ")\"");
    std::vector<std::string> found;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, kCall) || std::regex_search(line, known)) found.push_back(line);
    }
    return found;
}

TEST(SettingNames, TheScanFindsSpelledOutNames) {
    const std::set<std::string> names = {"StdNotiz", "top", "FldrSavNotZw"};
    const std::string source =
        "store.Get(L\"anything\");\n"            // any literal read
        "settings.WriteSwitch(L\"x\", true);\n"  // any literal write
        "auto n = L\"StdNotiz\";\n"              // a known name anywhere
        "store.ReadValue(RegRoot::CurrentUser, kMainKey, L\"y\");\n"
        "store.Get(setting::kStartNote);\n"  // through the header: fine
        "SetWindowText(hwnd, L\"top\");\n"   // a short name is a common word
        "auto s = L\"StdNotizen\";\n";       // another word
    EXPECT_EQ(SpelledNames(source, names).size(), 4u);
}

TEST(SettingNames, OnlyTheSettingsLayerAndTheStoresSpellThemOut) {
    const std::set<std::string> names = KnownNames();
    ASSERT_GT(names.size(), 50u) << "settings_keys.h not found under " << kRoot;
    // The settings layer itself, and the stores, whose own keys hold other names.
    const std::set<std::string> allowed = {
        "src/core/settings.cpp",         "src/core/settings.h",
        "src/core/settings_keys.h",      "src/core/settings_store.h",
        "src/core/memory_store.cpp",     "src/platform/registry_store.cpp",
        "src/remind/reminder_store.cpp", "src/remind/reminder_migration.cpp"};
    size_t scanned = 0;
    for (const char* folder : {"src", "importer", "quicktext", "volume"}) {
        if (!std::filesystem::is_directory(kRoot / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot / folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            const std::string where = entry.path().lexically_relative(kRoot).generic_string();
            if (allowed.count(where) || where.starts_with("src/texts/")) continue;
            ++scanned;
            for (const auto& line : SpelledNames(ReadFile(entry.path()), names)) {
                ADD_FAILURE() << where << ": use the name from core/settings_keys.h: " << line;
            }
        }
    }
    EXPECT_GT(scanned, 100u);
}

}  // namespace
}  // namespace vp
