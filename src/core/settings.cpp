/*
 * Reads the program's settings through a SettingsStore and turns each stored text into a checked
 * value, falling back to a default when the text is missing, unreadable or out of range. Most
 * readers go through the shared helpers Text, ReadInt, ReadOn and ReadDecimal. RunFirstStart
 * creates the keys, writes the initial values and writes the initialised marker last. RunUpgrade
 * compares the stored version with the running one, applies each older version's changes in
 * ascending order, and then records the running version. Two environment values, the true word and
 * the My Documents folder, are found on first use and cached.
 */
#include "core/settings.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <utility>
#include <vector>

#include "core/setting_text.h"
#include "core/settings_keys.h"
#include "texts/text_ids.h"

#ifndef VP_VERSION_MAJOR
// A build without the version macros reports 0.0.0.
#define VP_VERSION_MAJOR 0
#define VP_VERSION_MINOR 0
#define VP_VERSION_PATCH 0
#endif

namespace vp {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr uint32_t kMaxColour = 0xFFFFFF;
// Reminder values are numbered 1 to 50 in the reminder key.
constexpr int kReminderSlots = 50;

std::optional<uint32_t> ParseColour(std::wstring_view text) {
    // Negative numbers, numbers above kMaxColour and non-numbers give nullopt, so each caller
    // applies its own default.
    auto number = ParseIntegerIn(text, 0, kMaxColour);
    if (!number) return std::nullopt;
    return static_cast<uint32_t>(*number);
}

std::wstring Lower(std::wstring_view text) {
    std::wstring lower(text);
    // Used for a case-insensitive substring search in shell commands.
    for (auto& ch : lower) ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    return lower;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path + std::wstring(name);
}

// The digit at position index of an old version text ("4.6.12": 0 -> 4, 2 -> 6). Anything but
// a digit counts as 0, as does a missing character.
int VersionDigit(std::wstring_view version, size_t index) {
    // Only single characters are read, at positions 0 and 2; for "5.3.1" these give major 5 and
    // minor 3.
    if (index >= version.size()) return 0;
    wchar_t ch = version[index];
    return ch >= L'0' && ch <= L'9' ? ch - L'0' : 0;
}

// The note numbers a category entry lists after its name.
std::vector<std::wstring> CategoryMembers(std::wstring_view entry) {
    std::vector<std::wstring> members;
    // The text before the first ';' is the category's name and is skipped; an entry without ';'
    // lists no members.
    size_t start = entry.find(L';');
    if (start == std::wstring_view::npos) return members;
    ++start;
    while (start < entry.size()) {
        size_t end = entry.find(L';', start);
        if (end == std::wstring_view::npos) end = entry.size();
        // Empty pieces are dropped: "Name;1;;3;" gives "1" and "3".
        if (end > start) members.emplace_back(entry.substr(start, end - start));
        start = end + 1;
    }
    return members;
}

}  // namespace

// ---- small types -------------------------------------------------------------------------

std::wstring ProgramLocation::ExePath() const { return JoinPath(folder, fileName + L".exe"); }

// The quoted path keeps a folder with blanks in one piece in the Run value and in the shell
// commands.
std::wstring ProgramLocation::QuotedExePath() const { return L"\"" + ExePath() + L"\""; }

std::wstring ProgramVersion::Text() const {
    return std::to_wstring(major) + L"." + std::to_wstring(minor) + L"." +
           std::to_wstring(revision);
}

ProgramVersion RunningVersion() { return {VP_VERSION_MAJOR, VP_VERSION_MINOR, VP_VERSION_PATCH}; }

StartNote DecodeStartNote(std::wstring_view value) {
    StartNote start;
    // An empty value leaves every field at its default.
    if (value.empty()) return start;
    const wchar_t kind = value.front();
    std::wstring_view rest = value.substr(1);
    // The note number after the kind digit, from 0 to 999; "5x" gives note 0.
    auto note = [](std::wstring_view text) {
        return static_cast<int>(ParseIntegerIn(text, 0, 999).value_or(0));
    };
    // Only a lone digit 1 to 4 is the old form. "51" takes the '5' branch with note 1. A longer
    // value starting with 1 to 4, or any other first character, leaves the defaults.
    if (value.size() == 1 && kind >= L'1' && kind <= L'4') {
        // Old versions stored the note itself.
        start.kind = StartNote::Kind::OldDirect;
        start.note = kind - L'0';
    } else if (kind == L'5') {
        start.kind = StartNote::Kind::RememberLast;
        start.note = note(rest);
    } else if (kind == L'6') {
        start.kind = StartNote::Kind::ReopenFile;
        // A rest starting with '(' is not taken as a file name, and file stays empty.
        if (!rest.empty() && rest.front() != L'(') start.file = std::wstring(rest);
    } else if (kind == L'7') {
        start.kind = StartNote::Kind::Always;
        start.note = note(rest);
    }
    return start;
}

