/*
 * Turns the options dialog's stored settings into OptionsValues and back, without any window.
 * LoadOptions reads the settings store and the running state into one OptionsValues. CheckOptions
 * then tests the edited values in a fixed order and stops at the first failing text id.
 * WriteOptions writes them back in a fixed order, while WriteWakeHotkey is kept separate so the
 * hotkey values can be stored after the caller has registered the hotkey. The list helpers map
 * list indices to stored values for volume keys, languages and the start note, and the preview
 * helpers convert the wake strip's place between screen twips and the small preview picture.
 */
#include "options/options_model.h"

#include <algorithm>
#include <cmath>

#include "core/setting_text.h"
#include "core/settings_keys.h"
#include "notes/side_note_entry.h"
#include "texts/catalogue.h"

namespace vp {

namespace {

// Blanks around the text are trimmed before parsing, so " 42 " reads as 42; text ParseInteger
// rejects gives nullopt.
std::optional<int64_t> Number(std::wstring_view text) { return ParseInteger(TrimBlanks(text)); }

// Both bounds are inclusive, and text that does not parse counts as out of range.
bool InRange(std::wstring_view text, int64_t low, int64_t high) {
    const auto value = Number(text);
    return value && *value >= low && *value <= high;
}

// Text that does not parse is stored as "0" rather than as typed; " 15 " becomes "15".
std::wstring Normalised(std::wstring_view text) {
    return std::to_wstring(Number(text).value_or(0));
}

std::wstring WithoutTrailingSlash(std::wstring_view path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.remove_suffix(1);
    return std::wstring(path);
}

// An offset missing from the catalogue gives an empty name rather than a null pointer, so the
// choice list always holds a string.
const wchar_t* LanguageName(int offset) {
    for (const auto& language : texts::Languages()) {
        if (language.offset == offset) return language.name;
    }
    return L"";
}

// Value names of the four volume lists, Down, Mute, Up, Max.
constexpr std::wstring_view kVolumeKeyValues[4] = {setting::kSofterKey, setting::kMuteKey,
                                                   setting::kLouderKey, setting::kFullVolumeKey};

}  // namespace

// ---- lists ----------------------------------------------------------------------------------

int VolumeKeyCode(int index) {
    // Index 1 gives 112 and index 12 gives 123, the header's F1..F12 codes.
    if (index >= 1 && index <= 12) return 111 + index;       // F1..F12
    // Index 13 gives 48 and index 22 gives 57, the digits in order.
    if (index >= 13 && index <= 22) return 48 + index - 13;  // 0..9
    // Indices 23..26 are the four operator keys in the same order as VolumeKeyCaption; index 0 and
    // anything else give 0, the "Off" code.
    switch (index) {
        case 23:
            return 107;
        case 24:
            return 109;
        case 25:
            return 106;
        case 26:
            return 111;
        default:
            return 0;
    }
}

// Index 0 is skipped because its code 0 would also match, so both code 0 and any unlisted code
// fall through to index 0; code 57 returns 22.
int VolumeKeyIndex(int code) {
    for (int index = 1; index < kVolumeKeyItemCount; ++index) {
        if (VolumeKeyCode(index) == code) return index;
    }
    return 0;
}

// Uses the same index layout as VolumeKeyCode, so captions and codes stay aligned; index 15 gives
// "2", and index 0 or any unlisted index shows offText.
std::wstring VolumeKeyCaption(int index, std::wstring_view offText) {
    if (index >= 1 && index <= 12) return L"F" + std::to_wstring(index);
    if (index >= 13 && index <= 22) return std::wstring(1, static_cast<wchar_t>(L'0' + index - 13));
    switch (index) {
        case 23:
            return L"+";
        case 24:
            return L"-";
        case 25:
            return L"*";
        case 26:
            return L"/";
        default:
            return std::wstring(offText);
    }
}

// The array is built on the first call and kept, so the catalogue names are looked up only once;
// its order is the list order that LanguageIndex and LanguageOffsetFor index into, and each
// restart message is written in its own language.
const std::array<LanguageChoice, kLanguageChoiceCount>& LanguageChoices() {
    static const std::array<LanguageChoice, kLanguageChoiceCount> choices{{
        {LanguageName(0), 0,
         L"Bitte starten Sie Vellumpad neu, damit die Sprachänderung wirksam wird."},
        {LanguageName(400), 400,
         L"Please restart Vellumpad for the language change to take effect."},
        {LanguageName(1900), 1900,
         L"Veuillez redémarrer Vellumpad pour que le changement de la langue puisse entrer en "
         L"vigueur."},
        {LanguageName(5900), 5900,
         L"Om de veranderingen door te voeren dient u Vellumpad opnieuw te starten."},
        {LanguageName(3900), 3900, L"Zmiana języka wymaga ponownego uruchomienia Vellumpad."},
        {LanguageName(9900), 9900,
         L"Sírvase reiniciar Vellumpad, para que se realice el cambio de idioma."},
        {LanguageName(7900), 7900, L"Stara om Vellumpad för att språkändringar ska få effekt."},
        {LanguageName(11900), 11900,
         L"Reporni\u0163i Vellumpad pentru ca schimbarea limbii s\u0103 devin\u0103 "
         L"efectiv\u0103."},
    }};
    return choices;
}

// German mode forces offset 0 whatever the running offset is; an offset not in the list falls back
// to index 1, the entry with offset 400.
int LanguageIndex(int runningOffset, bool germanMode) {
    const int offset = germanMode ? 0 : runningOffset;
    const auto& choices = LanguageChoices();
    for (int i = 0; i < kLanguageChoiceCount; ++i) {
        if (choices[i].offset == offset) return i;
    }
    return 1;
}

int LanguageOffsetFor(int languageIndex) {
    // An index outside the list stores 400, the same entry LanguageIndex falls back to.
    if (languageIndex < 0 || languageIndex >= kLanguageChoiceCount) return 400;
    return LanguageChoices()[languageIndex].offset;
}

std::vector<StartNoteItem> StartNoteItems(SettingsStore& store, const StartNoteCaptions& captions) {
    using Kind = StartNoteItem::Kind;
    // The four fixed items come first so their positions 0..3 match the layout StartNoteIndex and
    // StartNoteValue expect; the separator is a plain run of 62 dashes.
    std::vector<StartNoteItem> items = {{Kind::MainNote, 0, captions.mainNote},
                                        {Kind::LastNote, 0, captions.lastNote},
                                        {Kind::LastFile, 0, captions.lastFile},
                                        {Kind::Separator, 0, std::wstring(62, L'-')}};
    // Remembers whether note 5 was empty so that note 6 can decide to stop the scan.
    bool fiveMissing = false;
    for (int note = 1; note <= 99; ++note) {
        const std::wstring entry = store.Get(SideNoteValueName(note));
        if (note == 5) fiveMissing = entry.empty();
        // Notes are numbered without gaps in practice: two missing in a row end the scan.
        if (note == 6 && fiveMissing && entry.empty()) break;
        // Other empty entries are skipped without ending the scan: notes 1, 2 and 4 give items at
        // positions 4, 5 and 6 with note numbers 1, 2 and 4.
        if (entry.empty()) continue;
        items.push_back(
            {Kind::SideNote, note, std::to_wstring(note) + L" " + ParseSideNoteEntry(entry).name});
    }
    return items;
}

int StartNoteIndex(std::wstring_view stored, const std::vector<StartNoteItem>& items) {
    using Kind = StartNoteItem::Kind;
    std::wstring value(stored);
    // An empty value or a single digit 1..4 is treated as "5", so it selects the last note opened.
    if (value.empty() || (value.size() == 1 && value[0] >= L'1' && value[0] <= L'4')) value = L"5";
    // Returns the first item with this kind and note, or 0 (the main note) when none matches, such
    // as a stored side note whose entry is now empty.
    auto find = [&](Kind kind, int note) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind == kind && items[i].note == note) return static_cast<int>(i);
        }
        return 0;
    };
    // Only the first character picks the kind: "0" and unknown values select the main note, "5..."
    // and "6..." ignore their tail, and "7n" needs n in 1..99, so "742" finds side note 42.
    switch (value[0]) {
        case L'5':
            return find(Kind::LastNote, 0);
        case L'6':
            return find(Kind::LastFile, 0);
        case L'7': {
            const auto note = ParseIntegerIn(std::wstring_view(value).substr(1), 1, 99);
            return note ? find(Kind::SideNote, static_cast<int>(*note)) : 0;
        }
        default:
            return 0;
    }
}

