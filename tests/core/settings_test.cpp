/*
 * Checks how Settings reads, validates, converts and writes program values held in a MemoryStore
 * organised by registry-style roots, keys and named values. Most tests use the SettingsTest
 * fixture, whose store already has the main, reminder and program keys and whose Settings sees one
 * fixed SettingsEnvironment; other tests build their own store and environment to control
 * first-start and lookup behaviour. Each test seeds values with Set, PutRaw or WriteValue, calls
 * one Settings method, then checks the returned value or what the store now holds. UpgradeTest
 * adds a seeder for an old store and a counting migration hook, and the last tests check
 * MemoryStore's access-denied messages, integer writes and key deletion directly.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/memory_store.h"
#include "core/setting_text.h"
#include "core/text_catalogue.h"

namespace vp {
namespace {

// Short alias so the many store calls naming the current-user root fit on one line.
constexpr auto HKCU = RegRoot::CurrentUser;

// Shared environment: a comma decimal separator and a non-English word for true, so the tests can
// tell the system's conventions apart from the point format used for stored values. The program
// folder, file name and documents folder here are what the first-start expectations are built
// from.
SettingsEnvironment TestEnvironment() {
    SettingsEnvironment environment;
    environment.decimalSeparator = L",";
    environment.trueWord = L"Wahr";
    environment.systemCharset = 238;
    environment.buttonFaceColour = 0xD8E9EC;
    environment.systemCalculatorExists = true;
    environment.program.folder = L"C:\\Program Files\\Vellumpad";
    environment.program.fileName = L"vellumpad";
    environment.myDocuments = L"C:\\Users\\anna\\Documents";
    return environment;
}

// Fixture whose store already has the three keys Settings writes under, so single values can be
// read and written without running a first start.
class SettingsTest : public ::testing::Test {
  public:
    SettingsTest() {
        store.CreateKey(kMainKey, HKCU);
        store.CreateKey(kRemindKey, HKCU);
        store.CreateKey(kProgKey, HKCU);
    }
    // Main reads through store.Get, which the tests use for values under the main key; HasMain
    // tells a removed value from an empty one; Remind reads the value text under the reminder key.
    std::wstring Main(std::wstring_view name) { return store.Get(name); }
    bool HasMain(std::wstring_view name) { return store.HasValue(HKCU, kMainKey, name); }
    std::wstring Remind(std::wstring_view name) {
        return store.ReadValue(HKCU, kRemindKey, name).value;
    }

    // Members initialise in declaration order: messages must exist before store keeps its address,
    // and store before settings is built over it.
    RecordingMessages messages;
    MemoryStore store{&messages};
    // Settings is built over this member, and the upgrade loop assigns a fresh store to the member
    // while settings keeps working with it.
    Settings settings{store, TestEnvironment()};
};

// ---- readers and their fallbacks --------------------------------------------------------

struct FallbackCase {
    const wchar_t* name;
    MemoryStore::Raw stored;  // an empty vector means: the value is missing
    // Holds a pointer to a Settings member function; std::function calls it with the Settings
    // argument as the object, so one table can mix every reader.
    std::function<int64_t(Settings&)> read;
    int64_t expected;
};

// Each row stores one value (as text, as an integer, as raw bytes or not at all) and checks what
// the reader returns. Width "0", missing or "-40" give 600, while 7200 as text and 9000 as an
// integer pass; "12abc" is rejected whole but " 345 " is trimmed; raw bytes fall back. Strip
// length 5 falls back to 30 while 6 is kept; "Leist" and "leist" reach the same value; charset 256
// falls back to the environment's 238; a switch accepts "j" and "1" but not "ja".
TEST_F(SettingsTest, ReadersApplyTheirFallbacks) {
    using Bytes = std::vector<uint8_t>;
    const auto missing = Bytes{};
    const FallbackCase cases[] = {
        {L"width", std::wstring(L"0"), &Settings::ReadWidth, 600},
        {L"width", missing, &Settings::ReadWidth, 600},
        {L"width", std::wstring(L"-40"), &Settings::ReadWidth, 600},
        {L"width", std::wstring(L"7200"), &Settings::ReadWidth, 7200},
        {L"width", uint32_t{9000}, &Settings::ReadWidth, 9000},
        {L"height", std::wstring(L"12abc"), &Settings::ReadHeight, 600},
        {L"top", std::wstring(L"-5"), &Settings::ReadTop, 10},
        {L"top", missing, &Settings::ReadTop, 10},
        {L"top", std::wstring(L"0"), &Settings::ReadTop, 0},
        {L"left", std::wstring(L" 345 "), &Settings::ReadLeft, 345},
        {L"left", Bytes{1, 2, 3}, &Settings::ReadLeft, 10},
        {L"f3l", std::wstring(L"5"), &Settings::ReadStripLength, 30},
        {L"f3l", std::wstring(L"6"), &Settings::ReadStripLength, 6},
        {L"f3l", missing, &Settings::ReadStripLength, 30},
        {L"f3b", std::wstring(L"-100"), &Settings::ReadStripThickness, 20},
        {L"f3b", std::wstring(L"70"), &Settings::ReadStripThickness, 70},
        {L"Leist", std::wstring(L"4"), &Settings::ReadLayoutMode, 2},
        {L"leist", std::wstring(L"0"), &Settings::ReadLayoutMode, 0},
        {L"transp", std::wstring(L"10"), &Settings::ReadOpacity, 0},
        {L"transp", std::wstring(L"200"), &Settings::ReadOpacity, 200},
        {L"Anim", std::wstring(L"3"), &Settings::ReadAnimation, 0},
        {L"sZnotl", std::wstring(L"2"), &Settings::ReadSideNoteNumber, 4},
        {L"sZnotl", std::wstring(L"57"), &Settings::ReadSideNoteNumber, 57},
        {L"KeyLautKey", missing, &Settings::ReadLouderKey, 118},
        {L"KeyLeisKey", std::wstring(L"300"), &Settings::ReadSofterKey, 117},
        {L"KeyMuteKey", missing, &Settings::ReadMuteKey, 0},
        {L"AufwHKm", std::wstring(L"9"), &Settings::ReadWakeHotkeyModifiers, 0},
        {L"AufwArt", std::wstring(L"2"), &Settings::ReadWakeMethod, 2},
        {L"fChar", missing, &Settings::ReadFontCharset, 238},
        {L"fChar", std::wstring(L"256"), &Settings::ReadFontCharset, 238},
        {L"fChar", std::wstring(L"0"), &Settings::ReadFontCharset, 0},
        {L"freqAutosave", std::wstring(L""), &Settings::ReadAutosaveMinutes, 0},
        {L"vor", std::wstring(L"j"), &Settings::ReadAlwaysOnTop, 1},
        {L"vor", std::wstring(L"1"), &Settings::ReadAlwaysOnTop, 1},
        {L"vor", std::wstring(L"ja"), &Settings::ReadAlwaysOnTop, 0},
        {L"vor", missing, &Settings::ReadAlwaysOnTop, 0},
        {L"statlei", missing, &Settings::ReadStatusLine, 1},
        {L"statlei", std::wstring(L"0"), &Settings::ReadStatusLine, 0},
        {L"schlafesc", std::wstring(L""), &Settings::ReadEscapeSleeps, 1},
        {L"schlafesc", std::wstring(L"0"), &Settings::ReadEscapeSleeps, 0},
        {L"SmoothSleep", std::wstring(L"1"), &Settings::ReadSleepOnFocusLoss, 0},
        {L"SmoothSleep", std::wstring(L"3"), &Settings::ReadSleepOnFocusLoss, 1},
        {L"TaskBar", uint32_t{1}, &Settings::ReadTaskBar, 1},
        {L"NoDonation", std::wstring(L"2"), &Settings::ReadDonationDeclined, 1},
        {L"NoDonation", std::wstring(L"3"), &Settings::ReadDonationDeclined, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows reuse a name, so the earlier row's value is removed first; otherwise a
        // missing case would read what the previous row left.
        store.Remove(c.name);
        // An empty byte vector is the table's marker for a missing value, so nothing is written
        // for it; any other Raw, including non-empty bytes, is stored as given.
        if (!std::holds_alternative<Bytes>(c.stored) || !std::get<Bytes>(c.stored).empty())
            store.PutRaw(HKCU, kMainKey, c.name, c.stored);
        EXPECT_EQ(c.read(settings), c.expected);
    }
}

// Positions are in units of 15 per pixel (19200 for 1280 pixels). "0", empty and non-numeric text
// fall back to 1920, a tenth of the screen; "-7" clamps to 1; values up to 19170, the screen minus
// 30, are kept; anything larger, including a number beyond 32 bits, becomes the screen minus 51,
// that is 19149.
TEST_F(SettingsTest, StripPositionIsKeptOnTheScreen) {
    const int screen = 19200;  // 1280 pixels
    const std::pair<const wchar_t*, int> cases[] = {
        {L"0", 1920},
        {L"", 1920},
        {L"x", 1920},
        {L"-7", 1},
        {L"500", 500},
        {L"19170", 19170},
        {L"19171", screen - 51},
        {L"99999999999", screen - 51},
    };
    for (const auto& [stored, expected] : cases) {
        store.Set(L"f3Left", stored);
        EXPECT_EQ(settings.ReadStripPosition(screen), expected) << stored;
    }
}

// The separator ratio parses with a point or with the environment's separator, so "3,25" counts as
// a number on the comma system. Writes always use a point, whatever the separator.
TEST_F(SettingsTest, DecimalsAreStoredWithAPointWhateverTheSeparator) {
    store.Set(L"SepVerh", L"2.5");
    EXPECT_DOUBLE_EQ(settings.ReadSeparatorRatio(), 2.5);
    store.Set(L"SepVerh", L"3,25");  // written by an old version on this system
    EXPECT_DOUBLE_EQ(settings.ReadSeparatorRatio(), 3.25);
    // "0", "1" and "-3" fall back, so the ratio must exceed 1; "2.5.1" and "2..5" fall back
    // because of a second separator, and "1e5" because exponent notation is rejected.
    for (const wchar_t* garbage : {L"", L"0", L"1", L"-3", L"2.5.1", L"abc", L"1e5", L"2..5"}) {
        store.Set(L"SepVerh", garbage);
        EXPECT_DOUBLE_EQ(settings.ReadSeparatorRatio(), 2.5) << garbage;
    }
    settings.WriteSeparatorRatio(2.5);
    EXPECT_EQ(Main(L"SepVerh"), L"2.5");
    // Even with a comma environment the size is written as "10.75", and ReadFontSize, which
    // returns an optional, reads it back.
    settings.WriteFontSize(10.75);
    EXPECT_EQ(Main(L"fSize"), L"10.75");
    EXPECT_DOUBLE_EQ(*settings.ReadFontSize(), 10.75);

    // On a system with "." a stored "," is no number.
    SettingsEnvironment pointSystem = TestEnvironment();
    pointSystem.decimalSeparator = L".";
    // A second Settings over the same store: the result depends only on the stored text and that
    // object's own environment, so a comma is no separator here.
    Settings pointSettings(store, pointSystem);
    store.Set(L"SepVerh", L"3,25");
    EXPECT_DOUBLE_EQ(pointSettings.ReadSeparatorRatio(), 2.5);
    store.Set(L"SepVerh", L"3.25");
    EXPECT_DOUBLE_EQ(pointSettings.ReadSeparatorRatio(), 3.25);
}

// FormatStoredDecimal writes at most 15 significant digits (one third gives fifteen 3s), never an
// exponent (1e20 is written out in full) and no fractional part for whole numbers.
TEST(StoredDecimal, FormatsWithoutExponentOrLocale) {
    const std::pair<double, const wchar_t*> cases[] = {
        {2.5, L"2.5"},
        {12, L"12"},
        {-0.25, L"-0.25"},
        {0, L"0"},
        {1.0 / 3, L"0.333333333333333"},
        {1e20, L"100000000000000000000"},
        {123456.5, L"123456.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatStoredDecimal(value), text);
    // ParseStoredDecimal accepts "." and also the separator it is given, even one of three
    // characters.
    EXPECT_EQ(ParseStoredDecimal(L"1.5", L"dec"), 1.5);  // a multi-character separator
    EXPECT_EQ(ParseStoredDecimal(L"1dec5", L"dec"), 1.5);
}

// The legacy value "j" reads as true, and WriteSwitch writes the bool back as "1", so one read and
// write normalises it.
TEST_F(SettingsTest, AlwaysOnTopFromOldVersionsIsWrittenBackAsOne) {
    store.Set(L"vor", L"j");
    ASSERT_TRUE(settings.ReadAlwaysOnTop());
    settings.WriteSwitch(L"vor", settings.ReadAlwaysOnTop());
    EXPECT_EQ(Main(L"vor"), L"1");
}

// Any number reads by zero or non-zero, so "-1" is true. The environment's word "Wahr" matches in
// any case and "True" is accepted as well; any other word, such as "Falsch" or "x", is false. Only
// empty text gives nullopt instead of false.
TEST_F(SettingsTest, FontFlagsAcceptNumbersAndTheSystemsWordForTrue) {
    const std::pair<const wchar_t*, std::optional<bool>> cases[] = {
        {L"1", true},    {L"0", false},      {L"-1", true}, {L"Wahr", true},     {L"wahr", true},
        {L"True", true}, {L"Falsch", false}, {L"x", false}, {L"", std::nullopt},
    };
    for (const auto& [stored, expected] : cases) {
        store.Set(L"fBold", stored);
        store.Set(L"fItal", stored);
        EXPECT_EQ(settings.ReadFontBold(), expected) << stored;
        EXPECT_EQ(settings.ReadFontItalic(), expected) << stored;
    }
}

// The system's word for True and the documents folder cost system libraries to find, so a
// start asks for them only when a stored value or the first start needs them, and only once.
TEST(SettingsEnvironmentLookups, AskedOnFirstNeedOnly) {
    MemoryStore store;
    store.CreateKey(kMainKey, HKCU);
    // The lookups count their calls through references captured by the lambdas below.
    int trueWordAsked = 0, documentsAsked = 0;
    SettingsEnvironment environment = TestEnvironment();
    environment.trueWord = L"True";
    // The comma operator bumps the counter first and then yields the word.
    environment.findTrueWord = [&] { return ++trueWordAsked, std::wstring(L"Wahr"); };
    // With the folder cleared, a first start has to call findMyDocuments to build the save folder.
    environment.myDocuments.clear();
    environment.findMyDocuments = [&] { return ++documentsAsked, std::wstring(L"D:\\Docs"); };
    Settings settings(store, environment);

    // Empty text, numbers and "True" resolve without the system's word, so none of these reads may
    // trigger the lookup.
    for (const wchar_t* plain : {L"", L"1", L"0", L"True"}) {
        store.Set(L"fBold", plain);
        settings.ReadFontBold();
    }
    EXPECT_EQ(trueWordAsked, 0);
    // "wahr" needs the system's word, and matches the looked-up "Wahr" regardless of case.
    store.Set(L"fBold", L"wahr");
    EXPECT_EQ(settings.ReadFontBold(), true);
    // The next word compares against the cached result, so the lookup count stays at 1 after two
    // reads that needed it.
    store.Set(L"fBold", L"Falsch");
    EXPECT_EQ(settings.ReadFontBold(), false);
    EXPECT_EQ(trueWordAsked, 1);

    EXPECT_EQ(documentsAsked, 0);
    settings.RunFirstStart(lang::kEnglish);
    // The first start appends a subfolder to the looked-up documents folder, and the single call
    // shows the lookup ran once.
    EXPECT_EQ(store.Get(L"FldrSavNotZw"), L"D:\\Docs\\Vellumpad");
    EXPECT_EQ(documentsAsked, 1);
}

// The first character chooses the kind and the rest holds the note number or file. "5" and "7"
// take a number after them, with unreadable text giving 0 and "79999" giving 0 because it is above
// 999. "6" takes a path, "(Unbekannt)" counting as no file; "3" is a single digit whose own value
// is the note; empty, "0" and unknown digits such as "9" give the main note.
TEST_F(SettingsTest, StartNoteDecoding) {
    struct Case {
        const wchar_t* stored;
        StartNote::Kind kind;
        int note;
        const wchar_t* file;
    };
    using K = StartNote::Kind;
    const Case cases[] = {
        {L"", K::MainNote, 0, L""},
        {L"0", K::MainNote, 0, L""},
        {L"51", K::RememberLast, 1, L""},
        {L"5123", K::RememberLast, 123, L""},
        {L"5x", K::RememberLast, 0, L""},
        {L"6C:\\a b.txt", K::ReopenFile, 0, L"C:\\a b.txt"},
        {L"6(Unbekannt)", K::ReopenFile, 0, L""},
        {L"74", K::Always, 4, L""},
        {L"3", K::OldDirect, 3, L""},
        {L"79999", K::Always, 0, L""},
        {L"9", K::MainNote, 0, L""},
    };
    for (const auto& c : cases) {
        // DecodeStartNote is a free function: it works on the text alone and touches no store.
        auto start = DecodeStartNote(c.stored);
        EXPECT_EQ(start.kind, c.kind) << c.stored;
        EXPECT_EQ(start.note, c.note) << c.stored;
        EXPECT_EQ(start.file, c.file) << c.stored;
    }
}

// CountStart returns the count stored before the call and writes one more; a missing count starts
// at 0. Usage time: the stored -10.5 is taken as 10.5, plus 2.25 gives 12.75.
TEST_F(SettingsTest, CountersAndUsageTime) {
    EXPECT_EQ(settings.CountStart(), 0);
    EXPECT_EQ(Main(L"gesStart"), L"1");
    store.Set(L"gesStart", L"49");
    EXPECT_EQ(settings.CountStart(), 49);
    EXPECT_EQ(Main(L"gesStart"), L"50");

    store.Set(L"gesZeit", L"-10.5");  // a negative stored value counts as its absolute value
    settings.AddUsageMinutes(2.25);
    EXPECT_EQ(Main(L"gesZeit"), L"12.75");
    settings.AddUsageMinutes(-5);  // a clock set back takes nothing away
    EXPECT_EQ(Main(L"gesZeit"), L"12.75");
}

// ---- colours ------------------------------------------------------------------------------

TEST_F(SettingsTest, LegacyColourSchemesAreConvertedOnce) {
    struct Case {
        const wchar_t* scheme;
        const wchar_t* custom;
        NoteColours expected;
    };
    const Case cases[] = {
        {L"ge", L"", {65535, 8438015, 0}},
        {L"gr", L"", {65280, 8438015, 0}},
        {L"r", L"", {255, 33023, 0xFFFFFF}},
        {L"g", L"", {49344, 32896, 0xFFFFFF}},
        {L"w", L"", {0xD8E9EC, 0xFFFFFF, 0}},
        {L"ben", L"3000", {3000, 7000, 0xFFFFFF}},
        {L"ben", L"9000000", {9000000, 8996000, 0}},
        {L"ben", L"8392608", {8392608, 8388608, 0}},
        {L"ben", L"8392607", {8392607, 8388607, 0xFFFFFF}},
        {L"ben", L"rot", {49344, 32896, 0xFFFFFF}},  // failed conversion: scheme "g"
        {L"lila", L"", {49344, 32896, 0xFFFFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        // farbe0 is cleared each round because a set farbe0 stops the conversion and the previous
        // round wrote one; the clearing shows that an empty value counts as unset.
        store.Set(L"farbe0", L"");
        store.Set(L"farbe", c.scheme);
        store.Set(L"farbeben", c.custom);
        auto colours = settings.ReadColours();
        EXPECT_EQ(colours.window, c.expected.window);
        EXPECT_EQ(colours.noteBackground, c.expected.noteBackground);
        EXPECT_EQ(colours.noteText, c.expected.noteText);
        EXPECT_EQ(Main(L"farbe0"), std::to_wstring(c.expected.window));
        EXPECT_EQ(Main(L"farbe1"), std::to_wstring(c.expected.noteBackground));
        EXPECT_EQ(Main(L"farbe2"), std::to_wstring(c.expected.noteText));
        EXPECT_FALSE(HasMain(L"farbe"));
        EXPECT_FALSE(HasMain(L"farbeben"));
    }
}

// Without a scheme or stored colours the defaults are returned but not written; values are written
// only when a conversion runs.
TEST_F(SettingsTest, NoOldSchemeGivesDefaultsAndWritesNothing) {
    auto colours = settings.ReadColours();
    EXPECT_EQ(colours.window, 12632256u);
    EXPECT_EQ(colours.noteBackground, 8421376u);
    EXPECT_EQ(colours.noteText, 0xFFFFFFu);
    EXPECT_FALSE(HasMain(L"farbe0"));
    EXPECT_FALSE(HasMain(L"farbe1"));
}

// Each value is checked on its own: text 255 is kept, the integer 0x8000000F above 0xFFFFFF is
// replaced by the default background, and 0x123456 is kept.
TEST_F(SettingsTest, StoredColoursAreCheckedOneByOne) {
    store.Set(L"farbe0", L"255");
    store.PutRaw(HKCU, kMainKey, L"farbe1", uint32_t{0x8000000F});  // an old system colour
    store.PutRaw(HKCU, kMainKey, L"farbe2", uint32_t{0x00123456});
    store.Set(L"farbe", L"ge");
    auto colours = settings.ReadColours();
    EXPECT_EQ(colours.window, 255u);
    EXPECT_EQ(colours.noteBackground, 8421376u);
    EXPECT_EQ(colours.noteText, 0x123456u);
    EXPECT_TRUE(HasMain(L"farbe"));  // no conversion when farbe0 is set
}

// ---- first start -------------------------------------------------------------------------

TEST(SettingsFirstStart, WritesTheCatalogueKeysAutostartAndShellVerbs) {
    MemoryStore store;
    store.CreateKey(L".txt", RegRoot::ClassesRoot);
    store.WriteValue(RegRoot::ClassesRoot, L".txt", L"", L"textdatei");
    Settings settings(store, TestEnvironment());
    ASSERT_FALSE(settings.IsInitialised());  // an empty store is a first start

    settings.RunFirstStart(lang::kEnglish);

    EXPECT_TRUE(settings.IsInitialised());
    EXPECT_TRUE(store.HasKey(HKCU, kProgKey));
    EXPECT_TRUE(store.HasKey(HKCU, kRemindKey));
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"f", L"ja"},
        {L"lVer", L"5.5.53"},
        {L"lang", L"400"},
        {L"TaskBar", L"0"},
        {L"vor", L"1"},
        {L"Leist", L"2"},
        {L"statlei", L"1"},
        {L"Clk", L"1"},
        {L"Anim", L"1"},
        {L"schlafesc", L"1"},
        {L"AutoFoc", L"1"},
        {L"AutoFocRes", L"0"},
        {L"SepVerh", L"2.5"},
        {L"StdNotiz", L"51"},
        {L"sZnotl", L"4"},
        {L"farbe0", L"12632256"},
        {L"farbe1", L"8421376"},
        {L"farbe2", L"16777215"},
        {L"fChar", L"238"},
        {L"f3left", L"3000"},
        {L"f3l", L"200"},
        {L"f3b", L"70"},
        {L"wachZoegerZ", L"40"},
        {L"AufwHK", L"81"},
        {L"AufwHKm", L"3"},
        {L"KeyLautKey", L"118"},
        {L"KeyLeisKey", L"117"},
        {L"gesStart", L"1"},
        {L"ErAuftrGes", L"0"},
        {L"freqAutosave", L"3"},
        {L"FldrSavNotZw", L"C:\\Users\\anna\\Documents\\Vellumpad"},
        {L"zzK1", L"Personal notes;1;2;"},
        {L"zzK2", L"Professional notes;3;4;"},
        {L"zzKMax", L"2"},
        {L"zzNot4", L"\tVellumpad 4_"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(store.Get(name), value) << name;
    // Colours from the first start are written as integers, not text.
    EXPECT_TRUE(std::holds_alternative<uint32_t>(*store.GetRaw(HKCU, kMainKey, L"farbe2")));
    // A value whose reader has a fallback, like "top", is left unwritten.
    EXPECT_FALSE(store.HasValue(HKCU, kMainKey, L"top"));  // no first-start value: fallback

    EXPECT_EQ(store.ReadValue(HKCU, kProgKey, L"0").value, L"Calculator<calc.exe");
    EXPECT_EQ(store.ReadValue(HKCU, Settings::kRunKey, L"Vellumpad").value,
              L"\"C:\\Program Files\\Vellumpad\\vellumpad.exe\"");
    const std::wstring verbs = L"Software\\Classes\\textdatei\\Shell\\";
    EXPECT_EQ(store.ReadValue(HKCU, verbs + L"VellumpadO", L"").value, L"Open with Vellumpad");
    EXPECT_EQ(store.ReadValue(HKCU, verbs + L"VellumpadO\\Command", L"").value,
              L"\"C:\\Program Files\\Vellumpad\\vellumpad.exe\" %1");
    // The "N" verb passes /txeign before the file; the "O" verb passes the file alone.
    EXPECT_EQ(store.ReadValue(HKCU, verbs + L"VellumpadN", L"").value, L"Add to Vellumpad");
    EXPECT_EQ(store.ReadValue(HKCU, verbs + L"VellumpadN\\Command", L"").value,
              L"\"C:\\Program Files\\Vellumpad\\vellumpad.exe\" /txeign %1");
}

// A German catalogue handed in through TextsOf supplies the category, note and verb texts. On this
// environment "lang" is written as "0" and "Anim" as "0"; with no documents folder the save folder
// is "{app}"; with no system calculator no program entry is written; and the "C:\" folder is
// joined to the file name without a doubled backslash.
TEST(SettingsFirstStart, GermanModeOldSystemAndNoDocumentsFolder) {
    MemoryStore store;
    TextCatalogue catalogue;
    catalogue.SetLanguage(lang::kGerman);
    SettingsEnvironment environment = TestEnvironment();
    environment.myDocuments.clear();
    environment.ntFamily = environment.windows2000OrLater = false;
    environment.systemCalculatorExists = false;
    environment.program.folder = L"C:\\";
    Settings settings(store, environment, TextsOf(catalogue));

    settings.RunFirstStart(lang::kGerman);

    EXPECT_EQ(store.Get(L"lang"), L"0");
    EXPECT_EQ(store.Get(L"Anim"), L"0");
    EXPECT_EQ(store.Get(L"FldrSavNotZw"), L"{app}");
    EXPECT_EQ(store.Get(L"zzK2"), L"Geschäftliche Notizen;3;4;");
    EXPECT_EQ(store.Get(L"zzNot1"), L"\tZwischennotiz 1_");
    EXPECT_FALSE(store.HasValue(HKCU, kProgKey, L"0"));
    // Windows 9x: the verbs go to HKEY_CLASSES_ROOT, the class defaults to "txtfile".
    EXPECT_EQ(store.ReadValue(RegRoot::ClassesRoot, L"txtfile\\Shell\\VellumpadN", L"").value,
              L"Zur Vellumpad Notiz hinzufügen");
    EXPECT_EQ(
        store.ReadValue(RegRoot::ClassesRoot, L"txtfile\\Shell\\VellumpadO\\Command", L"").value,
        L"\"C:\\vellumpad.exe\" %1");
}

// The own entry is the program's full path compared without regard to case, with surrounding
// quotes ignored; the same file name in another folder or empty text does not match.
TEST(SettingsAutostart, RecognisesTheOwnEntryQuotedOrNot) {
    MemoryStore store;
    Settings settings(store, TestEnvironment());
    EXPECT_TRUE(settings.IsOwnAutostartEntry(L"C:\\Program Files\\Vellumpad\\vellumpad.exe"));
    EXPECT_TRUE(settings.IsOwnAutostartEntry(L"\"c:\\program files\\vellumpad\\VELLUMPAD.EXE\""));
    EXPECT_FALSE(settings.IsOwnAutostartEntry(L"C:\\Other\\vellumpad.exe"));
    EXPECT_FALSE(settings.IsOwnAutostartEntry(L""));
}

// ---- upgrades ----------------------------------------------------------------------------

class UpgradeTest : public SettingsTest {
  public:
    // A store as an old version left it: every value an upgrade step touches has a marker.
    void SeedOldStore(const wchar_t* version) {
        // Each name gets the marker "old", so a step that writes it shows up as a changed value.
        store.Set(L"f", L"ja");
        store.Set(L"lVer", version);
        for (const wchar_t* name : {L"freqAutosave", L"AufwArt", L"AufwHK", L"AufwHKm", L"AutoFoc",
                                    L"sZnotl", L"URLopenDblclick", L"TaskBar", L"DDtext1",
                                    L"VolScale", L"FocuslessIgnoreChars", L"Leist"})
            store.Set(name, L"old");
        // StdNotiz "2" and zzNot2 without the trailing "_" are changed only by the 5.4 clean-up
        // step, which gives "72" and "\tEinkauf_".
        store.Set(L"StdNotiz", L"2");
        store.Set(L"ZeichenLeist", L"1");
        store.Set(L"zzNot2", L"\tEinkauf");
        store.Set(L"zzNot5", L"\tFünf_");
        // Notes 5 and 17 have entries, so the 5.2 rebuild of category 1 includes them.
        store.Set(L"zzNot17", L"C:\\x.txt\tx.txt_");
        store.Set(L"zzK1", L"Privat;5;");
        // The 5.0 step rewrites this reminder path, which the step table checks as "VLAD6".
        store.WriteValue(HKCU, kRemindKey, L"Pfad3", L"VLAD5");
        store.WriteValue(HKCU, kRemindKey, L"Name3", L"Zahnarzt");
        // An autostart entry under the machine root, which the step below 4.1 moves to the current
        // user.
        store.CreateKey(Settings::kRunKey, RegRoot::LocalMachine);
        store.WriteValue(RegRoot::LocalMachine, Settings::kRunKey, L"Vellumpad", L"c:\\vp.exe");
    }
    // Counts the calls of the hook that the step below 4.7 invokes.
    int migrations = 0;
    UpgradeHooks hooks{[this](SettingsStore&) { ++migrations; }};
};

// A stored version equal to the current one gives SameVersion and a higher one gives StoreIsNewer,
// even "9.9" with two parts; either way lVer is rewritten to the current version, no step runs and
// the hook is not called.
TEST_F(UpgradeTest, SameOrNewerVersionRunsNoStep) {
    for (const wchar_t* version : {L"5.5.53", L"6.0.0", L"5.6.1", L"9.9"}) {
        SeedOldStore(version);
        const auto outcome = settings.RunUpgrade(hooks);
        EXPECT_EQ(outcome, std::wstring(version) == L"5.5.53" ? UpgradeOutcome::SameVersion
                                                              : UpgradeOutcome::StoreIsNewer);
        EXPECT_EQ(Main(L"lVer"), L"5.5.53");
        EXPECT_EQ(Main(L"freqAutosave"), L"old") << version;
        EXPECT_EQ(Main(L"FocuslessIgnoreChars"), L"old") << version;
        EXPECT_EQ(migrations, 0);
    }
}

// Each step names the version it runs below and a check of its effect on the seeded store. The
// versions straddle every boundary, so each step is seen both running and not running.
TEST_F(UpgradeTest, EachStepRunsExactlyBelowItsVersion) {
    struct Step {
        const wchar_t* name;
        int major, minor;  // runs when the stored version is below this
        std::function<bool(UpgradeTest&)> ran;
    };
    const Step steps[] = {
        {L"machine Run entry moved", 4, 1,
         [](UpgradeTest& t) {
             return t.store.ReadValue(RegRoot::LocalMachine, Settings::kRunKey, L"Vellumpad")
                        .value.empty() &&
                    !t.store.ReadValue(HKCU, Settings::kRunKey, L"Vellumpad").value.empty();
         }},
        {L"freqAutosave", 4, 5, [](UpgradeTest& t) { return t.Main(L"freqAutosave") == L"3"; }},
        {L"wake hotkey", 4, 6,
         [](UpgradeTest& t) {
             return t.Main(L"AufwArt") == L"0" && t.Main(L"AufwHK") == L"81" &&
                    t.Main(L"AufwHKm") == L"3" && t.Main(L"AutoFoc") == L"1";
         }},
        {L"reminder migration", 4, 7,
         [](UpgradeTest& t) { return t.migrations == 1 && t.Main(L"sZnotl") == L"4"; }},
        {L"5.0 values", 5, 0,
         [](UpgradeTest& t) {
             return t.Main(L"URLopenDblclick") == L"1" && t.Main(L"TaskBar") == L"0" &&
                    t.Remind(L"Pfad3") == L"VLAD6";
         }},
        {L"category 1 rebuilt", 5, 2,
         [](UpgradeTest& t) { return t.Main(L"Leist") == L"1" && !t.HasMain(L"ZeichenLeist"); }},
        {L"5.3 values", 5, 3,
         [](UpgradeTest& t) {
             return t.Main(L"DDtext1") == L"1" && t.Main(L"VolScale") == L"1" &&
                    t.Main(L"zzNot3") == L"\tVellumpad 3_";
         }},
        {L"5.4 clean-up", 5, 4,
         [](UpgradeTest& t) {
             return t.Main(L"FocuslessIgnoreChars") == L"1" && t.Main(L"StdNotiz") == L"72" &&
                    t.Main(L"zzNot2") == L"\tEinkauf_" &&
                    t.store.ReadValue(HKCU, kProgKey, L"0").value == L"Calculator<calc.exe";
         }},
    };
    const wchar_t* versions[] = {L"",      L"3.9.1", L"4.0.0", L"4.1.0", L"4.4.9",
                                 L"4.5.2", L"4.6.0", L"4.7.0", L"4.9.9", L"5.0.0",
                                 L"5.1.3", L"5.2.0", L"5.3.0", L"5.4.0", L"5.5.1"};
    for (const wchar_t* version : versions) {
        // The fixture's store is replaced by assignment, so settings, built over the member, works
        // on an empty store.
        MemoryStore fresh;
        store = fresh;
        // A fresh store lacks the keys the fixture constructor made, so they are created again
        // before seeding.
        store.CreateKey(kMainKey, HKCU);
        store.CreateKey(kRemindKey, HKCU);
        migrations = 0;
        SeedOldStore(version);
        EXPECT_EQ(settings.RunUpgrade(hooks), UpgradeOutcome::Upgraded);
        EXPECT_EQ(Main(L"lVer"), L"5.5.53");
        // Major and minor are single characters at positions 0 and 2, which holds for every listed
        // version; empty text counts as 0.0, below every step.
        const int major = version[0] ? version[0] - L'0' : 0;
        const int minor = version[0] ? version[2] - L'0' : 0;
        for (const auto& step : steps) {
            // A step is due when the stored version is below its own, compared by major first,
            // then minor.
            const bool due = major < step.major || (major == step.major && minor < step.minor);
            EXPECT_EQ(step.ran(*this), due)
                << "stored " << (version[0] ? "v" : "empty") << " " << major << "." << minor << ": "
                << std::string(step.name, step.name + wcslen(step.name));
        }
    }
}

// Below 5.2, category 1 is rebuilt from the notes 4 to 99 that have entries, here 5 and 17, then
// notes 1 to 3 are placed after the name "Zx"; the old "Privat;5;" is dropped.
TEST_F(UpgradeTest, FirstCategoryIsRebuiltAndRepaired) {
    SeedOldStore(L"5.1.0");
    settings.RunUpgrade(hooks);
    // Rebuilt from notes 4..99 with entries (5 and 17), then notes 1 to 3 added after the name.
    EXPECT_EQ(Main(L"zzK1"), L"Zx;1;2;3;5;17;");
    EXPECT_EQ(Main(L"zzNot1"), L"\tVellumpad 1_");

    const std::pair<const wchar_t*, const wchar_t*> repairs[] = {
        {L"", L"Zx;1;2;3;"},
        {L"Zx", L"Zx;1;2;3;"},
        {L"Privat;11;2;", L"Privat;1;3;11;2;"},  // "11;" does not name note 1
        {L"Privat;3;2;1;", L"Privat;3;2;1;"},
        {L"Privat;", L"Privat;1;2;3;"},
    };
    for (const auto& [before, after] : repairs) {
        // lVer is reset each round because RunUpgrade writes the current version, and 5.2.9 runs
        // the repair without the rebuild.
        store.Set(L"lVer", L"5.2.9");
        // Missing notes 1 to 3 are inserted after the name in ascending order and present ones
        // keep their place: "Privat;11;2;" lacks 1 and 3 and becomes "Privat;1;3;11;2;". Empty
        // text also gets the name "Zx".
        store.Set(L"zzK1", before);
        settings.RunUpgrade(hooks);
        EXPECT_EQ(Main(L"zzK1"), after) << before;
    }
}

// Below 5.0 the kinds move up by one: 4 to 5, 512 to 612, 6 with its path to 7. An old direct "3"
// becomes "7" followed by its number; "0", empty and "9" are left alone. RunUpgrade is called
// without hooks.
TEST_F(UpgradeTest, StartNoteKindsMoveUpBelowFive) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"4", L"5"}, {L"512", L"612"}, {L"6C:\\a.txt", L"7C:\\a.txt"}, {L"3", L"73"}, {L"0", L"0"},
        {L"", L""},   {L"9", L"9"},
    };
    for (const auto& [before, after] : cases) {
        store.Set(L"lVer", L"4.9.0");
        store.Set(L"StdNotiz", before);
        settings.RunUpgrade();
        EXPECT_EQ(Main(L"StdNotiz"), after) << before;
    }
}

// From 5.3.1 the verb step runs: a verb under the class that ".txt" names whose command starts
// this program's file name, in any folder and any case, is deleted with its subkey. Other verbs
// stay, and a verb for the current path is written under the user's classes.
TEST_F(UpgradeTest, ShellVerbsOfThisProgramMoveToTheUser) {
    store.CreateKey(L".txt", RegRoot::ClassesRoot);
    store.WriteValue(RegRoot::ClassesRoot, L".txt", L"", L"txtfile");
    const std::wstring machineVerb = L"txtfile\\Shell\\VellumpadO";
    store.CreateKey(machineVerb + L"\\Command", RegRoot::ClassesRoot);
    store.WriteValue(RegRoot::ClassesRoot, machineVerb + L"\\Command", L"",
                     L"\"D:\\Alt\\VELLUMPAD.exe\" %1");
    store.CreateKey(L"txtfile\\Shell\\Other\\Command", RegRoot::ClassesRoot);
    store.WriteValue(RegRoot::ClassesRoot, L"txtfile\\Shell\\Other\\Command", L"", L"x.exe %1");
    store.Set(L"lVer", L"5.3.1");

    settings.RunUpgrade();

    EXPECT_FALSE(store.HasKey(RegRoot::ClassesRoot, machineVerb));
    EXPECT_FALSE(store.HasKey(RegRoot::ClassesRoot, machineVerb + L"\\Command"));
    EXPECT_TRUE(store.HasKey(RegRoot::ClassesRoot, L"txtfile\\Shell\\Other\\Command"));
    EXPECT_EQ(
        store.ReadValue(HKCU, L"Software\\Classes\\txtfile\\Shell\\VellumpadO\\Command", L"").value,
        L"\"C:\\Program Files\\Vellumpad\\vellumpad.exe\" %1");
}

// The calculator goes into the first empty slot, and an empty string counts as empty. The second
// run finds the entry already there, so slot 2 stays absent.
TEST_F(UpgradeTest, CalculatorGoesToTheFirstFreeSlotOnce) {
    store.WriteValue(HKCU, kProgKey, L"0", L"Editor<notepad.exe<");
    store.WriteValue(HKCU, kProgKey, L"1", L"");
    store.Set(L"lVer", L"5.3.0");
    settings.RunUpgrade();
    EXPECT_EQ(store.ReadValue(HKCU, kProgKey, L"1").value, L"Calculator<calc.exe");
    store.Set(L"lVer", L"5.3.0");
    settings.RunUpgrade();
    EXPECT_TRUE(store.ReadValue(HKCU, kProgKey, L"2").notFound);
}

// ---- clean-up ----------------------------------------------------------------------------

TEST_F(SettingsTest, CleanUpRepairsNotesRemindersAndCategories) {
    store.Set(L"zzNot1", L"\tEins");
    store.Set(L"zzNot2", L"");
    store.Set(L"zzNot3", L"\tDrei_");
    store.Set(L"zzNot99", L"C:\\n.txt\tn.txt");
    store.Set(L"zzNot100", L"");  // outside 1..99: untouched
    for (int slot : {1, 2, 3}) {
        const auto n = std::to_wstring(slot);
        // Five values per slot, so clearing slot 2 can be seen on every one of them.
        for (const wchar_t* value : {L"Datum", L"Pfad", L"Sound", L"auftrVerp", L"Zeit"})
            store.WriteValue(HKCU, kRemindKey, value + n, L"v");
    }
    store.WriteValue(HKCU, kRemindKey, L"Name1", L"Arzt");
    store.WriteValue(HKCU, kRemindKey, L"Name2", L"");  // slot 2 is a husk: cleared
    for (int slot = 3; slot <= 50; ++slot)
        store.WriteValue(HKCU, kRemindKey, L"Name" + std::to_wstring(slot), L"");
    store.Set(L"zzK1", L"Privat;1;");
    store.Set(L"zzK2", L"");
    store.Set(L"zzK4", L"Arbeit;3;");
    store.Set(L"zzK5", L"");

    settings.CleanUpStore();

    EXPECT_EQ(Main(L"zzNot1"), L"\tEins_");
    EXPECT_FALSE(HasMain(L"zzNot2"));
    EXPECT_EQ(Main(L"zzNot3"), L"\tDrei_");
    EXPECT_EQ(Main(L"zzNot99"), L"C:\\n.txt\tn.txt_");
    EXPECT_TRUE(HasMain(L"zzNot100"));
    EXPECT_EQ(Remind(L"Name1"), L"Arzt");
    EXPECT_EQ(Remind(L"Datum1"), L"v");
    for (const wchar_t* value : {L"Name2", L"Datum2", L"Pfad2", L"Sound2", L"auftrVerp2", L"Zeit2"})
        EXPECT_FALSE(store.HasValue(HKCU, kRemindKey, value)) << value;
    EXPECT_EQ(Remind(L"ErAuftrGes"), L"1");
    EXPECT_FALSE(HasMain(L"zzK2"));
    EXPECT_FALSE(HasMain(L"zzK5"));
    EXPECT_EQ(Main(L"zzKMax"), L"4");
}

// Counting down from 50, the empty names 50 and 49 are dropped and the missing slot 48 ends the
// count at 48. With no category left, zzKMax takes its default of 10.
TEST_F(SettingsTest, CleanUpCountsMissingSlotsAndDefaultsTheCategoryCount) {
    store.WriteValue(HKCU, kRemindKey, L"Name50", L"");
    store.WriteValue(HKCU, kRemindKey, L"Name49", L"");
    settings.CleanUpStore();
    EXPECT_EQ(Remind(L"ErAuftrGes"), L"48");  // slot 48 is missing, 49 and 50 were husks
    EXPECT_EQ(Main(L"zzKMax"), L"10");        // no category at all

    // The earlier clean-up removed slots 49 and 50; a name in slot 50 makes the count 50 again.
    store.WriteValue(HKCU, kRemindKey, L"Name50", L"Ende");
    settings.CleanUpStore();
    EXPECT_EQ(Remind(L"ErAuftrGes"), L"50");
}

// ---- garbage -----------------------------------------------------------------------------

// Every reader over garbage of any type and length: no crash (the sanitizers watch) and every
// result within the reader's range.
TEST(SettingsGarbage, AnyStoredValueIsReadWithinRange) {
    const wchar_t* names[] = {
        L"f",
        L"lVer",
        L"lang",
        L"TaskBar",
        L"top",
        L"left",
        L"width",
        L"height",
        L"vor",
        L"Leist",
        L"statlei",
        L"Clk",
        L"transp",
        L"Anim",
        L"CaretSize",
        L"freqAutosave",
        L"SepVerh",
        L"StdNotiz",
        L"sZnotl",
        L"NodeCollapse",
        L"farbe0",
        L"farbe1",
        L"farbe2",
        L"farbe",
        L"farbeben",
        L"fSize",
        L"fNam",
        L"fBold",
        L"fItal",
        L"fChar",
        L"f3pos",
        L"f3left",
        L"f3l",
        L"f3b",
        L"f3farb",
        L"wachZoegerZ",
        L"AufwArt",
        L"AufwHK",
        L"AufwHKm",
        L"KeyLautKey",
        L"KeyLeisKey",
        L"KeyMuteKey",
        L"KeyMaxKey",
        L"gesStart",
        L"gesZeit",
        L"zzK1",
        L"zzNot1",
        L"zzNot4",
        L"ZeichenLeist",
    };
    // Edge texts: signs alone, values just past 32 bits, exponent and hex forms, both separators,
    // a string of 3 characters with an embedded NUL kept by the length constructor, texts shaped
    // like stored kinds and schemes, very long runs, and an unpaired surrogate.
    const std::vector<std::wstring> nasty = {
        L"",
        L" ",
        L"-",
        L"+",
        L"-0",
        L"2147483648",
        L"-2147483649",
        L"99999999999999999999999",
        L"1e308",
        L"0x10",
        L"1,5",
        L"1.5",
        L"..",
        L",",
        L"\t7\t",
        std::wstring(L"4\0"
                     L"5",
                     3),
        L"ja",
        L"j",
        L"5(",
        L"6(",
        L"ge",
        L"ben",
        L"Zx",
        std::wstring(100000, L'9'),
        std::wstring(70000, L';'),
        L"\xFFFF\xD800",
    };
    // A fixed seed makes the 300 rounds the same on every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        MemoryStore store;
        store.CreateKey(kMainKey, HKCU);
        for (const wchar_t* name : names) {
            auto garbage = [&]() -> MemoryStore::Raw {
                // Each value gets one of four Raw kinds: a listed text, a 32-bit integer, up to 39
                // random bytes, or up to 29 random characters below 0x3000.
                switch (random() % 4) {
                    case 0:
                        return nasty[random() % nasty.size()];
                    case 1:
                        return static_cast<uint32_t>(random());
                    case 2: {
                        std::vector<uint8_t> bytes(random() % 40);
                        for (auto& b : bytes) b = static_cast<uint8_t>(random());
                        return bytes;
                    }
                    default: {
                        std::wstring text(random() % 30, L' ');
                        for (auto& ch : text) ch = static_cast<wchar_t>(random() % 0x3000);
                        return text;
                    }
                }
            };
            store.PutRaw(HKCU, kMainKey, name, garbage());
        }
        SettingsEnvironment environment = TestEnvironment();
        // Odd rounds use a comma and even rounds a point, so both parsing paths meet the same
        // kinds of garbage.
        environment.decimalSeparator = round % 2 ? L"," : L".";
        Settings settings(store, environment);

        EXPECT_GE(settings.ReadTop(), 0);
        EXPECT_GE(settings.ReadLeft(), 0);
        EXPECT_GT(settings.ReadWidth(), 0);
        EXPECT_GT(settings.ReadHeight(), 0);
        EXPECT_LE(settings.ReadLayoutMode(), 3);
        const int opacity = settings.ReadOpacity();
        // Opacity is either 0 or within 25 to 250.
        EXPECT_TRUE(opacity == 0 || (opacity >= 25 && opacity <= 250));
        EXPECT_LE(settings.ReadAnimation(), 2);
        EXPECT_GT(settings.ReadSeparatorRatio(), 1.0);
        EXPECT_GE(settings.ReadSideNoteNumber(), 4);
        EXPECT_LE(settings.ReadSideNoteNumber(), 999);
        const auto colours = settings.ReadColours();
        EXPECT_LE(colours.window | colours.noteBackground | colours.noteText, 0xFFFFFFu);
        if (auto size = settings.ReadFontSize()) {
            EXPECT_TRUE(*size >= 1 && *size <= 2048);
        }
        EXPECT_LE(settings.ReadFontName().size(), 31u);
        settings.ReadFontBold();
        EXPECT_LE(settings.ReadFontCharset(), 255);
        EXPECT_LE(settings.ReadStripEdge(), 2);
        const int position = settings.ReadStripPosition(19200);
        // Matches the clamp traced above for a 19200-unit screen: at least 1 and at most the
        // screen minus 30.
        EXPECT_TRUE(position >= 1 && position <= 19170) << position;
        EXPECT_GE(settings.ReadStripLength(), 6);
        EXPECT_GE(settings.ReadStripThickness(), 6);
        EXPECT_LE(settings.ReadWakeHotkey(), 255);
        EXPECT_LE(settings.ReadLouderKey(), 255);
        const auto start = settings.ReadStartNote();
        EXPECT_TRUE(start.note >= 0 && start.note <= 999);
        if (auto offset = settings.ReadLanguageOffset()) {
            EXPECT_TRUE(IsLanguageOffset(*offset));
        }
        EXPECT_GE(settings.CountStart(), 0);
        settings.AddUsageMinutes(1.5);
        // Usage time after adding 1.5 must be at least 1.5, so a garbage stored total counts as
        // zero or more.
        EXPECT_GE(settings.ReadUsageMinutes(), 1.5);
        // The upgrade over garbage: runs, rewrites the version, never crashes.
        settings.RunUpgrade();
        EXPECT_EQ(store.Get(L"lVer"), L"5.5.53");
    }
}

// ---- the in-memory store -------------------------------------------------------------------

TEST(MemoryStoreAccess, DeniedWritesAndCreationShowTheRegistryMessage) {
    RecordingMessages messages;
    TextCatalogue catalogue;
    catalogue.SetLanguage(lang::kGerman);
    MemoryStore store(&messages, TextsOf(catalogue));
    store.CreateKey(L"software\\locked", HKCU);
    store.WriteValue(HKCU, L"software\\locked", L"a", L"old");
    store.DenyAccess(HKCU, L"software\\locked");
    store.DenyAccess(HKCU, L"software\\locked\\child");

    store.WriteValue(HKCU, L"software\\locked", L"a", L"new");
    store.CreateKey(L"software\\locked\\child", HKCU);
    store.CreateKey(L"software\\locked", HKCU);                  // exists: opened, no message
    store.WriteValue(HKCU, L"software\\missing", L"a", L"new");  // missing key: silent

    ASSERT_EQ(messages.shown.size(), 2u);
    // Get on a value that is absent returns empty text.
    EXPECT_EQ(store.Get(L"x"), L"");
    // The denied write left the earlier value in place.
    EXPECT_EQ(store.ReadValue(HKCU, L"software\\locked", L"a").value, L"old");
    const std::wstring rights =
        L"Falls Sie unter Windows 2000/XP arbeiten und nicht Administrator sind haben Sie nicht "
        L"die entsprechenden Rechte. Ignorieren Sie diesen Fehler oder Kontaktieren Sie den "
        L"Andministrator.";
    EXPECT_EQ(messages.shown[0].text,
              rights +
                  L"\r\nFehler beim Schreiben in die Registry! Möglicherweise haben Sie keine "
                  L"Administratorrechte!");
    EXPECT_EQ(messages.shown[1].text, rights + L"\r\nFehler beim Schreiben in die Registry.");
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);

    // The message text is taken from the catalogue when it is shown, so switching the language
    // changes the next message.
    catalogue.SetLanguage(lang::kEnglish);
    store.WriteValue(HKCU, L"software\\locked", L"a", L"new");
    EXPECT_EQ(messages.shown.back().text,
              L"If you use Windows NT or Windows 2000/XP and you aren't the administrator you have "
              L"not got the rights to write in the Registry. Please ignore this or contact the "
              L"Admin.\r\nError writing in the Registry!");
}

// An integer write of 4294967295 reads back as "-1", so values are kept in 32 bits and read as
// signed; a non-numeric integer write leaves the old value. DeleteKey matches without regard to
// case and removes the key with its subkeys, but not the sibling "a\bc" that shares a prefix.
TEST(MemoryStoreAccess, IntegerWritesAndKeyDeletion) {
    MemoryStore store;
    store.CreateKey(L"a\\b\\c", HKCU);
    store.CreateKey(L"a\\bc", HKCU);
    store.WriteValue(HKCU, L"a\\b\\c", L"n", L"4294967295", RegType::Integer);
    EXPECT_EQ(store.ReadValue(HKCU, L"a\\b\\c", L"n").value, L"-1");
    store.WriteValue(HKCU, L"a\\b\\c", L"n", L"zwölf", RegType::Integer);  // writes nothing
    EXPECT_EQ(store.ReadValue(HKCU, L"a\\b\\c", L"n").value, L"-1");
    store.DeleteKey(HKCU, L"A\\B");
    EXPECT_FALSE(store.HasKey(HKCU, L"a\\b\\c"));
    EXPECT_FALSE(store.HasKey(HKCU, L"a\\b"));
    EXPECT_TRUE(store.HasKey(HKCU, L"a\\bc"));
}

}  // namespace
}  // namespace vp
