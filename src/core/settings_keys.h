// The names of the values under the program's main key (core/settings_store.h, kMainKey).
// Only the settings layer and the stores spell a value name; everyone else uses these, so a
// name is written once and a typo is a compile error. Names ending in "Prefix" take a number
// (kRecentFilePrefix + "3" is letz3). The stored names are those of older versions and
// cannot change.
#pragma once

namespace vp::setting {

inline constexpr wchar_t kInitialised[] =
    L"f";  // "ja" once the first start has written every value
inline constexpr wchar_t kLastVersion[] = L"lVer";  // the version that last ran ("5.5.53")
inline constexpr wchar_t kLanguage[] = L"lang";  // the language offset (0 German, 400 English, ...)
inline constexpr wchar_t kRunningInstance[] =
    L"schonGestartet";  // the command box of the running instance, "0" when none runs
inline constexpr wchar_t kStartCount[] = L"gesStart";   // how often the program has started
inline constexpr wchar_t kUsageMinutes[] = L"gesZeit";  // minutes the program has run in all
inline constexpr wchar_t kNoDonation[] =
    L"NoDonation";  // the support question: "1" never again, "2" asked this version
inline constexpr wchar_t kTop[] = L"top";  // the main window's bounds, in pixels
inline constexpr wchar_t kLeft[] = L"left";
inline constexpr wchar_t kWidth[] = L"width";
inline constexpr wchar_t kHeight[] = L"height";
inline constexpr wchar_t kAlwaysOnTop[] =
    L"vor";  // "1" (or the old "j") keeps the window above others
inline constexpr wchar_t kTaskBar[] = L"TaskBar";     // "1" shows a task bar button
inline constexpr wchar_t kLayoutMode[] = L"Leist";    // toolbar layout 0..3
inline constexpr wchar_t kClock[] = L"Clk";           // "1" shows the clock
inline constexpr wchar_t kStatusLine[] = L"statlei";  // "0" hides the status line
inline constexpr wchar_t kOpacity[] = L"transp";      // 25..250, or 0 for opaque
inline constexpr wchar_t kAnimation[] = L"Anim";      // sleep animation 0..2
inline constexpr wchar_t kSleepOnFocusLoss[] =
    L"SmoothSleep";  // "3" sleeps when the window loses the focus
inline constexpr wchar_t kStartNoSleep[] = L"StartNoSleep";
inline constexpr wchar_t kEscapeSleeps[] =
    L"schlafesc";  // "0" keeps Esc from putting the window to sleep
inline constexpr wchar_t kAutoFocus[] = L"AutoFoc";
inline constexpr wchar_t kAutoFocusRestore[] = L"AutoFocRes";
inline constexpr wchar_t kOpenUrlOnDoubleClick[] = L"URLopenDblclick";
inline constexpr wchar_t kDragText[] = L"DDtext1";
inline constexpr wchar_t kCaretSize[] = L"CaretSize";
inline constexpr wchar_t kFocuslessIgnoreChars[] = L"FocuslessIgnoreChars";
inline constexpr wchar_t kRemovableMediaWarning[] = L"disk";
inline constexpr wchar_t kKeepClipboard[] = L"clp";
inline constexpr wchar_t kFaultLog[] =
    L"FaultLog";  // "1" writes caught faults to a log file in the data folder
inline constexpr wchar_t kAutosaveMinutes[] = L"freqAutosave";
inline constexpr wchar_t kSeparatorRatio[] =
    L"SepVerh";  // where the note tree and the note divide the window
inline constexpr wchar_t kSideNoteNumber[] = L"sZnotl";  // the side note shown last
inline constexpr wchar_t kCollapsedCategories[] =
    L"NodeCollapse";                                     // a bit mask of the collapsed categories
inline constexpr wchar_t kRecentFilePrefix[] = L"letz";  // recent files: letz<n>
inline constexpr wchar_t kCategoryPrefix[] = L"zzK";     // categories: zzK<n>
inline constexpr wchar_t kCategoryCount[] = L"zzKMax";   // the highest category number
inline constexpr wchar_t kSideNotePrefix[] = L"zzNot";   // side note entries: zzNot<n>
inline constexpr wchar_t kStartNote[] =
    L"StdNotiz";  // the note shown at start-up (see DecodeStartNote)
inline constexpr wchar_t kNotesFolder[] =
    L"FldrSavNotZw";                                   // where side notes are kept; may be "{app}"
inline constexpr wchar_t kOpenFolder[] = L"anfpfadO";  // the folder of the last open dialog
inline constexpr wchar_t kSaveFolder[] = L"anfpfadS";  // the folder of the last save dialog
inline constexpr wchar_t kWindowColour[] =
    L"farbe0";  // the three colours of the main window (COLORREF)
inline constexpr wchar_t kNoteBackgroundColour[] = L"farbe1";
inline constexpr wchar_t kNoteTextColour[] = L"farbe2";
inline constexpr wchar_t kLegacyColourScheme[] =
    L"farbe";  // the colour scheme of old versions, converted once
inline constexpr wchar_t kLegacyCustomColour[] = L"farbeben";
inline constexpr wchar_t kLegacyDrawingBar[] = L"ZeichenLeist";  // removed by the upgrade
inline constexpr wchar_t kFontName[] = L"fNam";                  // the note's font
inline constexpr wchar_t kFontSize[] = L"fSize";
inline constexpr wchar_t kFontBold[] = L"fBold";
inline constexpr wchar_t kFontItalic[] = L"fItal";
inline constexpr wchar_t kFontCharset[] = L"fChar";
inline constexpr wchar_t kNoteLocked[] = L"fLocked";  // "1" makes the note read-only
inline constexpr wchar_t kStripEdge[] =
    L"f3pos";  // the wake strip: edge 0..2, position, length, thickness, colour
inline constexpr wchar_t kStripPosition[] = L"f3left";
inline constexpr wchar_t kStripLength[] = L"f3l";
inline constexpr wchar_t kStripThickness[] = L"f3b";
inline constexpr wchar_t kStripColour[] = L"f3farb";
inline constexpr wchar_t kWakeDelay[] =
    L"wachZoegerZ";  // milliseconds the mouse rests on the strip before the window wakes
inline constexpr wchar_t kWakeMethod[] = L"AufwArt";  // 0..2: strip, hotkey or both
inline constexpr wchar_t kWakeHotkey[] = L"AufwHK";   // the wake hotkey's virtual key and modifiers
inline constexpr wchar_t kWakeHotkeyModifiers[] = L"AufwHKm";
inline constexpr wchar_t kVolumeKeys[] = L"laut";  // "1" turns the volume hotkeys on
inline constexpr wchar_t kLouderKey[] = L"KeyLautKey";
inline constexpr wchar_t kSofterKey[] = L"KeyLeisKey";
inline constexpr wchar_t kMuteKey[] = L"KeyMuteKey";
inline constexpr wchar_t kFullVolumeKey[] = L"KeyMaxKey";
inline constexpr wchar_t kVolumeScale[] = L"VolScale";
inline constexpr wchar_t kLogScale[] = L"LogScale";
inline constexpr wchar_t kReceiveAtStart[] =
    L"RecvAuto";  // "1" starts receiving notes from other computers at start-up
inline constexpr wchar_t kFocuslessHintOff[] =
    L"VcheckKey";  // "1" once the user ticked "don't ask again"
inline constexpr wchar_t kSaveAsHintOff[] = L"VcheckZnotspeich";
inline constexpr wchar_t kQuickTextToolbar[] =
    L"hQuicktextQQ";  // the toolbar handle the quick text module attaches to

}  // namespace vp::setting