// ---- Settings ------------------------------------------------------------------------------

Settings::Settings(SettingsStore& store, SettingsEnvironment environment, TextLookup texts)
    : store_(store), environment_(std::move(environment)), texts_(std::move(texts)) {}

std::wstring Settings::GetText(int id, std::wstring_view german, std::wstring_view english) const {
    std::wstring text;
    // Same lookup rule as the registry message: the German default goes to the lookup, and English
    // is used when the result is empty.
    if (texts_) text = texts_(id, german);
    if (text.empty()) text = english;
    return text;
}

void Settings::WriteNumber(std::wstring_view name, int64_t value) {
    WriteText(name, std::to_wstring(value));
}

void Settings::WriteDecimal(std::wstring_view name, double value) {
    WriteText(name, FormatStoredDecimal(value));
}

std::optional<double> Settings::ReadDecimal(std::wstring_view name) {
    return ParseStoredDecimal(Text(name), environment_.decimalSeparator);
}

int Settings::ReadInt(std::wstring_view name, int64_t low, int64_t high, int fallback) {
    // Non-numbers and values outside low..high give the fallback. Every caller passes bounds
    // within the int range, so the cast keeps the value.
    return static_cast<int>(ParseIntegerIn(Text(name), low, high).value_or(fallback));
}

bool Settings::IsInitialised(SettingsStore& store) {
    // Static, so the marker can be checked before a Settings exists. Only the exact text "ja"
    // counts.
    return store.Get(setting::kInitialised) == L"ja";
}

std::optional<int> Settings::ReadLanguageOffset() {
    auto offset = ParseIntegerIn(Text(setting::kLanguage), 0, 20000);
    // Range-checked first, then IsLanguageOffset decides which values in 0..20000 are real
    // offsets.
    if (!offset || !IsLanguageOffset(static_cast<int>(*offset))) return std::nullopt;
    return static_cast<int>(*offset);
}

bool Settings::ReadTaskBar() { return ReadOn(setting::kTaskBar); }
// Top and left may be 0 and fall back to 10; width and height need at least 1 and fall back to
// 600.
int Settings::ReadTop() { return ReadInt(setting::kTop, 0, INT32_MAX, 10); }
int Settings::ReadLeft() { return ReadInt(setting::kLeft, 0, INT32_MAX, 10); }
int Settings::ReadWidth() { return ReadInt(setting::kWidth, 1, INT32_MAX, 600); }
int Settings::ReadHeight() { return ReadInt(setting::kHeight, 1, INT32_MAX, 600); }

bool Settings::ReadAlwaysOnTop() {
    const auto value = Text(setting::kAlwaysOnTop);
    // Only "1" or "j" is on; an empty or missing value is off.
    return value == L"1" || value == L"j";
}

int Settings::ReadLayoutMode() { return ReadInt(setting::kLayoutMode, 0, 3, 2); }
// These settings are on unless they hold exactly "0", so a missing value means on.
bool Settings::ReadStatusLine() { return Text(setting::kStatusLine) != L"0"; }
bool Settings::ReadClock() { return ReadOn(setting::kClock); }

// A stored 20 or 300 gives 0, which the existing comment calls opaque.
int Settings::ReadOpacity() {
    // Outside 25..250 the window would be (nearly) invisible or the value is garbage: opaque.
    return ReadInt(setting::kOpacity, 25, 250, 0);
}

int Settings::ReadAnimation() { return ReadInt(setting::kAnimation, 0, 2, 0); }
// Only the exact value "3" turns this on.
bool Settings::ReadSleepOnFocusLoss() { return Text(setting::kSleepOnFocusLoss) == L"3"; }
bool Settings::ReadStartNoSleep(SettingsStore& store) {
    return store.Get(setting::kStartNoSleep) == L"1";
}
bool Settings::ReadEscapeSleeps() { return Text(setting::kEscapeSleeps) != L"0"; }
bool Settings::ReadAutoFocus() { return ReadOn(setting::kAutoFocus); }
bool Settings::ReadAutoFocusRestore() { return ReadOn(setting::kAutoFocusRestore); }
bool Settings::ReadOpenUrlOnDoubleClick() { return ReadOn(setting::kOpenUrlOnDoubleClick); }
bool Settings::ReadDragText() { return ReadOn(setting::kDragText); }
int Settings::ReadCaretSize() { return ReadInt(setting::kCaretSize, 0, 99, 0); }
bool Settings::ReadFocuslessIgnoreChars() { return ReadOn(setting::kFocuslessIgnoreChars); }
bool Settings::ReadRemovableMediaWarning() { return ReadOn(setting::kRemovableMediaWarning); }
bool Settings::ReadKeepClipboard() { return ReadOn(setting::kKeepClipboard); }
bool Settings::ReadFaultLog() { return ReadOn(setting::kFaultLog); }
int Settings::ReadAutosaveMinutes() { return ReadInt(setting::kAutosaveMinutes, 0, 100000, 0); }

