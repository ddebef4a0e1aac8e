// The catalogue of the main settings key as typed readers and writers, and the life cycle of
// the store: first start, upgrades from older versions, clean-up, the legacy colour schemes
// and the values the program keeps outside its key (autostart entry, shell verbs).
//
// Every reader applies its own fallback: a stored value is never trusted, so a missing value,
// a value of the wrong type and garbage of any length all give the fallback.
//
// Start-up calls, in this order (see RunFirstStart / RunUpgrade for what each writes):
//   Settings settings(store, ReadSettingsEnvironment(), texts);   //
//   platform/settings_environment.h if (!settings.IsInitialised())
//   settings.RunFirstStart(languageOffset); else { settings.RunUpgrade(hooks); previous =
//   settings.CountStart(); ... readers ... }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/registry_error.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"

namespace vp {

// Where the running program lives; fileName is without ".exe".
struct ProgramLocation {
    std::wstring folder;
    std::wstring fileName = L"vellumpad";
    // folder + "\" (unless the folder ends in one) + fileName + ".exe"
    std::wstring ExePath() const;
    // The same path in double quotes, as shell commands and the autostart entry use it.
    std::wstring QuotedExePath() const;
};

// Facts about the system that the settings layer needs. The program fills them from Win32
// (platform/settings_environment.h); tests set them directly.
struct SettingsEnvironment {
    std::wstring decimalSeparator = L".";  // LOCALE_SDECIMAL of the system default locale
    std::wstring trueWord = L"True";       // the system's word for True (old fBold/fItal)
    int systemCharset = 0;                 // character set of the system's standard font
    uint32_t buttonFaceColour = 0xF0F0F0;  // system button face, for the legacy scheme "w"
    bool ntFamily = true;
    bool windows2000OrLater = true;
    bool systemCalculatorExists = false;  // calc.exe in the system folder
    ProgramLocation program;
    std::wstring myDocuments;  // empty when the system reports no documents folder
    // When set, trueWord and myDocuments come from these on first need instead: finding them
    // loads system libraries (OLE automation, the shell) that a normal start can do without.
    std::function<std::wstring()> findTrueWord;
    std::function<std::wstring()> findMyDocuments;
};

struct ProgramVersion {
    int major = 0, minor = 0, revision = 0;
    std::wstring Text() const;  // "5.5.53"
};
// The version of this build.
ProgramVersion RunningVersion();

// The three colours of the main window (COLORREF, red in the low byte).
struct NoteColours {
    uint32_t window = 12632256;
    uint32_t noteBackground = 8421376;
    uint32_t noteText = 0xFFFFFF;
};

// The start note `StdNotiz`, decoded.
struct StartNote {
    enum class Kind { MainNote, RememberLast, ReopenFile, Always, OldDirect };
    Kind kind = Kind::MainNote;
    int note = 0;       // note to select: 0 main note, 1..999 side notes
    std::wstring file;  // ReopenFile: the file to load; empty when there is none
};
StartNote DecodeStartNote(std::wstring_view value);

// What the upgrade needs from other subsystems.
struct UpgradeHooks {
    // Converts the reminder values of versions 4.6 and older into the `remind` key
    // (the reminder store's MigrateLegacyReminders). Called before `sZnotl` is reset.
    std::function<void(SettingsStore&)> migrateLegacyReminders;
};

enum class UpgradeOutcome { SameVersion, StoreIsNewer, Upgraded };

class Settings {
  public:
    Settings(SettingsStore& store, SettingsEnvironment environment, TextLookup texts = {});

    SettingsStore& store() { return store_; }
    const SettingsEnvironment& environment() const { return environment_; }
    void SetTexts(TextLookup texts) { texts_ = std::move(texts); }