// The inverse of StartNoteIndex: "5" plus the selected button digit clamped to 0..4, "6" with a
// fixed tail, or "7" plus the note number, so side note 12 gives "712".
std::optional<std::wstring> StartNoteValue(const StartNoteItem& item, int selectedButton) {
    using Kind = StartNoteItem::Kind;
    switch (item.kind) {
        case Kind::MainNote:
            return L"0";
        case Kind::LastNote:
            return L"5" + std::to_wstring(std::clamp(selectedButton, 0, 4));
        case Kind::LastFile:
            // The tail after "6" is fixed text; StartNoteIndex reads only the first character, so
            // the tail never affects loading.
            return L"6(Unbekannt)";
        case Kind::Separator:
            return std::nullopt;
        case Kind::SideNote:
            return L"7" + std::to_wstring(item.note);
    }
    // Reached only for a Kind value outside the enumerators.
    return std::nullopt;
}

// ---- load ---------------------------------------------------------------------------------------

OptionsValues LoadOptions(Settings& settings, const RunningOptions& running,
                          const std::vector<StartNoteItem>& startNotes) {
    // Fields not set below keep OptionsValues' defaults; for example, transparency stays 200 when
    // the stored opacity is 0.
    OptionsValues v;
    SettingsStore& store = settings.store();
    auto runValue = [&](RegRoot root) {
        return store.ReadValue(root, Settings::kRunKey, Settings::kRunValue).value;
    };
    const std::wstring userRun = runValue(RegRoot::CurrentUser);
    // The user's Run value decides when it is non-empty; the machine-wide value is read only when
    // the user's is empty.
    v.autostart = !userRun.empty() ? settings.IsOwnAutostartEntry(userRun)
                                   : settings.IsOwnAutostartEntry(runValue(RegRoot::LocalMachine));
    v.removableWarning = settings.ReadRemovableMediaWarning();
    v.keepClipboard = settings.ReadKeepClipboard();
    v.autoFocus = settings.ReadAutoFocus();
    v.autoFocusRestore = settings.ReadAutoFocusRestore();
    v.escapeSleeps = settings.ReadEscapeSleeps();
    v.openUrl = settings.ReadOpenUrlOnDoubleClick();
    v.shellVerbs = ShellVerbsInstalled(settings);
    v.focuslessIgnoreChars = settings.ReadFocuslessIgnoreChars();
    // startNotes must be the list the dialog shows, since the returned index points into it.
    v.startNoteIndex = StartNoteIndex(settings.Text(setting::kStartNote), startNotes);
    v.startNoSleep = settings.ReadStartNoSleep();

    // Language, the first three colours, always-on-top and the visual-styles box show the running
    // state, not the store.
    v.languageIndex = LanguageIndex(running.languageOffset, running.germanMode);
    const std::wstring caret = settings.Text(setting::kCaretSize);
    // Only the first character counts, so "2" and "25" both give 2; an empty value or one outside
    // 0..2 gives 0.
    v.caretSize = !caret.empty() && caret[0] >= L'0' && caret[0] <= L'2' ? caret[0] - L'0' : 0;
    for (int i = 0; i < 3; ++i) v.colours[i] = running.colours[i];
    // The strip colour is not part of the running colours, so it comes from the store, with its
    // default as fallback.
    v.colours[kColourStrip] = settings.ReadStripColour().value_or(kDefaultColours[kColourStrip]);
    const int opacity = settings.ReadOpacity();
    // Opacity 0 means transparency is off; the slider then keeps its initial value instead of
    // showing 0.
    v.transparencyOn = opacity != 0;
    if (v.transparencyOn) v.transparency = opacity;
    const int animation = settings.ReadAnimation();
    v.animationOn = animation != 0;
    // Any stored kind other than 2 shows as 1, so the combo has a valid choice even with animation
    // off.
    v.animationKind = animation == 2 ? 2 : 1;
    v.alwaysOnTop = running.alwaysOnTop;
    v.statusLine = settings.ReadStatusLine();
    v.dragText = settings.ReadDragText();
    v.clock = settings.ReadClock();
    v.taskBar = settings.ReadTaskBar();
    v.xpStyles = running.manifestExists;

    // Method 0 means strip only, 1 means hotkey only and 2 means both, the inverse of
    // WakeMethodFor; any other value turns both off, which CheckOptions rejects unless the user
    // changes it.
    const int method = settings.ReadWakeMethod();
    v.wakeStrip = method == 0 || method == 2;
    v.wakeHotkey = method == 1 || method == 2;
    v.stripEdge = settings.ReadStripEdge();
    const std::wstring position(TrimBlanks(settings.Text(setting::kStripPosition)));
    // A position that does not parse shows as "3000"; one that parses is rewritten in plain form,
    // so " 120 " shows as "120".
    v.stripPosition = Number(position) ? Normalised(position) : L"3000";
    v.stripLength = std::to_wstring(settings.ReadStripLength());
    v.stripThickness = std::to_wstring(settings.ReadStripThickness());
    const int delay = settings.ReadWakeDelay();
    v.wakeDelayOn = delay != 0;
    if (v.wakeDelayOn) v.wakeDelay = std::to_wstring(delay);
    // The hotkey fields are filled only while the hotkey method is active; otherwise they stay 0.
    if (v.wakeHotkey) {
        v.hotkeyKey = settings.ReadWakeHotkey();
        v.hotkeyModifiers = settings.ReadWakeHotkeyModifiers();
    }
    v.autoSleep = settings.ReadSleepOnFocusLoss();

    // Each stored code goes to its index and back, so a code not in the list loads as 0 ("Off").
    v.volumeKeys = {VolumeKeyCode(VolumeKeyIndex(settings.ReadSofterKey())),
                    VolumeKeyCode(VolumeKeyIndex(settings.ReadMuteKey())),
                    VolumeKeyCode(VolumeKeyIndex(settings.ReadLouderKey())),
                    VolumeKeyCode(VolumeKeyIndex(settings.ReadFullVolumeKey()))};
    v.volumeScale = settings.ReadVolumeScale();
    v.logScale = settings.ReadLogScale();
    const int autosave = settings.ReadAutosaveMinutes();
    v.autosaveOn = autosave != 0;
    if (v.autosaveOn) v.autosaveMinutes = std::to_wstring(autosave);
    const std::wstring folder = settings.ReadNotesFolderSetting();
    // The "{app}" marker shows the program folder, and an empty setting shows the running data
    // folder; WriteOptions turns the program folder back into "{app}".
    v.dataFolder = folder == L"{app}" ? running.programFolder
                   : folder.empty()   ? running.notesFolder
                                      : folder;
    return v;
}

