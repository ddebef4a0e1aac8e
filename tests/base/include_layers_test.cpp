// The layers of src/ as the includes draw them. base/ stands alone; a subsystem's portable
// code sees neither Win32 (ui/, platform/, app/) nor any window; a subsystem's windows (its
// ui/ folder) may use the portable code of every subsystem but the windows only of its own;
// the window kit knows no subsystem; only app/ wires windows of several subsystems together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Folders of src/ that are layers of their own rather than subsystems.
const std::set<std::string> kLayers = {"base", "ui", "platform", "app"};

struct Place {
    std::string top;  // the first folder below src/
    bool ui = false;  // inside <subsystem>/ui/
};

Place PlaceOf(const std::string& path) {
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return {};
    Place place{path.substr(0, slash)};
    place.ui = !kLayers.count(place.top) && path.compare(slash + 1, 3, "ui/") == 0;
    return place;
}

// Why `from` (a path below src/) may not include `included`; empty when it may.
std::string ForbiddenEdge(const std::string& from, const std::string& included) {
    const Place source = PlaceOf(from);
    const Place target = PlaceOf(included);
    if (target.top.empty() || source.top.empty()) return {};  // a system or local header
    if (source.top == "base") {
        return target.top == "base" ? "" : "base/ includes nothing of ours but base/";
    }
    if (source.top == "app") return {};
    if (source.top == "ui") {
        return target.top == "ui" || target.top == "base" || target.top == "platform"
                   ? ""
                   : "the window kit knows no subsystem";
    }
    if (source.top == "platform") {
        return target.ui || target.top == "ui" || target.top == "app"
                   ? "platform/ implements the portable interfaces without windows"
                   : "";
    }
    if (!source.ui) {  // portable code of a subsystem
        return target.ui || target.top == "ui" || target.top == "platform" || target.top == "app"
                   ? "portable code includes no ui/, platform/ or app/"
                   : "";
    }
    if (target.top == "app") return "a window does not reach into app/";
    if (target.ui && target.top != source.top) return "a subsystem uses only its own windows";
    return {};
}

std::vector<std::string> Includes(const std::string& source) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, kInclude)) found.push_back(match[1]);
    }
    return found;
}

TEST(IncludeLayers, TheRulesTellAllowedFromForbiddenEdges) {
    struct Case {
        const char* from;
        const char* included;
        bool allowed;
    };
    const Case cases[] = {
        {"base/guarded.cpp", "base/guarded.h", true},
        {"base/twips.h", "core/settings.h", false},
        {"core/settings.cpp", "base/text_split.h", true},
        {"core/frame_layout.h", "window/strip_rules.h", true},  // portable to portable
        {"core/settings.cpp", "platform/handles.h", false},
        {"notes/note_files.cpp", "ui/dialog.h", false},
        {"notes/note_files.cpp", "notes/ui/encryption_dialog.h", false},
        {"remind/scheduler.cpp", "app/app.h", false},
        {"notes/ui/encryption_dialog.cpp", "notes/ui/dont_ask_again_box.h", true},
        {"notes/ui/encryption_dialog.cpp", "ui/dialog.h", true},
        {"net/ui/net_exchange.cpp", "core/text_catalogue.h", true},
        {"net/ui/net_exchange.cpp", "core/ui/edit_main_note.h", false},
        {"core/ui/main_window.h", "window/ui/window_hooks.h", false},
        {"remind/ui/alert_window.cpp", "app/app.h", false},
        {"ui/window.cpp", "platform/handles.h", true},
        {"ui/window.cpp", "core/settings.h", false},
        {"platform/registry_store.cpp", "core/settings_store.h", true},
        {"platform/registry_store.cpp", "core/ui/main_window.h", false},
        {"app/app.cpp", "notes/ui/note_manager_dialog.h", true},
        {"core/settings.cpp", "settings_keys.h", true},  // beside it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ForbiddenEdge(c.from, c.included).empty(), c.allowed)
            << c.from << " -> " << c.included;
    }
}

TEST(IncludeLayers, NoFileOfTheProgramBreaksThem) {
    const std::filesystem::path src = std::filesystem::path(VP_SOURCE_DIR) / "src";
    size_t scanned = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        ++scanned;
        const std::string from = entry.path().lexically_relative(src).generic_string();
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        for (const std::string& included : Includes(content.str())) {
            const std::string why = ForbiddenEdge(from, included);
            EXPECT_TRUE(why.empty()) << from << " includes " << included << ": " << why;
        }
    }
    EXPECT_GT(scanned, 100u) << "source tree not found at " << src;
}

}  // namespace