    // ---- raw access to the main key -------------------------------------------------------
    std::wstring Text(std::wstring_view name) { return store_.Get(name); }
    void WriteText(std::wstring_view name, std::wstring_view value) { store_.Set(name, value); }
    void WriteSwitch(std::wstring_view name, bool on) { store_.Set(name, on ? L"1" : L"0"); }
    void WriteNumber(std::wstring_view name, int64_t value);
    // "." as decimal point whatever the system's separator.
    void WriteDecimal(std::wstring_view name, double value);
    // A fractional value read by the decimal-separator rule; nullopt when missing or garbage.
    std::optional<double> ReadDecimal(std::wstring_view name);

    // ---- window and behaviour -------------------------------------------------------------
    bool IsInitialised() { return IsInitialised(store_); }  // f = "ja"
    std::optional<int> ReadLanguageOffset();  // one of the eight offsets, else nullopt
    bool ReadTaskBar();
    int ReadTop();           // 10 if negative, missing or garbage
    int ReadLeft();          // 10 if negative, missing or garbage
    int ReadWidth();         // 600 if 0, missing or garbage (a negative size too)
    int ReadHeight();        // 600 if 0, missing or garbage (a negative size too)
    bool ReadAlwaysOnTop();  // "1" or the old "j"
    int ReadLayoutMode();    // 0..3, else 2
    bool ReadStatusLine();   // shown unless "0"
    bool ReadClock();
    int ReadOpacity();            // 25..250, or 0 for opaque
    int ReadAnimation();          // 0..2, else 0
    bool ReadSleepOnFocusLoss();  // SmoothSleep = "3"
    bool ReadStartNoSleep() { return ReadStartNoSleep(store_); }
    // The same two rules on the bare store: the first phase of a start reads them, before this
    // object is built, to know whether the start ends asleep.
    static bool IsInitialised(SettingsStore& store);
    static bool ReadStartNoSleep(SettingsStore& store);
    bool ReadEscapeSleeps();  // on unless "0"
    bool ReadAutoFocus();
    bool ReadAutoFocusRestore();
    bool ReadOpenUrlOnDoubleClick();
    bool ReadDragText();
    int ReadCaretSize();  // 0..99, else 0
    bool ReadFocuslessIgnoreChars();
    bool ReadRemovableMediaWarning();
    bool ReadKeepClipboard();
    bool ReadFaultLog();          // developers' log of caught faults in the notes folder
    int ReadAutosaveMinutes();    // 0 = off
    double ReadSeparatorRatio();  // SepVerh, above 1; else 2.5
    void WriteSeparatorRatio(double ratio) { WriteDecimal(setting::kSeparatorRatio, ratio); }
    StartNote ReadStartNote() { return DecodeStartNote(Text(setting::kStartNote)); }
    int ReadSideNoteNumber();  // sZnotl, 4..999, else 4
    uint32_t ReadNodeCollapse();
    std::wstring ReadNotesFolderSetting() { return Text(setting::kNotesFolder); }  // may be "{app}"
    std::wstring ReadOpenFolder() { return Text(setting::kOpenFolder); }
    std::wstring ReadSaveFolder() { return Text(setting::kSaveFolder); }
    std::wstring ReadRecentFile(int n);  // n = 2..6

    // ---- appearance -------------------------------------------------------------------------
    // farbe0..farbe2; when farbe0 is empty an old scheme (farbe/farbeben) is converted once.
    NoteColours ReadColours();
    std::optional<double> ReadFontSize();  // 1..2048 points
    void WriteFontSize(double size) { WriteDecimal(setting::kFontSize, size); }
    std::wstring ReadFontName();  // empty: the form's default
    std::optional<bool> ReadFontBold() { return ReadFontFlag(setting::kFontBold); }
    std::optional<bool> ReadFontItalic() { return ReadFontFlag(setting::kFontItalic); }
    int ReadFontCharset();  // 0..255, else the system's character set
    bool ReadNoteLocked();

