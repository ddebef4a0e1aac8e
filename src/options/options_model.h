// The options dialog without windows: every value its four pages show, read from the settings
// store, the checks of OK in their fixed order, and the writes of OK in their fixed order. The
// window (options/ui/options_dialog.h) fills its controls from OptionsValues, reads them back,
// asks the questions and applies the running state.
//
// Form `Opt`: pages General (FrTab 0), Interface (1), Sleep Mode (2), Misc (3).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace vp {

// ---- lists ----------------------------------------------------------------------------------

// The volume key list (ComKeys1..4): index 0 "Off" (code 0), F1..F12 (112..123), "0".."9"
// (48..57), "+" 107, "-" 109, "*" 106, "/" 111.
inline constexpr int kVolumeKeyItemCount = 27;
int VolumeKeyCode(int index);  // 0 for an index outside the list
int VolumeKeyIndex(int code);  // a code not in the list selects "Off"
std::wstring VolumeKeyCaption(int index, std::wstring_view offText);

// CombLang in list order, with the offsets `lang` stores.
struct LanguageChoice {
    const wchar_t* name;
    int offset;
    const wchar_t* restartMessage;  // shown in the chosen language when it changes
};
inline constexpr int kLanguageChoiceCount = 8;
const std::array<LanguageChoice, kLanguageChoiceCount>& LanguageChoices();
// The list index of the running language (germanMode decides German).
int LanguageIndex(int runningOffset, bool germanMode);

// CombSN: 0 main note, 1 the last note opened, 2 the last file opened, 3 a separator, then one
// item per side note 1..99 with a non-empty entry.
struct StartNoteItem {
    enum class Kind { MainNote, LastNote, LastFile, Separator, SideNote };
    Kind kind = Kind::MainNote;
    int note = 0;
    std::wstring caption;
};
struct StartNoteCaptions {
    std::wstring mainNote, lastNote, lastFile;  // texts 823, 827, 855
};
std::vector<StartNoteItem> StartNoteItems(SettingsStore& store, const StartNoteCaptions& captions);
// The item a stored `StdNotiz` selects; 0 when the value names no listed item.
int StartNoteIndex(std::wstring_view stored, const std::vector<StartNoteItem>& items);
// What OK writes for an item; nothing for the separator. selectedButton: the first selected
// note button among T (0), Z1..Z3 (1..3), 4 when none.
std::optional<std::wstring> StartNoteValue(const StartNoteItem& item, int selectedButton);

// ---- values ---------------------------------------------------------------------------------

// Indices of the colour list (Combo1).
enum ColourItem { kColourFrame = 0, kColourBackground = 1, kColourText = 2, kColourStrip = 3 };
inline constexpr uint32_t kDefaultColours[4] = {12632256, 8421376, 16777215, 12632256};

inline constexpr int kTransparencyMin = 25, kTransparencyMax = 250, kTransparencyInitial = 200;
inline constexpr int kStripSizeMin = 6, kStripSizeMax = 4500;
inline constexpr int kAutosaveMin = 1, kAutosaveMax = 30;

struct OptionsValues {
    // General
    bool autostart = false;             // Check2
    bool removableWarning = false;      // Check3 disk
    bool keepClipboard = false;         // Check4 clp
    bool autoFocus = false;             // ChkFoc AutoFoc
    bool autoFocusRestore = false;      // ChkFocReset AutoFocRes
    bool escapeSleeps = true;           // Check9 schlafesc
    bool openUrl = false;               // ChkURLopen URLopenDblclick
    bool shellVerbs = false;            // ChkKontxt
    bool focuslessIgnoreChars = false;  // ChkIgnoreFocusCtrlChars
    int startNoteIndex = 0;             // CombSN
    bool startNoSleep = false;          // chkStartNoSleep
    // Interface
    int languageIndex = 1;  // CombLang
    int caretSize = 0;      // ComCaret 0..2
    std::array<uint32_t, 4> colours = {kDefaultColours[0], kDefaultColours[1], kDefaultColours[2],
                                       kDefaultColours[3]};
    bool transparencyOn = false;              // ChkTransp
    int transparency = kTransparencyInitial;  // ScrollTransp
    bool animationOn = false;                 // Check7
    int animationKind = 1;                    // CombAnim: 1 fast, 2 slow
    bool alwaysOnTop = true;                  // Check1 vor
    bool statusLine = true;                   // Check5 statlei
    bool dragText = false;                    // ChkDragdrop DDtext1
    bool clock = false;                       // ChkTime Clk
    bool taskBar = false;                     // ChkTaskbar
    bool xpStyles = false;                    // Check8 (the manifest file)
    // Sleep Mode
    bool wakeStrip = true;                     // ChkSchlWieA
    int stripEdge = 0;                         // CombPos
    std::wstring stripPosition = L"3000";      // TxtPos
    std::wstring stripLength, stripThickness;  // TxtLang, TxtHoch
    bool wakeDelayOn = false;                  // ChkStreifz
    std::wstring wakeDelay = L"150";           // TxtStreifz
    bool wakeHotkey = false;                   // ChkSchlWieH
    int hotkeyKey = 0, hotkeyModifiers = 0;  // HotKey1 (stored modifier code, 1 Shift 2 Ctrl 4 Alt)
    bool autoSleep = false;                  // ChkAutosleep SmoothSleep
    // Misc
    std::array<int, 4> volumeKeys = {};   // codes: Down, Mute, Up, Max (ComKeys1..4)
    bool volumeScale = false;             // ChkVolScale
    bool logScale = false;                // ChkKeys
    bool autosaveOn = true;               // ChkAutsav
    std::wstring autosaveMinutes = L"3";  // TxtAutosav
    std::wstring dataFolder;  // TxtLocat(0): the folder shown ("{app}" as the program folder)
};