double Settings::ReadSeparatorRatio() {
    // The tree is the window width divided by this: at 1 or below it would fill the window.
    auto ratio = ReadDecimal(setting::kSeparatorRatio);
    // A stored "1", "0.5" or unreadable text gives 2.5; "4" gives 4.
    if (!ratio || *ratio <= 1.0 || *ratio > 1000.0) return 2.5;
    return *ratio;
}

int Settings::ReadSideNoteNumber() { return ReadInt(setting::kSideNoteNumber, 4, 999, 4); }

// The upper bound (1 << 29) - 1 = 536870911 has all 29 bits set; anything larger or negative reads
// as 0, all expanded.
uint32_t Settings::ReadNodeCollapse() {
    // Bits 0..28 for categories 1 to 29.
    return static_cast<uint32_t>(ReadInt(setting::kCollapsedCategories, 0, (1 << 29) - 1, 0));
}

std::wstring Settings::ReadRecentFile(int n) {
    // Only slots 2 to 6 are read; any other n gives empty text without touching the store.
    if (n < 2 || n > 6) return {};
    return Text(setting::kRecentFilePrefix + std::to_wstring(n));
}

NoteColours Settings::ReadColours() {
    NoteColours colours;
    // A non-blank window colour marks the current format. Each of the three colours then falls
    // back to its default on its own.
    if (!TrimBlanks(Text(setting::kWindowColour)).empty()) {
        colours.window = ParseColour(Text(setting::kWindowColour)).value_or(12632256);
        colours.noteBackground =
            ParseColour(Text(setting::kNoteBackgroundColour)).value_or(8421376);
        colours.noteText = ParseColour(Text(setting::kNoteTextColour)).value_or(kWhite);
        return colours;
    }

    // Old versions kept a named scheme in `farbe` and a custom colour in `farbeben`.
    const std::wstring scheme = Text(setting::kLegacyColourScheme);
    // A store with neither format keeps the defaults from NoteColours.
    if (scheme.empty()) return colours;  // the defaults; nothing is written back

    auto schemeColours = [&](std::wstring_view name) -> std::optional<NoteColours> {
        if (name == L"w") return NoteColours{environment_.buttonFaceColour, kWhite, kBlack};
        if (name == L"g") return NoteColours{49344, 32896, kWhite};
        if (name == L"r") return NoteColours{255, 33023, kWhite};
        if (name == L"ge") return NoteColours{65535, 8438015, kBlack};
        if (name == L"gr") return NoteColours{65280, 8438015, kBlack};
        if (name == L"ben") {
            auto custom = ParseColour(Text(setting::kLegacyCustomColour));
            if (!custom) return std::nullopt;
            // The background is the custom colour shifted by 4000: custom 3000 gives 7000, custom
            // 10000 gives 6000. Text is white below 8388608, black otherwise.
            const uint32_t background = *custom <= 4000 ? *custom + 4000 : *custom - 4000;
            return NoteColours{*custom, background, background < 8388608 ? kWhite : kBlack};
        }
        return std::nullopt;
    };
    // An unknown scheme name, or "ben" with an unreadable custom colour, falls back to "g".
    // schemeColours(L"g") always returns a value, so the dereference has one to read.
    colours = schemeColours(scheme).value_or(*schemeColours(L"g"));
    // The converted colours are written in the current format and both legacy values removed, so
    // the conversion happens only once per store.
    WriteNumber(setting::kWindowColour, colours.window);
    WriteNumber(setting::kNoteBackgroundColour, colours.noteBackground);
    WriteNumber(setting::kNoteTextColour, colours.noteText);
    store_.Remove(setting::kLegacyColourScheme);
    store_.Remove(setting::kLegacyCustomColour);
    return colours;
}

std::optional<double> Settings::ReadFontSize() {
    auto size = ReadDecimal(setting::kFontSize);
    // Sizes from 1 to 2048 are kept; anything else, or unreadable text, gives nullopt.
    if (!size || *size < 1.0 || *size > 2048.0) return std::nullopt;
    return size;
}

std::wstring Settings::ReadFontName() {
    // A face name has at most 31 characters; anything longer is not one.
    auto name = Text(setting::kFontName);
    // A name longer than 31 characters is dropped, leaving empty text.
    return name.size() <= 31 ? name : std::wstring();
}

std::optional<bool> Settings::ReadFontFlag(std::wstring_view name) {
    const std::wstring stored = Text(name);
    const auto value = TrimBlanks(stored);
    if (value.empty()) return std::nullopt;
    // A number decides first: "0" is false, "5" or "-1" true. Words are compared without case.
    if (auto number = ParseInteger(value)) return *number != 0;
    // Old versions wrote the system's word for True or False.
    return EqualsNoCase(value, L"True") || EqualsNoCase(value, TrueWord());
}