    // ---- wake strip and wake-up ---------------------------------------------------------------
    int ReadStripEdge();  // 0 top, 1 left, 2 right
    // f3left placed on a screen this many twips wide: 0 (or missing) gives 1920, a negative
    // value 1, a value beyond the width minus 30 the width minus 51.
    int ReadStripPosition(int screenWidthTwips);
    int ReadStripLength();     // 30 if below 6
    int ReadStripThickness();  // 20 if below 6
    std::optional<uint32_t> ReadStripColour();
    int ReadWakeDelay();            // milliseconds, 0 = immediate
    int ReadWakeMethod();           // 0..2
    int ReadWakeHotkey();           // virtual key 0..255
    int ReadWakeHotkeyModifiers();  // 0..7

    // ---- volume keys --------------------------------------------------------------------------
    bool ReadVolumeKeysOn();
    int ReadLouderKey();      // 118 (F7)
    int ReadSofterKey();      // 117 (F6)
    int ReadMuteKey();        // 0
    int ReadFullVolumeKey();  // 0
    bool ReadVolumeScale();
    bool ReadLogScale();

    // ---- counters and others ------------------------------------------------------------------
    // Raises gesStart by one and returns the count as it was read (before raising).
    int64_t CountStart();
    double ReadUsageMinutes();  // gesZeit, its absolute value
    // Adds the minutes of this run to gesZeit (a negative stored value counts as positive).
    void AddUsageMinutes(double minutes);
    bool ReadDonationDeclined();  // NoDonation "1" or "2"
    bool ReadReceiveAtStart();    // RecvAuto
    bool ReadFocuslessHintOff();  // VcheckKey
    bool ReadSaveAsHintOff();     // VcheckZnotspeich

    // ---- life cycle ---------------------------------------------------------------------------
    // First start: creates the main key, `prog` and `remind`, writes every first-start value
    // (with `lang` = languageOffset), the default categories and side-note entries, the
    // calculator entry, the autostart entry and the shell verbs; `f` = "ja" comes last, so an
    // interrupted first start is repeated at the next start. The caller creates the notes
    // folder (FldrSavNotZw) and the file of side note 4, and applies the values to the windows.
    void RunFirstStart(int languageOffset);

    // Later starts: compares `lVer` with the running version and runs the upgrade steps the
    // stored version calls for, then rewrites `lVer`.
    UpgradeOutcome RunUpgrade(const UpgradeHooks& hooks = {});

    // The clean-up of side-note entries, reminder slots and categories (an upgrade step).
    void CleanUpStore();

    // Autostart: HKCU Run value `Vellumpad` = the quoted program path.
    void WriteAutostartEntry();
    // True when a Run value names this program (quoted or not, any case).
    bool IsOwnAutostartEntry(std::wstring_view runValue) const;

    // The shell verbs VellumpadO / VellumpadN for the text-file class (HKCU Software\Classes on
    // the NT family, HKEY_CLASSES_ROOT else).
    void WriteShellVerbs();
    // The class of ".txt" from HKEY_CLASSES_ROOT; "txtfile" when empty.
    std::wstring TextFileClass();

    static constexpr std::wstring_view kRunKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr std::wstring_view kRunValue = L"Vellumpad";

  private:
    std::optional<bool> ReadFontFlag(std::wstring_view name);
    bool ReadOn(std::wstring_view name) { return Text(name) == L"1"; }
    int ReadInt(std::wstring_view name, int64_t low, int64_t high, int fallback);
    std::wstring GetText(int id, std::wstring_view german, std::wstring_view english) const;
    std::wstring DefaultSideNoteEntry(int number) const;
    std::wstring CalculatorEntry() const;
    std::wstring ShellVerbsBase(std::wstring_view textClass) const;
    void MoveShellVerbsToUser();
    void AddCalculatorEntry(bool firstFreeSlot);
    void RebuildFirstCategory();
    void RepairFirstCategory();
    void UpgradeStartNoteBelow50();

    SettingsStore& store_;
    const std::wstring& TrueWord();
    const std::wstring& MyDocuments();

    SettingsEnvironment environment_;
    TextLookup texts_;
};

}  // namespace vp
