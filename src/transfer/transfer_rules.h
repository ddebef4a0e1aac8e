// What an export takes along and how an import moves it to its new place: the external note
// list, the settings rewrites on both sides, and which archive entries an import accepts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_keys.h"
#include "transfer/reg_file.h"

namespace vp {

inline constexpr std::string_view kRegEntryName = "vptransf.reg";
inline constexpr std::wstring_view kNotesFolderValue = setting::kNotesFolder;

// A side note kept in a file of its own (settings entry "zzNot<n>" with a location).
struct ExternalNoteRow {
    int number = 0;
    std::wstring name;  // the note's name; image notes get " (Image)" appended by the caller
    std::wstring path;  // the file, without the "ii" of an image note
    bool image = false;
    bool checked = true;
};

// The external and image notes among the side-note entries (index = note number; empty
// strings for notes without an entry), in note order.
std::vector<ExternalNoteRow> ListExternalNotes(const std::vector<std::wstring>& entries);

// "transfn<n>.vp": the name an external note's file travels under.
std::string TransferNoteName(int number);
// dataFolder + "\transfn<n>.vp".
std::wstring TransferNotePath(std::wstring_view dataFolder, int number);

struct TransferredNote {
    int number = 0;
    std::wstring source;  // the file to put into the archive as TransferNoteName(number)
};

// Prepares the exported settings (root = kRegFileRoot key of settings): the notes folder value
// becomes dataFolder (the folder the notes really are in, even when the value was empty), and
// each checked row whose file exists and is not already the transfer path points to
// dataFolder\transfn<n>.vp, keeping an image note's "ii". Returns the files to pack.
std::vector<TransferredNote> PrepareExportSettings(
    RegFile& settings, std::wstring_view dataFolder, const std::vector<ExternalNoteRow>& rows,
    const std::function<bool(const std::wstring&)>& fileExists);

// Values that describe this computer's running windows (the program's command box, the
// toolbar control's box): window handles mean nothing elsewhere, so they are not exported.
bool IsThisComputersValue(std::wstring_view name);
// Removes them from the settings' root key.
void DropThisComputersValues(RegFile& settings);
// For an import: the settings keep this computer's own values of that kind from `present`
// (the settings as they are now, when they could be read) instead of the package's.
void KeepThisComputersValues(RegFile& settings, const RegFile* present);

// Replaces every occurrence of from in text by to where from ends at a path boundary: the end
// of the text, a backslash, or a character no file name holds (separators of settings values
// such as a tab, "µ", "|"). "C:\notes" is not a prefix of "C:\notes2". Without case.
std::wstring ReplacePath(std::wstring_view text, std::wstring_view from, std::wstring_view to);

// Moves the imported settings to the target notes folder: the exported notes folder P (value
// FldrSavNotZw of the root key) is replaced by target in every text value, and the notes folder
// value becomes target. False when the package's settings have no notes folder.
bool RewriteNotesFolder(RegFile& settings, std::wstring_view target);

// The entries an import writes into the notes folder: "vptransf.reg", "QuickText.dat",
// "quicktmp." + up to three letters, digits or "$", "transfn<n>.vp". Anything else (a folder,
// a separator, "..", a drive, another file) is refused. Without case.
bool IsImportableName(std::string_view name);
// The note files an import replaces in the target folder (the same set, without the settings).
bool IsNoteFileName(std::wstring_view name);

}  // namespace vp