// ---- OK -----------------------------------------------------------------------------------------

bool AllVolumeKeysOff(const std::array<int, 4>& keys) {
    return std::all_of(keys.begin(), keys.end(), [](int code) { return code == 0; });
}

// Strip alone and neither both give 0, hotkey alone gives 1, and both give 2.
int WakeMethodFor(bool strip, bool hotkey) { return strip && hotkey ? 2 : hotkey ? 1 : 0; }

OkCheck CheckOptions(const OptionsValues& values, bool allVolumeKeysOffAtLoad,
                     const std::function<bool(const std::wstring&)>& isFolder) {
    // The result returns at the first failure with its text id; flags set before that point stay
    // set in the returned copy.
    OkCheck check;
    auto stop = [&](int text, bool systemModal = false) {
        check.failureText = text;
        check.failureSystemModal = systemModal;
        return check;
    };
    // 2: all four volume keys switched off here: a warning, then on.
    check.allVolumeKeysOffWarning = AllVolumeKeysOff(values.volumeKeys) && !allVolumeKeysOffAtLoad;
    // 3: two lists with the same key.
    for (int i = 0; i < 4; ++i) {
        // Each pair is compared once, and two lists that are both "Off" are allowed; only a shared
        // real key stops OK, so {107, 0, 107, 0} fails with 758.
        for (int j = i + 1; j < 4; ++j) {
            if (values.volumeKeys[i] != 0 && values.volumeKeys[i] == values.volumeKeys[j])
                return stop(758);
        }
    }
    // 4: autosave interval.
    if (values.autosaveOn && !InRange(values.autosaveMinutes, kAutosaveMin, kAutosaveMax))
        return stop(845);
    // 5: the wake strip's size and delay.
    if (values.wakeStrip) {
        // Length and thickness must each lie in 6..4500 inclusive; only these two failures are
        // marked system modal.
        if (!InRange(values.stripLength, kStripSizeMin, kStripSizeMax)) return stop(699, true);
        if (!InRange(values.stripThickness, kStripSizeMin, kStripSizeMax)) return stop(700, true);
        // The delay is checked only when its box is on, with 0..10000 inclusive.
        if (values.wakeDelayOn && !InRange(values.wakeDelay, 0, 10000)) return stop(818);
    }
    // 6: the wake hotkey.
    bool hotkey = values.wakeHotkey;
    // A hotkey with neither key nor modifiers counts as not chosen: the box is to be unchecked,
    // and the later checks run as if the hotkey were off.
    if (hotkey && values.hotkeyKey == 0 && values.hotkeyModifiers == 0) {
        check.uncheckHotkey = true;
        hotkey = false;
    }
    // Modifiers without a key stop OK, and if neither the strip nor a usable hotkey remains, the
    // next check stops it too.
    if (hotkey && values.hotkeyKey == 0) return stop(865);
    // 7: at least one way to wake up.
    if (!values.wakeStrip && !hotkey) return stop(866);
    // 8: the data folder must exist (the questions about a changed folder are the window's).
    if (!isFolder(values.dataFolder)) return stop(861);
    // Reaching this point means no check failed, so failureText stays 0.
    return check;
}