const std::wstring& Settings::TrueWord() {
    if (environment_.findTrueWord) {
        // exchange clears findTrueWord before calling it, so the lookup runs at most once;
        // afterwards the cached trueWord is returned. MyDocuments below works the same way.
        environment_.trueWord = std::exchange(environment_.findTrueWord, nullptr)();
    }
    return environment_.trueWord;
}

const std::wstring& Settings::MyDocuments() {
    if (environment_.findMyDocuments) {
        environment_.myDocuments = std::exchange(environment_.findMyDocuments, nullptr)();
    }
    return environment_.myDocuments;
}

int Settings::ReadFontCharset() {
    // The fallback is the system charset clamped to 0..255, the same value RunFirstStart writes.
    return ReadInt(setting::kFontCharset, 0, 255, std::clamp(environment_.systemCharset, 0, 255));
}

bool Settings::ReadNoteLocked() { return ReadOn(setting::kNoteLocked); }

int Settings::ReadStripEdge() { return ReadInt(setting::kStripEdge, 0, 2, 0); }

int Settings::ReadStripPosition(int screenWidthTwips) {
    // An unreadable value or 0 gives 1920, and a negative value gives 1. A value beyond the width
    // minus 30 is pulled in to the width minus 51: with width 15360, a stored 15340 gives 15309.
    const int64_t position = ParseInteger(Text(setting::kStripPosition)).value_or(0);
    if (position == 0) return 1920;
    if (position < 0) return 1;
    if (position > static_cast<int64_t>(screenWidthTwips) - 30) return screenWidthTwips - 51;
    return static_cast<int>(position);
}

int Settings::ReadStripLength() {
    // Anything below 6, including unreadable text read as 0, gives 30; ReadStripThickness below
    // does the same with 20.
    const int64_t length = ParseIntegerIn(Text(setting::kStripLength), 0, INT32_MAX).value_or(0);
    return length < 6 ? 30 : static_cast<int>(length);
}

int Settings::ReadStripThickness() {
    const int64_t thickness =
        ParseIntegerIn(Text(setting::kStripThickness), 0, INT32_MAX).value_or(0);
    return thickness < 6 ? 20 : static_cast<int>(thickness);
}

std::optional<uint32_t> Settings::ReadStripColour() {
    return ParseColour(Text(setting::kStripColour));
}
int Settings::ReadWakeDelay() { return ReadInt(setting::kWakeDelay, 0, 600000, 0); }
int Settings::ReadWakeMethod() { return ReadInt(setting::kWakeMethod, 0, 2, 0); }
int Settings::ReadWakeHotkey() { return ReadInt(setting::kWakeHotkey, 0, 255, 0); }
int Settings::ReadWakeHotkeyModifiers() { return ReadInt(setting::kWakeHotkeyModifiers, 0, 7, 0); }

bool Settings::ReadVolumeKeysOn() { return ReadOn(setting::kVolumeKeys); }
// The defaults 118 and 117 are the same values RunFirstStart writes.
int Settings::ReadLouderKey() { return ReadInt(setting::kLouderKey, 0, 255, 118); }
int Settings::ReadSofterKey() { return ReadInt(setting::kSofterKey, 0, 255, 117); }
int Settings::ReadMuteKey() { return ReadInt(setting::kMuteKey, 0, 255, 0); }
int Settings::ReadFullVolumeKey() { return ReadInt(setting::kFullVolumeKey, 0, 255, 0); }
bool Settings::ReadVolumeScale() { return ReadOn(setting::kVolumeScale); }
bool Settings::ReadLogScale() { return ReadOn(setting::kLogScale); }

int64_t Settings::CountStart() {
    // Returns the count before this start and stores one more, capped at INT32_MAX. A stored "48"
    // returns 48 and writes 49; unreadable text returns 0 and writes 1.
    const int64_t count = ParseIntegerIn(Text(setting::kStartCount), 0, INT32_MAX).value_or(0);
    WriteNumber(setting::kStartCount, std::min<int64_t>(count + 1, INT32_MAX));
    return count;
}

double Settings::ReadUsageMinutes() {
    // fabs turns a negative stored total positive; unreadable text counts as 0.
    return std::fabs(ReadDecimal(setting::kUsageMinutes).value_or(0.0));
}

void Settings::AddUsageMinutes(double minutes) {
    // A clock set back during the run must not take minutes away.
    if (!std::isfinite(minutes) || minutes < 0) minutes = 0;
    // Read, add and write back in the stored decimal form, so the total is kept with 15
    // significant digits.
    WriteDecimal(setting::kUsageMinutes, ReadUsageMinutes() + minutes);
}