// Running values the dialog shows in place of the stored ones ("from the running flag").
struct RunningOptions {
    int languageOffset = 400;
    bool germanMode = false;
    std::array<uint32_t, 3> colours = {kDefaultColours[0], kDefaultColours[1], kDefaultColours[2]};
    bool alwaysOnTop = true;
    bool volumeKeysOn = true;  // the main window's volume switch
    std::wstring notesFolder;  // the running data folder
    std::wstring programFolder;
    bool manifestExists = false;
    bool autostartMachineWide = false;  // the machine-wide Run value names this program
};

// Fills the values from the store and the running state.
OptionsValues LoadOptions(Settings& settings, const RunningOptions& running,
                          const std::vector<StartNoteItem>& startNotes);

// ---- OK ---------------------------------------------------------------------------------------

// The checks of OK in their order, without the questions (those are the window's).
struct OkCheck {
    bool allVolumeKeysOffWarning = false;  // text 759 shown, volume switch off, continue
    bool uncheckHotkey = false;            // the hotkey box held nothing: ChkSchlWieH unchecked
    int failureText = 0;                   // the text id that stops OK; 0 none
    bool failureSystemModal = false;       // texts 699 and 700 are system modal
};
OkCheck CheckOptions(const OptionsValues& values, bool allVolumeKeysOffAtLoad,
                     const std::function<bool(const std::wstring&)>& isFolder);

// True when all four volume lists show "Off".
bool AllVolumeKeysOff(const std::array<int, 4>& keys);

// `AufwArt` for the two wake options: 0 strip only, 1 hotkey only, 2 both.
int WakeMethodFor(bool strip, bool hotkey);

// The stored language offset for a list index (German "0").
int LanguageOffsetFor(int languageIndex);

// What OK writes, in its order, up to and including `AufwArt` and the wake strip values. The
// hotkey values are written by WriteWakeHotkey once the hotkey is registered.
struct WriteContext {
    int selectedNoteButton = 4;  // for the start-note item "the last note opened"
    std::vector<StartNoteItem> startNotes;
    std::wstring programFolder;   // the data folder equal to it is stored as "{app}"
    int stripPositionStored = 0;  // f3Left computed from the preview
};
void WriteOptions(const OptionsValues& values, Settings& settings, const WriteContext& context);
void WriteWakeHotkey(const OptionsValues& values, Settings& settings);

// The shell verbs of text files: installed for this program, written, removed.
bool ShellVerbsInstalled(Settings& settings);
void RemoveShellVerbs(Settings& settings);

// ---- the wake strip preview --------------------------------------------------------------------

// The preview `pDesktop` is a small picture of the screen; sizes are twips. The strip on it is
// as wide as its length and as high as its thickness, unscaled; only its place is scaled.
struct StripPreview {
    int previewWidth = 2292, previewHeight = 1452;
    int screenWidth = 0, screenHeight = 0;  // twips
    double ScaleX() const { return screenWidth > 0 ? double(screenWidth) / previewWidth : 1; }
    double ScaleY() const { return screenHeight > 0 ? double(screenHeight) / previewHeight : 1; }
};
struct PreviewStrip {
    int left = 0, top = 0, width = 0, height = 0;
};
// The strip's place in the preview for a screen position along the edge, or nullopt when that
// position would leave it outside the preview (the box then keeps its previous position).
std::optional<PreviewStrip> PlaceInPreview(const StripPreview& preview, int edge,
                                           int screenPosition, int length, int thickness);
// The screen position shown for a strip at this place in the preview.
int ScreenPositionOf(const StripPreview& preview, int edge, const PreviewStrip& strip);
// `f3Left` as OK stores it from the preview.
int StoredStripPosition(const StripPreview& preview, int edge, const PreviewStrip& strip);

// The manifest file "vellumpad.exe.manifest" that switches visual styles on, one line.
std::string XpStylesManifest();

}  // namespace vp