// The verb counts as installed only when the N verb's command equals this program's quoted path
// plus its argument, compared without case; the O verb is not checked.
bool ShellVerbsInstalled(Settings& settings) {
    const std::wstring key = settings.TextFileClass() + L"\\Shell\\VellumpadN\\Command";
    const std::wstring expected = settings.environment().program.QuotedExePath() + L" /txeign %1";
    // HKEY_CLASSES_ROOT shows the user's classes over the machine's; the user's own key is
    // read first so that the answer does not depend on that merged view.
    if (settings.environment().ntFamily) {
        // On the NT family the user's own classes key is read first, and if it holds a command,
        // that command alone decides.
        const std::wstring user =
            settings.store()
                .ReadValue(RegRoot::CurrentUser, L"Software\\Classes\\" + key, L"")
                .value;
        if (!user.empty()) return EqualsNoCase(user, expected);
    }
    // Otherwise the classes root is compared; an empty or missing command never equals the
    // expected text.
    return EqualsNoCase(settings.store().ReadValue(RegRoot::ClassesRoot, key, L"").value, expected);
}

// Each Command subkey is deleted before its parent, so every parent is empty when it is removed;
// the keys sit under the user's classes on the NT family and under the classes root otherwise.
void RemoveShellVerbs(Settings& settings) {
    const bool nt = settings.environment().ntFamily;
    const RegRoot root = nt ? RegRoot::CurrentUser : RegRoot::ClassesRoot;
    const std::wstring base =
        (nt ? L"Software\\Classes\\" : L"") + settings.TextFileClass() + L"\\Shell\\";
    for (const wchar_t* key :
         {L"VellumpadO\\Command", L"VellumpadO", L"VellumpadN\\Command", L"VellumpadN"}) {
        settings.store().DeleteKey(root, base + key);
    }
}