bool Settings::ReadDonationDeclined() {
    const auto value = Text(setting::kNoDonation);
    return value == L"1" || value == L"2";
}

bool Settings::ReadReceiveAtStart() { return ReadOn(setting::kReceiveAtStart); }
bool Settings::ReadFocuslessHintOff() { return ReadOn(setting::kFocuslessHintOff); }
bool Settings::ReadSaveAsHintOff() { return ReadOn(setting::kSaveAsHintOff); }

// ---- values outside the key ---------------------------------------------------------------

void Settings::WriteAutostartEntry() {
    // The Run key is created first so that the value write has a key to go into.
    store_.CreateKey(kRunKey, RegRoot::CurrentUser);
    // Quoted, so that a folder with blanks cannot make the system start another program.
    store_.WriteValue(RegRoot::CurrentUser, kRunKey, kRunValue,
                      environment_.program.QuotedExePath());
}

bool Settings::IsOwnAutostartEntry(std::wstring_view runValue) const {
    runValue = TrimBlanks(runValue);
    // One pair of surrounding quotes is stripped, so the quoted form written above and an unquoted
    // path both match. The comparison ignores case.
    if (runValue.size() >= 2 && runValue.front() == L'"' && runValue.back() == L'"')
        runValue = runValue.substr(1, runValue.size() - 2);
    return EqualsNoCase(runValue, environment_.program.ExePath());
}

std::wstring Settings::TextFileClass() {
    // The default value of ".txt" in the classes root names the text file class; when it is empty,
    // "txtfile" is used.
    auto textClass = store_.ReadValue(RegRoot::ClassesRoot, L".txt", L"").value;
    return textClass.empty() ? L"txtfile" : textClass;
}

std::wstring Settings::ShellVerbsBase(std::wstring_view textClass) const {
    const std::wstring classPath = std::wstring(textClass) + L"\\Shell\\";
    // On the NT family the verbs live under the user's Software\Classes, giving
    // "Software\Classes\txtfile\Shell\"; otherwise "txtfile\Shell\" directly in the classes root.
    return environment_.ntFamily ? L"Software\\Classes\\" + classPath : classPath;
}

void Settings::WriteShellVerbs() {
    // The root matches the path ShellVerbsBase chooses for the same family.
    const RegRoot root = environment_.ntFamily ? RegRoot::CurrentUser : RegRoot::ClassesRoot;
    const std::wstring base = ShellVerbsBase(TextFileClass());
    const std::wstring program = environment_.program.QuotedExePath();
    auto writeVerb = [&](std::wstring_view verb, const std::wstring& caption,
                         const std::wstring& command) {
        const std::wstring verbKey = base + std::wstring(verb);
        const std::wstring commandKey = verbKey + L"\\Command";
        // Both keys are created before their default values are written.
        store_.CreateKey(verbKey, root);
        store_.CreateKey(commandKey, root);
        store_.WriteValue(root, verbKey, L"", caption);
        store_.WriteValue(root, commandKey, L"", command);
    };
    writeVerb(L"VellumpadO",
              GetText(kTextOpenWithVellumpad, L"Mit Vellumpad öffnen", L"Open with Vellumpad"),
              program + L" %1");
    // %1 receives the file; this second verb adds the /txeign switch in front of it.
    writeVerb(L"VellumpadN",
              GetText(kTextAddToVellumpad, L"Zur Vellumpad Notiz hinzufügen", L"Add to Vellumpad"),
              program + L" /txeign %1");
}

void Settings::MoveShellVerbsToUser() {
    // Old versions wrote the verbs machine-wide; on the NT family they belong to the user.
    const std::wstring classPath = TextFileClass() + L"\\Shell\\";
    const std::wstring ownExe = Lower(L"\\" + environment_.program.fileName + L".exe");
    bool moved = false;
    for (std::wstring_view verb : {L"VellumpadO", L"VellumpadN"}) {
        const std::wstring verbKey = classPath + std::wstring(verb);
        const auto command =
            store_.ReadValue(RegRoot::ClassesRoot, verbKey + L"\\Command", L"").value;
        // Verbs without a command, or pointing at another program, are left alone.
        if (command.empty() || Lower(command).find(ownExe) == std::wstring::npos) continue;
        // The machine-wide verb is deleted here, and both verbs are rewritten once, under the
        // user, after the loop.
        store_.DeleteKey(RegRoot::ClassesRoot, verbKey);
        moved = true;
    }
    if (moved) WriteShellVerbs();
}

// ---- first start ---------------------------------------------------------------------------

std::wstring Settings::DefaultSideNoteEntry(int number) const {
    // Tab, the text, a blank, the number and '_'. CleanUpStore appends '_' to side-note entries
    // that lack it.
    return L"\t" + GetText(kTextVellumpad, L"Zwischennotiz", L"Vellumpad") + L" " +
           std::to_wstring(number) + L"_";
}

