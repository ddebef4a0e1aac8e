/*
 * Tests the options model without a dialog. CheckOptions is covered for its fixed failure order
 * and its flags. The tests also cover the mappings behind the volume-key, language and start-note
 * lists, and the round trip from LoadOptions through WriteOptions and WriteWakeHotkey into a
 * MemoryStore and back. The check cases each start from Valid() and change one or two fields, so
 * each case isolates one rule. A predicate decides which folders exist. The round-trip tests build
 * Settings over an in-memory store after RunFirstStart, and the file ends with the strip preview's
 * geometry and the styles manifest.
 */
#include "options/options_model.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"

namespace vp {
namespace {

// Short names for the two roots that the store's values are kept under.
constexpr auto HKCU = RegRoot::CurrentUser;
constexpr auto HKLM = RegRoot::LocalMachine;
// The program folder; a data folder equal to it is written back as "{app}".
const std::wstring kProgramFolder = L"C:\\Program Files\\Vellumpad";

// Settings only needs the program folder here; the rest of the environment keeps its defaults.
SettingsEnvironment Environment() {
    SettingsEnvironment environment;
    environment.program.folder = kProgramFolder;
    return environment;
}

// A valid set of values: every check passes.
OptionsValues Valid() {
    // Strip on at 250 by 50, autosave every 3 minutes, two distinct volume keys with the other two
    // off, and a data folder that AnyFolder accepts.
    OptionsValues v;
    v.wakeStrip = true;
    v.stripLength = L"250";
    v.stripThickness = L"50";
    v.autosaveOn = true;
    v.autosaveMinutes = L"3";
    v.volumeKeys = {117, 0, 118, 0};
    v.dataFolder = L"C:\\Notes";
    return v;
}

// Folder predicate for CheckOptions: only the notes folder and the program folder pass.
bool AnyFolder(const std::wstring& path) { return path == L"C:\\Notes" || path == kProgramFolder; }

TEST(OptionsCheck, EachFailureStopsWithItsText) {
    struct Case {
        const char* what;
        std::function<void(OptionsValues&)> change;
        // The expected failure text id, or 0 when the check passes.
        int text;
    };
    const Case cases[] = {
        {"valid", [](OptionsValues&) {}, 0},
        {"two equal keys",
         [](OptionsValues& v) {
             // Valid() itself has two zeros among its keys and passes, so only equal codes that
             // are not off count as duplicates.
             v.volumeKeys = {117, 0, 117, 0};
         },
         758},
        {"equal keys among others",
         [](OptionsValues& v) {
             // Equal codes that are not next to each other (48 in the second and fourth places)
             // fail as well.
             v.volumeKeys = {112, 48, 111, 48};
         },
         758},
        {"autosave 0", [](OptionsValues& v) { v.autosaveMinutes = L"0"; }, 845},
        {"autosave 31", [](OptionsValues& v) { v.autosaveMinutes = L"31"; }, 845},
        {"autosave text", [](OptionsValues& v) { v.autosaveMinutes = L"3x"; }, 845},
        {"autosave 30", [](OptionsValues& v) { v.autosaveMinutes = L"30"; }, 0},
        {"autosave 1", [](OptionsValues& v) { v.autosaveMinutes = L"1"; }, 0},
        {"autosave off, box garbage",
         [](OptionsValues& v) {
             // With autosave off, its minutes box is not checked at all. When it is on, only 1 to
             // 30 passes, and 0, 31 and "3x" give 845.
             v.autosaveOn = false;
             v.autosaveMinutes = L"x";
         },
         0},
        {"length 5", [](OptionsValues& v) { v.stripLength = L"5"; }, 699},
        {"length 4501", [](OptionsValues& v) { v.stripLength = L"4501"; }, 699},
        {"length empty", [](OptionsValues& v) { v.stripLength = L""; }, 699},
        {"length 6", [](OptionsValues& v) { v.stripLength = L"6"; }, 0},
        {"length 4500", [](OptionsValues& v) { v.stripLength = L"4500"; }, 0},
        {"thickness 5", [](OptionsValues& v) { v.stripThickness = L"5"; }, 700},
        {"thickness 4501", [](OptionsValues& v) { v.stripThickness = L"4501"; }, 700},
        {"delay 10001",
         [](OptionsValues& v) {
             // The wake delay is only checked when it is switched on: 10000 passes and 10001 gives
             // 818.
             v.wakeDelayOn = true;
             v.wakeDelay = L"10001";
         },
         818},
        {"delay 10000",
         [](OptionsValues& v) {
             v.wakeDelayOn = true;
             v.wakeDelay = L"10000";
         },
         0},
        {"strip off: its sizes unchecked",
         [](OptionsValues& v) {
             // With the strip off, its sizes go unchecked. A hotkey with both a key and modifiers
             // still counts as a wake option, so this set passes.
             v.wakeStrip = false;
             v.stripLength = L"1";
             v.wakeHotkey = true;
             v.hotkeyKey = 'Q';
             v.hotkeyModifiers = 3;
         },
         0},
        {"hotkey modifiers without key",
         [](OptionsValues& v) {
             // Modifiers with no key give 865.
             v.wakeHotkey = true;
             v.hotkeyModifiers = 2;
         },
         865},
        {"no wake option", [](OptionsValues& v) { v.wakeStrip = false; }, 866},
        {"empty hotkey counts as unchecked",
         [](OptionsValues& v) {
             // A checked hotkey with no key and no modifiers is not a wake option, so with the
             // strip off none is left and 866 applies.
             v.wakeStrip = false;
             v.wakeHotkey = true;
         },
         866},
        {"missing folder", [](OptionsValues& v) { v.dataFolder = L"C:\\Nowhere"; }, 861},
        // The order: the first failure in the fixed sequence wins.
        {"keys before autosave",
         [](OptionsValues& v) {
             // Each case from here sets two failures, and the earlier text wins. This gives the
             // order keys, autosave, length, thickness, hotkey, with the wake option before the
             // folder.
             v.volumeKeys = {112, 112, 0, 0};
             v.autosaveMinutes = L"99";
         },
         758},
        {"autosave before strip",
         [](OptionsValues& v) {
             v.autosaveMinutes = L"99";
             v.stripLength = L"1";
         },
         845},
        {"length before thickness",
         [](OptionsValues& v) {
             v.stripLength = L"1";
             v.stripThickness = L"1";
         },
         699},
        {"strip before hotkey",
         [](OptionsValues& v) {
             v.stripThickness = L"1";
             v.wakeHotkey = true;
             v.hotkeyModifiers = 1;
         },
         700},
        {"wake option before folder",
         [](OptionsValues& v) {
             v.wakeStrip = false;
             v.dataFolder = L"X:\\";
         },
         866},
    };
    // Each case starts from a fresh copy, so no change carries over. false says the keys were not
    // all off when the dialog opened.
    for (const Case& c : cases) {
        OptionsValues v = Valid();
        c.change(v);
        EXPECT_EQ(CheckOptions(v, false, AnyFolder).failureText, c.text) << c.what;
    }
    // A passing check asks for no system-modal message, while a strip-size failure does.
    OkCheck check = CheckOptions(Valid(), false, AnyFolder);
    EXPECT_FALSE(check.failureSystemModal);
    OptionsValues bad = Valid();
    bad.stripLength = L"5";
    EXPECT_TRUE(CheckOptions(bad, false, AnyFolder).failureSystemModal);
}

TEST(OptionsCheck, AllVolumeKeysOffWarnsOnceAndGoesOn) {
    OptionsValues v = Valid();
    v.volumeKeys = {0, 0, 0, 0};
    OkCheck check = CheckOptions(v, false, AnyFolder);
    // All keys off is only a warning; failureText stays 0.
    EXPECT_TRUE(check.allVolumeKeysOffWarning);
    EXPECT_EQ(check.failureText, 0);
    // Already all off when the dialog opened: nothing to say.
    EXPECT_FALSE(CheckOptions(v, true, AnyFolder).allVolumeKeysOffWarning);
    // The warning does not hide a later failure.
    v.autosaveMinutes = L"0";
    // With autosave 0 added, the warning is still raised and the autosave failure is still
    // reported.
    check = CheckOptions(v, false, AnyFolder);
    EXPECT_TRUE(check.allVolumeKeysOffWarning);
    EXPECT_EQ(check.failureText, 845);
    // An empty hotkey box next to the strip is dropped quietly.
    v = Valid();
    // The hotkey box is checked but empty. The strip is still a wake option, so instead of the 866
    // failure the check asks to uncheck the box.
    v.wakeHotkey = true;
    check = CheckOptions(v, false, AnyFolder);
    EXPECT_TRUE(check.uncheckHotkey);
    EXPECT_EQ(check.failureText, 0);
}

TEST(OptionsLists, VolumeKeysMapBothWays) {
    // From index to code: 0 is off, 1 to 12 give 112 to 123, 13 to 22 give 48 to 57, and 23 to 26
    // give 107, 109, 106 and 111.
    const std::pair<int, int> table[] = {{0, 0},    {1, 112},  {12, 123}, {13, 48}, {22, 57},
                                         {23, 107}, {24, 109}, {25, 106}, {26, 111}};
    for (auto [index, code] : table) {
        EXPECT_EQ(VolumeKeyCode(index), code);
        EXPECT_EQ(VolumeKeyIndex(code), index);
    }
    // A code not in the list maps back to index 0, and an index past the list gives code 0.
    EXPECT_EQ(VolumeKeyIndex(65), 0);  // a stored code not in the list
    EXPECT_EQ(VolumeKeyCode(27), 0);
    // Index 0 shows the caller's off text. Other captions come from the list, for example 7 gives
    // "F7" and 13 gives "0".
    EXPECT_EQ(VolumeKeyCaption(0, L"Off"), L"Off");
    EXPECT_EQ(VolumeKeyCaption(7, L"Off"), L"F7");
    EXPECT_EQ(VolumeKeyCaption(13, L"Off"), L"0");
    EXPECT_EQ(VolumeKeyCaption(26, L"Off"), L"/");
}

TEST(OptionsLists, LanguageListOrderAndOffsets) {
    // The offsets in list order. The list is not sorted by offset: index 3 is 5900 and index 4 is
    // 3900.
    const int offsets[] = {0, 400, 1900, 5900, 3900, 9900, 7900, 11900};
    for (int i = 0; i < kLanguageChoiceCount; ++i) {
        EXPECT_EQ(LanguageOffsetFor(i), offsets[i]);
        // With false, each offset maps back to its own index.
        EXPECT_EQ(LanguageIndex(offsets[i], false), i);
    }
    EXPECT_EQ(std::wstring(LanguageChoices()[3].name), L"Nederlands");
    EXPECT_EQ(LanguageIndex(400, true), 0);  // German mode runs with the English offset
}

TEST(OptionsLists, StartNoteItemsAndValues) {
    MemoryStore store;
    store.CreateKey(kMainKey, HKCU);
    // Notes are stored as zzNot plus a number. A caption is the text after the tab with its last
    // character dropped, so "\tShopping_" becomes "Shopping" and "Letters@" becomes "Letters".
    store.Set(L"zzNot1", L"\tShopping_");
    store.Set(L"zzNot3", L"C:\\a.txt\tLetters@");
    store.Set(L"zzNot20", L"\tNever listed_");  // after 5 and 6 both missing
    // The three fixed items come first, then a separator, then one item per listed note, captioned
    // with its number.
    const auto items = StartNoteItems(store, {L"Main", L"Last", L"File"});
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[3].caption, std::wstring(62, L'-'));
    EXPECT_EQ(items[4].caption, L"1 Shopping");
    EXPECT_EQ(items[5].caption, L"3 Letters");