// Nothing here validates the values, so CheckOptions must pass before this runs.
void WriteOptions(const OptionsValues& v, Settings& settings, const WriteContext& context) {
    SettingsStore& store = settings.store();
    // 9: the language.
    settings.WriteText(setting::kLanguage, std::to_wstring(LanguageOffsetFor(v.languageIndex)));
    // 10: in the order the program has always written them.
    if (v.autostart) {
        // Turning autostart off deletes the Run value under both roots, so no entry remains in
        // either place.
        settings.WriteAutostartEntry();
    } else {
        store.DeleteValue(RegRoot::LocalMachine, Settings::kRunKey, Settings::kRunValue);
        store.DeleteValue(RegRoot::CurrentUser, Settings::kRunKey, Settings::kRunValue);
    }
    settings.WriteSwitch(setting::kKeepClipboard, v.keepClipboard);
    settings.WriteSwitch(setting::kAutoFocus, v.autoFocus);
    settings.WriteSwitch(setting::kAutoFocusRestore, v.autoFocusRestore);
    settings.WriteSwitch(setting::kTaskBar, v.taskBar);
    settings.WriteSwitch(setting::kOpenUrlOnDoubleClick, v.openUrl);
    settings.WriteSwitch(setting::kEscapeSleeps, v.escapeSleeps);
    settings.WriteSwitch(setting::kRemovableMediaWarning, v.removableWarning);
    settings.WriteSwitch(setting::kStatusLine, v.statusLine);
    settings.WriteNumber(setting::kAnimation,
                         v.animationOn ? std::clamp(v.animationKind, 1, 2) : 0);
    settings.WriteSwitch(setting::kDragText, v.dragText);
    settings.WriteSwitch(setting::kClock, v.clock);
    settings.WriteSwitch(setting::kAlwaysOnTop, v.alwaysOnTop);
    settings.WriteNumber(setting::kWindowColour, v.colours[kColourFrame]);
    settings.WriteNumber(setting::kNoteBackgroundColour, v.colours[kColourBackground]);
    settings.WriteNumber(setting::kNoteTextColour, v.colours[kColourText]);
    // kVolumeKeyValues lists the value names in volumeKeys order: Down, Mute, Up, Max.
    for (int i = 0; i < 4; ++i) settings.WriteNumber(kVolumeKeyValues[i], v.volumeKeys[i]);
    settings.WriteSwitch(setting::kVolumeScale, v.volumeScale);
    // 0 stores "off"; when on, the slider value is clamped to 25..250 so it can never store 0 by
    // mistake.
    settings.WriteNumber(
        setting::kOpacity,
        v.transparencyOn ? std::clamp(v.transparency, kTransparencyMin, kTransparencyMax) : 0);
    settings.WriteSwitch(setting::kLogScale, v.logScale);
    // Auto sleep is stored as the text "3" when on and "0" when off.
    settings.WriteText(setting::kSleepOnFocusLoss, v.autoSleep ? L"3" : L"0");
    if (v.shellVerbs) {
        settings.WriteShellVerbs();
    } else {
        RemoveShellVerbs(settings);
    }
    // An index outside context.startNotes, like the separator, writes nothing and leaves the
    // stored start note as it was.
    if (v.startNoteIndex >= 0 && v.startNoteIndex < static_cast<int>(context.startNotes.size())) {
        if (auto value =
                StartNoteValue(context.startNotes[v.startNoteIndex], context.selectedNoteButton)) {
            settings.WriteText(setting::kStartNote, *value);
        }
    }
    settings.WriteSwitch(setting::kStartNoSleep, v.startNoSleep);
    settings.WriteSwitch(setting::kFocuslessIgnoreChars, v.focuslessIgnoreChars);
    settings.WriteNumber(setting::kCaretSize, std::clamp(v.caretSize, 0, 2));
    // Minutes are stored in plain form, or as "0" when autosave is off.
    settings.WriteText(setting::kAutosaveMinutes,
                       v.autosaveOn ? Normalised(v.autosaveMinutes) : L"0");
    const bool programFolder =
        !context.programFolder.empty() && EqualsNoCase(WithoutTrailingSlash(v.dataFolder),
                                                       WithoutTrailingSlash(context.programFolder));
    settings.WriteText(setting::kNotesFolder,
                       programFolder ? L"{app}" : WithoutTrailingSlash(v.dataFolder));
    // v.wakeHotkey is used as given; an uncheckHotkey result from CheckOptions is not applied
    // here.
    settings.WriteNumber(setting::kWakeMethod, WakeMethodFor(v.wakeStrip, v.wakeHotkey));
    // 11: the wake strip.
    if (v.wakeStrip) {
        // Strip values are written only while the strip is on, so turning it off keeps the stored
        // ones. The position comes from context, which is computed from the preview, not from
        // v.stripPosition.
        settings.WriteText(setting::kStripLength, Normalised(v.stripLength));
        settings.WriteText(setting::kStripThickness, Normalised(v.stripThickness));
        settings.WriteNumber(setting::kStripPosition, context.stripPositionStored);
        settings.WriteNumber(setting::kStripEdge, std::clamp(v.stripEdge, 0, 2));
        settings.WriteNumber(setting::kStripColour, v.colours[kColourStrip]);
        settings.WriteText(setting::kWakeDelay, v.wakeDelayOn ? Normalised(v.wakeDelay) : L"0");
    }
}