std::wstring Settings::CalculatorEntry() const {
    return GetText(kTextCalculator, L"&Taschenrechner", L"Calculator") + L"<calc.exe";
}

void Settings::AddCalculatorEntry(bool firstFreeSlot) {
    // Without the system calculator nothing is written, not even the Prog key.
    if (!environment_.systemCalculatorExists) return;
    const std::wstring entry = CalculatorEntry();
    store_.CreateKey(kProgKey, RegRoot::CurrentUser);
    if (!firstFreeSlot) {
        // On a first start slot "0" is written directly, overwriting whatever it holds.
        store_.WriteValue(RegRoot::CurrentUser, kProgKey, L"0", entry);
        return;
    }
    // Any slot from 0 to 9 already holding the exact entry ends the search. Otherwise the lowest
    // empty slot gets the entry; with all ten taken nothing is written.
    int freeSlot = -1;
    for (int slot = 0; slot <= 9; ++slot) {
        const auto value = store_.ReadValue(RegRoot::CurrentUser, kProgKey, std::to_wstring(slot));
        if (value.value == entry) return;  // already there
        if (value.value.empty() && freeSlot < 0) freeSlot = slot;
    }
    if (freeSlot >= 0)
        store_.WriteValue(RegRoot::CurrentUser, kProgKey, std::to_wstring(freeSlot), entry);
}

void Settings::RunFirstStart(int languageOffset) {
    // The three keys are created before any value is written into them.
    store_.CreateKey(kMainKey, RegRoot::CurrentUser);
    store_.CreateKey(kProgKey, RegRoot::CurrentUser);
    store_.CreateKey(kRemindKey, RegRoot::CurrentUser);

    WriteText(setting::kLastVersion, RunningVersion().Text());
    WriteNumber(setting::kLanguage, languageOffset);
    struct Initial {
        std::wstring_view name, value;
    };
    // Written as text, in table order, into the main key.
    static constexpr Initial kInitialValues[] = {
        {setting::kTaskBar, L"0"},
        {setting::kAlwaysOnTop, L"1"},
        {setting::kLayoutMode, L"2"},
        {setting::kStatusLine, L"1"},
        {setting::kClock, L"1"},
        {setting::kEscapeSleeps, L"1"},
        {setting::kAutoFocus, L"1"},
        {setting::kAutoFocusRestore, L"0"},
        {setting::kOpenUrlOnDoubleClick, L"1"},
        {setting::kDragText, L"1"},
        {setting::kCaretSize, L"0"},
        {setting::kFocuslessIgnoreChars, L"1"},
        {setting::kAutosaveMinutes, L"3"},
        {setting::kSeparatorRatio, L"2.5"},
        {setting::kStartNote, L"51"},
        {setting::kSideNoteNumber, L"4"},
        {setting::kCollapsedCategories, L"0"},
        {setting::kWindowColour, L"12632256"},
        {setting::kNoteBackgroundColour, L"8421376"},
        {setting::kStripEdge, L"0"},
        {setting::kStripPosition, L"3000"},
        {setting::kStripLength, L"200"},
        {setting::kStripThickness, L"70"},
        {setting::kWakeDelay, L"40"},
        {setting::kWakeMethod, L"0"},
        {setting::kWakeHotkey, L"81"},
        {setting::kWakeHotkeyModifiers, L"3"},
        {setting::kLouderKey, L"118"},
        {setting::kSofterKey, L"117"},
        {setting::kMuteKey, L"0"},
        {setting::kFullVolumeKey, L"0"},
        {setting::kVolumeScale, L"1"},
        {setting::kStartCount, L"1"},
        {L"ErAuftrGes", L"0"},
    };
    for (const auto& initial : kInitialValues) WriteText(initial.name, initial.value);
    // The note text colour is the one first-start value written as a number.
    store_.WriteValue(RegRoot::CurrentUser, kMainKey, setting::kNoteTextColour, L"16777215",
                      RegType::Integer);
    // The animation setting is "1" only on Windows 2000 or later.
    WriteText(setting::kAnimation, environment_.windows2000OrLater ? L"1" : L"0");
    WriteNumber(setting::kFontCharset, std::clamp(environment_.systemCharset, 0, 255));
    // With no My Documents folder, "{app}" is stored instead of a path. MyDocuments() is looked up
    // once and cached for the second call.
    WriteText(setting::kNotesFolder, MyDocuments().empty() ? std::wstring(L"{app}")
                                                           : JoinPath(MyDocuments(), L"Vellumpad"));

    // Default categories with side notes 1 to 4.
    WriteText(L"zzK1",
              GetText(kTextPersonalNotes, L"Persönliche Notizen", L"Personal notes") + L";1;2;");
    // A category entry is the name followed by its member note numbers, each ended by ';'.
    WriteText(L"zzK2",
              GetText(kTextProfessionalNotes, L"Geschäftliche Notizen", L"Professional notes") +
                  L";3;4;");
    // The count 2 matches the two categories zzK1 and zzK2 written above.
    WriteText(setting::kCategoryCount, L"2");
    for (int note = 1; note <= 4; ++note)
        WriteText(setting::kSideNotePrefix + std::to_wstring(note), DefaultSideNoteEntry(note));

    AddCalculatorEntry(false);
    WriteAutostartEntry();
    WriteShellVerbs();
    // Written last, so a first start that stops early leaves IsInitialised false.
    WriteText(setting::kInitialised, L"ja");
}