    // Results as tested: "0" gives item 0, while "" and "3" give 1. "52" gives 1, "6" with a path
    // gives 2, and "73" gives note 3's item at 5. "72", whose note is not listed, and "9" both
    // give 0.
    const std::pair<const wchar_t*, int> loads[] = {{L"", 1},   {L"3", 1},      {L"0", 0},
                                                    {L"52", 1}, {L"6C:\\x", 2}, {L"73", 5},
                                                    {L"72", 0}, {L"9", 0}};
    for (auto [stored, index] : loads) EXPECT_EQ(StartNoteIndex(stored, items), index) << stored;

    // Writing back: item 0 gives "0", item 1 gives "52", and the file item gives "6" followed by a
    // fixed text. A note item gives "7" and its number, and the separator gives nothing.
    EXPECT_EQ(StartNoteValue(items[0], 2), L"0");
    EXPECT_EQ(StartNoteValue(items[1], 2), L"52");
    EXPECT_EQ(StartNoteValue(items[2], 2), L"6(Unbekannt)");
    EXPECT_EQ(StartNoteValue(items[3], 2), std::nullopt);
    EXPECT_EQ(StartNoteValue(items[5], 2), L"73");
}

class OptionsRoundTrip : public ::testing::Test {
  protected:
    // Each test gets a fresh store. The first start runs before any test body, and the running
    // options report the program and notes folders.
    MemoryStore store;
    Settings settings{store, Environment()};
    RunningOptions running;
    void SetUp() override {
        running.programFolder = kProgramFolder;
        running.notesFolder = L"C:\\Notes";
        settings.RunFirstStart(400);
    }
    WriteContext Context(const std::vector<StartNoteItem>& items) {
        WriteContext context;
        context.startNotes = items;
        context.programFolder = kProgramFolder;
        // The strip position written out comes from this context; 4000 is what f3left should then
        // hold.
        context.stripPositionStored = 4000;
        return context;
    }
};

TEST_F(OptionsRoundTrip, WhatOkWritesIsWhatTheDialogShowsNextTime) {
    const auto items = StartNoteItems(store, {L"Main", L"Last", L"File"});
    // Right after the first start, the loaded values show autostart and shell verbs as on.
    OptionsValues v = LoadOptions(settings, running, items);
    EXPECT_TRUE(v.autostart);   // the first start writes the Run value
    EXPECT_TRUE(v.shellVerbs);  // and the shell verbs

    // Moves most fields away from the first-start values, writes them, and checks that loading
    // gives them back.
    v.autostart = false;
    v.shellVerbs = false;
    v.keepClipboard = !v.keepClipboard;
    v.escapeSleeps = false;
    v.languageIndex = 3;  // Nederlands
    v.caretSize = 2;
    v.colours = {0x010203, 0x040506, 0x070809, 0x0A0B0C};
    v.transparencyOn = true;
    v.transparency = 120;
    v.animationOn = true;
    v.animationKind = 2;
    v.clock = !v.clock;
    v.stripEdge = 2;
    v.stripLength = L"300";
    v.stripThickness = L"40";
    v.wakeDelayOn = true;
    v.wakeDelay = L"750";
    v.wakeHotkey = true;
    v.hotkeyKey = 'W';
    v.hotkeyModifiers = 6;
    v.autoSleep = true;
    v.volumeKeys = {VolumeKeyCode(3), 0, VolumeKeyCode(15), VolumeKeyCode(26)};
    v.autosaveMinutes = L"12";
    // The program folder with a trailing backslash is stored as "{app}" and loads back without the
    // backslash.
    v.dataFolder = kProgramFolder + L"\\";
    v.startNoteIndex = 0;
    ASSERT_EQ(CheckOptions(v, false, [](const std::wstring&) { return true; }).failureText, 0);
    WriteOptions(v, settings, Context(items));
    WriteWakeHotkey(v, settings);

    // Language index 3 is written as its offset 5900. farbe1 holds the second colour, so the
    // colour names count from 0.
    EXPECT_EQ(store.Get(L"lang"), L"5900");
    EXPECT_EQ(store.Get(L"FldrSavNotZw"), L"{app}");
    EXPECT_EQ(store.Get(L"f3left"), L"4000");
    EXPECT_EQ(store.Get(L"AufwArt"), L"2");
    EXPECT_EQ(store.Get(L"Anim"), L"2");
    EXPECT_EQ(store.Get(L"SmoothSleep"), L"3");
    EXPECT_EQ(store.Get(L"farbe1"), std::to_wstring(0x040506));
    // Autostart off removes the user Run value, and shell verbs off removes the verbs.
    EXPECT_FALSE(store.HasValue(HKCU, Settings::kRunKey, Settings::kRunValue));
    EXPECT_FALSE(ShellVerbsInstalled(settings));

    running.languageOffset = 5900;
    // Only three running colours are given, yet all four written colours load back, so the loaded
    // colours do not come from these.
    running.colours = {0x010203, 0x040506, 0x070809};
    OptionsValues again = LoadOptions(settings, running, items);
    EXPECT_EQ(again.dataFolder, kProgramFolder);
    again.dataFolder += L"\\";
    EXPECT_EQ(again.autostart, v.autostart);
    EXPECT_EQ(again.shellVerbs, v.shellVerbs);
    EXPECT_EQ(again.keepClipboard, v.keepClipboard);
    EXPECT_EQ(again.escapeSleeps, v.escapeSleeps);
    EXPECT_EQ(again.languageIndex, v.languageIndex);
    EXPECT_EQ(again.caretSize, v.caretSize);
    EXPECT_EQ(again.colours, v.colours);
    EXPECT_EQ(again.transparency, v.transparency);
    EXPECT_EQ(again.animationKind, v.animationKind);
    EXPECT_EQ(again.clock, v.clock);
    EXPECT_EQ(again.stripEdge, v.stripEdge);
    // The strip position loads as the 4000 from the write context.
    EXPECT_EQ(again.stripPosition, L"4000");
    EXPECT_EQ(again.stripLength, v.stripLength);
    EXPECT_EQ(again.stripThickness, v.stripThickness);
    EXPECT_EQ(again.wakeDelay, v.wakeDelay);
    EXPECT_EQ(again.hotkeyKey, v.hotkeyKey);
    EXPECT_EQ(again.hotkeyModifiers, v.hotkeyModifiers);
    EXPECT_EQ(again.autoSleep, v.autoSleep);
    EXPECT_EQ(again.volumeKeys, v.volumeKeys);
    EXPECT_EQ(again.autosaveMinutes, v.autosaveMinutes);
    EXPECT_EQ(again.startNoteIndex, 0);

    // And back on: the Run value and the verbs return.
    again.autostart = again.shellVerbs = true;
    // Writing with both switches back on restores the Run value and the verbs.
    WriteOptions(again, settings, Context(items));
    EXPECT_TRUE(LoadOptions(settings, running, items).autostart);
    EXPECT_TRUE(ShellVerbsInstalled(settings));
}

TEST_F(OptionsRoundTrip, OffSwitchesWriteZeroAndKeepTheBoxDefaults) {
    const auto items = StartNoteItems(store, {L"Main", L"Last", L"File"});
    OptionsValues v = LoadOptions(settings, running, items);
    // Every optional switch goes off while its box keeps the loaded value.
    v.transparencyOn = v.animationOn = v.autosaveOn = v.wakeDelayOn = false;
    v.wakeHotkey = false;
    v.hotkeyKey = 'Q';
    WriteOptions(v, settings, Context(items));
    WriteWakeHotkey(v, settings);
    // Each of these values is stored as "0" while its switch is off.
    for (const wchar_t* name :
         {L"transp", L"Anim", L"freqAutosave", L"wachZoegerZ", L"AufwHK", L"AufwHKm", L"AufwArt"}) {
        EXPECT_EQ(store.Get(name), L"0") << name;
    }
    // Loading back, the boxes show the initial defaults (kTransparencyInitial, 3 minutes, a delay
    // of 150) instead of 0.
    const OptionsValues again = LoadOptions(settings, running, items);
    EXPECT_FALSE(again.transparencyOn);
    EXPECT_EQ(again.transparency, kTransparencyInitial);
    EXPECT_EQ(again.autosaveMinutes, L"3");
    EXPECT_EQ(again.wakeDelay, L"150");
    // Garbage in the store never reaches a control.
    store.Set(L"transp", L"9999");
    // Results as tested: transparency 9999 loads as off, caret size 7 as 0, "abc" as strip
    // position 3000, and an unlisted key code as off.
    store.Set(L"CaretSize", L"7");
    store.Set(L"f3left", L"abc");
    store.Set(L"KeyLautKey", L"65");
    const OptionsValues garbage = LoadOptions(settings, running, items);
    EXPECT_FALSE(garbage.transparencyOn);
    EXPECT_EQ(garbage.caretSize, 0);
    EXPECT_EQ(garbage.stripPosition, L"3000");
    EXPECT_EQ(garbage.volumeKeys[2], 0);
}

TEST_F(OptionsRoundTrip, AutostartIsReadFromTheMachineWideKeyWhenTheUserHasNone) {
    // Only the machine-wide Run value exists, and its path differs from the program folder in
    // case. It still counts as autostart.
    store.DeleteValue(HKCU, Settings::kRunKey, Settings::kRunValue);
    store.CreateKey(Settings::kRunKey, HKLM);
    store.WriteValue(HKLM, Settings::kRunKey, Settings::kRunValue,
                     L"c:\\program files\\vellumpad\\VELLUMPAD.EXE");
    const auto items = StartNoteItems(store, {});
    OptionsValues v = LoadOptions(settings, running, items);
    EXPECT_TRUE(v.autostart);
    v.autostart = false;
    WriteOptions(v, settings, Context(items));
    // Switching autostart off removes the machine-wide value too.
    EXPECT_FALSE(store.HasValue(HKLM, Settings::kRunKey, Settings::kRunValue));
    // A user Run value that points at another program does not count as autostart.
    store.WriteValue(HKCU, Settings::kRunKey, Settings::kRunValue, L"C:\\Other\\tool.exe");
    EXPECT_FALSE(LoadOptions(settings, running, items).autostart);
}

TEST(StripPreviewTest, PlacesScalesAndRefusesPositionsOutside) {
    StripPreview preview;
    // The screen is ten times the preview in each direction, so screen positions divide by 10 in
    // the preview: 3000 becomes left 300.
    preview.screenWidth = 2292 * 10;
    preview.screenHeight = 1452 * 10;
    auto top = PlaceInPreview(preview, 0, 3000, 250, 50);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->left, 300);
    EXPECT_EQ(top->top, 0);
    EXPECT_EQ(ScreenPositionOf(preview, 0, *top), 3000);
    // Reading the box back gives 3000 as the screen position, but the stored position is 3001.
    EXPECT_EQ(StoredStripPosition(preview, 0, *top), 3001);
    EXPECT_FALSE(PlaceInPreview(preview, 0, -10, 250, 50));
    // 22730 is 2273 in the preview, 19 pixels from the edge, and is refused. So is any negative
    // position.
    EXPECT_FALSE(PlaceInPreview(preview, 0, (2292 - 19) * 10, 250, 50));
    // Near the right end the strip is stored flush with the screen's edge.
    auto right = PlaceInPreview(preview, 0, 2200 * 10, 250, 50);
    ASSERT_TRUE(right);
    EXPECT_EQ(StoredStripPosition(preview, 0, *right), 2292 * 10 - 250);

    // On edge 1, 14000 is 1400, which with 300 would pass 1452, so the box ends at the bottom at
    // 1152.
    auto left = PlaceInPreview(preview, 1, 14000, 40, 300);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->top, 1452 - 300);  // ends at the bottom
    EXPECT_EQ(left->left, 0);
    auto rightEdge = PlaceInPreview(preview, 2, 5000, 40, 300);
    ASSERT_TRUE(rightEdge);
    EXPECT_EQ(rightEdge->left, 2292 - 40);
    // On edge 2, the stored position is again one more than the screen position.
    EXPECT_EQ(StoredStripPosition(preview, 2, *rightEdge), 5001);
    // 14430 is 1443, 9 pixels from the bottom on edge 1, and is refused.
    EXPECT_FALSE(PlaceInPreview(preview, 1, (1452 - 9) * 10, 40, 300));
}

TEST(XpStyles, ManifestIsOneLineNamingCommonControls6) {
    const std::string manifest = XpStylesManifest();
    // The manifest must be a single line that names the common controls assembly at version 6.
    EXPECT_EQ(manifest.find('\n'), std::string::npos);
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_NE(manifest.find("name=\"ORVEL.Vellumpad\""), std::string::npos);
}

}  // namespace
}  // namespace vp