void WriteWakeHotkey(const OptionsValues& v, Settings& settings) {
    // Both values are stored as 0 when the hotkey is off, so no stale hotkey stays stored.
    settings.WriteNumber(setting::kWakeHotkey, v.wakeHotkey ? v.hotkeyKey : 0);
    settings.WriteNumber(setting::kWakeHotkeyModifiers, v.wakeHotkey ? v.hotkeyModifiers : 0);
}

// ---- preview ------------------------------------------------------------------------------------

std::optional<PreviewStrip> PlaceInPreview(const StripPreview& preview, int edge,
                                           int screenPosition, int length, int thickness) {
    // Width is the strip's length and height its thickness, both unscaled; only left or top is
    // scaled from screen twips.
    PreviewStrip strip{0, 0, length, thickness};
    if (edge == 0) {
        // Edge 0 places the strip along the horizontal: 3000 on a screen 22920 twips wide gives
        // left 300 in the 2292-wide preview, and a left beyond width minus 20 gives nullopt.
        strip.left = static_cast<int>(std::lround(screenPosition / preview.ScaleX()));
        if (strip.left < 0 || strip.left > preview.previewWidth - 20) return std::nullopt;
        return strip;
    }
    // Other edges place the strip along the vertical; a top past height minus 10 is rejected, and
    // a strip that would run off the bottom is pulled up to fit, never above 0.
    strip.top = static_cast<int>(std::lround(screenPosition / preview.ScaleY()));
    if (strip.top < 0 || strip.top > preview.previewHeight - 10) return std::nullopt;
    if (strip.top + strip.height > preview.previewHeight)
        strip.top = std::max(0, preview.previewHeight - strip.height);
    // Edge 2 sits against the preview's right side, while the other vertical edge keeps left 0.
    if (edge == 2) strip.left = preview.previewWidth - strip.width;
    return strip;
}