// ---- upgrades ------------------------------------------------------------------------------

void Settings::RebuildFirstCategory() {
    // "Zx" followed by each side note from 4 to 99 that has an entry. Notes 1 to 3 are not listed;
    // the 5.3 step adds them through RepairFirstCategory.
    std::wstring entry = L"Zx;";
    for (int note = 4; note <= 99; ++note)
        if (!Text(setting::kSideNotePrefix + std::to_wstring(note)).empty())
            entry += std::to_wstring(note) + L";";
    WriteText(L"zzK1", entry);
}

void Settings::RepairFirstCategory() {
    std::wstring entry = Text(L"zzK1");
    const size_t firstSeparator = entry.find(L';');
    // An entry without ';' has no member list and is replaced as a whole.
    if (entry.empty() || firstSeparator == std::wstring::npos) {
        entry = L"Zx;1;2;3;";
    } else {
        // Compare whole members: "11;" does not name note 1.
        const auto members = CategoryMembers(entry);
        std::wstring missing;
        for (std::wstring_view note : {L"1", L"2", L"3"})
            if (std::find(members.begin(), members.end(), note) == members.end())
                missing += std::wstring(note) + L";";
        // Missing members are inserted right after the name: "Zx;4;11;" becomes "Zx;1;2;3;4;11;".
        entry.insert(firstSeparator + 1, missing);
    }
    WriteText(L"zzK1", entry);
    for (int note = 1; note <= 3; ++note) {
        const std::wstring name = setting::kSideNotePrefix + std::to_wstring(note);
        // Side notes 1 to 3 get a default entry only where they have none.
        if (Text(name).empty()) WriteText(name, DefaultSideNoteEntry(note));
    }
}

void Settings::UpgradeStartNoteBelow50() {
    // Version 5.0 inserted a kind before the old kinds 4 and up.
    std::wstring startNote = Text(setting::kStartNote);
    if (startNote.empty() || startNote.front() < L'4' || startNote.front() > L'8') return;
    // Only a first character from 4 to 8 moves up by one: "51" becomes "61" and "4" becomes "5".
    startNote.front() = static_cast<wchar_t>(startNote.front() + 1);
    WriteText(setting::kStartNote, startNote);
}