int ScreenPositionOf(const StripPreview& preview, int edge, const PreviewStrip& strip) {
    // The inverse of PlaceInPreview's scaling, rounded to the nearest twip.
    return edge == 0 ? static_cast<int>(std::lround(preview.ScaleX() * strip.left))
                     : static_cast<int>(std::lround(preview.ScaleY() * strip.top));
}

int StoredStripPosition(const StripPreview& preview, int edge, const PreviewStrip& strip) {
    // On edge 0, a strip within its width plus 20 of the right side stores the screen width minus
    // its width, which pins it to the right end.
    if (edge == 0 && strip.left > preview.previewWidth - (strip.width + 20))
        return preview.screenWidth - strip.width;
    // Otherwise 1 is added to the scaled position, so left 300 at scale 10 stores 3001.
    return ScreenPositionOf(preview, edge, strip) + 1;
}

std::string XpStylesManifest() {
    // One line declaring a dependency on version 6 of the Windows common controls, which is what
    // turns visual styles on.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
           "<assemblyIdentity processorArchitecture=\"*\" version=\"5.1.0.0\" type=\"win32\" "
           "name=\"ORVEL.Vellumpad\"/><description>ORVEL Vellumpad</description>"
           "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" "
           "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
           "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
           "</dependentAssembly></dependency></assembly>";
}

}  // namespace vp