UpgradeOutcome Settings::RunUpgrade(const UpgradeHooks& hooks) {
    const std::wstring stored = Text(setting::kLastVersion);
    const ProgramVersion running = RunningVersion();
    // Exact text equality; with the same version nothing is written.
    if (stored == running.Text()) return UpgradeOutcome::SameVersion;

    // An empty or unreadable stored version reads as 0.0, so every step below runs.
    const int major = VersionDigit(stored, 0), minor = VersionDigit(stored, 2);
    // A store from a newer version only gets the running version written; none of the upgrade
    // steps run.
    if (major > running.major || (major == running.major && minor > running.minor)) {
        WriteText(setting::kLastVersion, running.Text());
        return UpgradeOutcome::StoreIsNewer;
    }
    auto below = [&](int wantMajor, int wantMinor) {
        return major < wantMajor || (major == wantMajor && minor < wantMinor);
    };

    // The blocks are cumulative: a store from 4.6 runs below(4, 7) and every later block, in
    // order.
    if (below(4, 1)) {
        const auto machineRun = store_.ReadValue(RegRoot::LocalMachine, kRunKey, kRunValue);
        if (!machineRun.value.empty()) {
            // The machine-wide Run value is moved into the user's Run key.
            store_.DeleteValue(RegRoot::LocalMachine, kRunKey, kRunValue);
            WriteAutostartEntry();
        }
    }
    if (below(4, 5)) WriteText(setting::kAutosaveMinutes, L"3");
    if (below(4, 6)) {
        WriteText(setting::kWakeMethod, L"0");
        WriteText(setting::kWakeHotkey, L"81");
        WriteText(setting::kWakeHotkeyModifiers, L"3");
        WriteText(setting::kAutoFocus, L"1");
    }
    if (below(4, 7)) {  // 4.6 or below
        // The hook is optional; without one, legacy reminders are left as they are.
        if (hooks.migrateLegacyReminders) hooks.migrateLegacyReminders(store_);
        WriteText(setting::kSideNoteNumber, L"4");
    }
    if (below(5, 0)) {
        WriteText(setting::kOpenUrlOnDoubleClick, L"1");
        WriteText(setting::kTaskBar, L"0");
        UpgradeStartNoteBelow50();
        for (int slot = 1; slot <= kReminderSlots; ++slot) {
            const std::wstring name = L"Pfad" + std::to_wstring(slot);
            // Slots 1 to 50 are checked; a matching value is replaced whole by "VLAD6".
            const auto action = store_.ReadValue(RegRoot::CurrentUser, kRemindKey, name).value;
            // "VLAD5" showed the main note before 5.0; it is "VLAD6" now.
            if (action.starts_with(L"VLAD") && action.size() >= 5 && action[4] == L'5')
                store_.WriteValue(RegRoot::CurrentUser, kRemindKey, name, L"VLAD6");
        }
    }
    if (below(5, 2)) {
        RebuildFirstCategory();
        // The layout mode becomes "1" when the legacy drawing bar was "1", else "0"; the legacy
        // value is removed after.
        WriteText(setting::kLayoutMode, Text(setting::kLegacyDrawingBar) == L"1" ? L"1" : L"0");
        store_.Remove(setting::kLegacyDrawingBar);
    }
    if (below(5, 3)) {
        WriteText(setting::kDragText, L"1");
        WriteText(setting::kVolumeScale, L"1");
        RepairFirstCategory();
    }
    if (below(5, 4)) {
        // The store cleanup runs before the other changes of this step.
        CleanUpStore();
        WriteText(setting::kFocuslessIgnoreChars, L"1");
        const std::wstring startNote = Text(setting::kStartNote);
        // A lone start-note digit 1 to 4 becomes "7" plus that digit: "3" becomes "73", which
        // DecodeStartNote reads as Always with note 3.
        if (startNote.size() == 1 && startNote[0] >= L'1' && startNote[0] <= L'4')
            WriteText(setting::kStartNote, L"7" + startNote);
        if (environment_.ntFamily) MoveShellVerbsToUser();
        AddCalculatorEntry(true);
    }
    // The running version is recorded only after every step has run.
    WriteText(setting::kLastVersion, running.Text());
    return UpgradeOutcome::Upgraded;
}

void Settings::CleanUpStore() {
    for (int note = 1; note <= 99; ++note) {
        const std::wstring name = setting::kSideNotePrefix + std::to_wstring(note);
        const RegRead entry = store_.ReadValue(RegRoot::CurrentUser, kMainKey, name);
        // A missing side note is skipped, an empty one removed, and any other gets a trailing '_'
        // if it lacks one.
        if (entry.notFound) continue;
        if (entry.value.empty())
            store_.Remove(name);
        else if (!entry.value.ends_with(L'_'))
            WriteText(name, entry.value + L"_");
    }

    // With the key in place a missing Name reads as "not found" rather than as empty.
    store_.CreateKey(kRemindKey, RegRoot::CurrentUser);
    // A slot counts as used when its Name is missing or non-empty. Only an existing empty Name
    // deletes that slot's six values.
    int lastSlot = 0;
    for (int slot = 1; slot <= kReminderSlots; ++slot) {
        const std::wstring number = std::to_wstring(slot);
        const RegRead name = store_.ReadValue(RegRoot::CurrentUser, kRemindKey, L"Name" + number);
        if (name.notFound || !name.value.empty()) {
            lastSlot = slot;
            continue;
        }
        for (std::wstring_view value :
             {L"Name", L"Datum", L"Pfad", L"Sound", L"auftrVerp", L"Zeit"})
            store_.DeleteValue(RegRoot::CurrentUser, kRemindKey, std::wstring(value) + number);
    }
    // The reminder count becomes the highest slot that was not cleared.
    store_.WriteValue(RegRoot::CurrentUser, kRemindKey, L"ErAuftrGes", std::to_wstring(lastSlot));

    int lastCategory = 0;
    for (int category = 1; category <= 10; ++category) {
        const std::wstring name = setting::kCategoryPrefix + std::to_wstring(category);
        const RegRead entry = store_.ReadValue(RegRoot::CurrentUser, kMainKey, name);
        // Among categories 1 to 10, a non-empty entry raises lastCategory and an existing empty
        // one is removed. Gaps are not closed up.
        if (!entry.value.empty())
            lastCategory = category;
        else if (!entry.notFound)
            store_.Remove(name);
    }
    // With no category left, the count written is 10.
    WriteNumber(setting::kCategoryCount, lastCategory == 0 ? 10 : lastCategory);
}

}  // namespace vp
