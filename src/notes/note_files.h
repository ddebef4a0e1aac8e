// The rules of the main note's files: the recent-files list, reading an opened file (size
// question, line ends, non-text files), the autosave pass and the caption of the title label.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "base/file_encoding.h"
#include "base/file_system.h"

namespace vp {

class AnsiCodec;
class SettingsStore;
class NoteTexts;
class NoteSwitch;

// Files longer than this many bytes ask text 677 before they are opened.
inline constexpr uint64_t kLargeFileBytes = 65000;
inline bool AsksLargeFileQuestion(uint64_t size) { return size > kLargeFileBytes; }
// Line ends and NUL characters are looked at only in texts shorter than this.
inline constexpr size_t kLineEndCheckLimit = 50000;

// The questions reading an opened file may ask.
class OpenQuestions {
  public:
    virtual ~OpenQuestions() = default;
    virtual bool ConvertUnixLineEnds() = 0;  // text 832
    virtual bool ConvertMacLineEnds() = 0;   // text 833
    virtual void WarnNotText() = 0;          // text 918
};

// The text of an opened (not encrypted) file by the reading rules of Open: its encoding (UTF-8,
// UTF-16 or ANSI, see DecodeFileBytes), then line-end conversion and the non-text handling for
// texts shorter than 50000 characters. encoding, when given, receives the file's encoding.
std::wstring InterpretOpenedFile(std::string_view bytes, const AnsiCodec& codec,
                                 OpenQuestions& questions, FileEncoding* encoding = nullptr);

// Joins the lines of a dropped file with CR LF (a line ends at CR, CR LF or LF).
std::wstring JoinDroppedLines(std::wstring_view text);

// The five recent files, slots 2..6 (index 0 here is slot 2, the newest).
class RecentFiles {
  public:
    struct Entry {
        std::wstring path;             // empty: the slot is empty
        std::wstring caption() const;  // the file name after the last "\"
    };
    static constexpr int kFirstSlot = 2, kSlots = 5;

    // Start: values letz2..letz6 that are not empty, "0" or " " fill their slot.
    void Load(SettingsStore& store);
    // Exit: slots holding a path are written to their value; others are left as they are.
    void Save(SettingsStore& store) const;
    // Puts path at slot 2: an existing entry moves up, a new one pushes the rest down.
    void Add(std::wstring_view path);
    // Moves slot index to the top (a recent entry opened).
    void MoveToTop(int index);
    // Removes slot index; the entries below move up.
    void Remove(int index);
    const std::array<Entry, kSlots>& entries() const { return entries_; }

  private:
    std::array<Entry, kSlots> entries_;
};

// The autosave timer's counter: a tick runs the pass on every interval-th minute.
class AutosaveCounter {
  public:
    // interval: the value of freqAutosave ("" or "0": off). True: run the pass now.
    bool Tick(std::wstring_view interval);
    int counter() const { return counter_; }

  private:
    int counter_ = 0;
};

// The autosave pass (timer or forced): the main note to its backup file when not empty, the
// quick text to QuickText.dat, and the shown side note unless it is encrypted or an image.
// Errors are ignored: a failed write leaves the old file whole. Returns the side note's write
// error, for an explicit Save that must tell the user.
FileError RunAutosavePass(NoteSwitch& notes, FileSystem& files, const AnsiCodec& codec,
                          std::wstring_view quickText);

std::wstring MainNoteBackupPath(std::wstring_view dataFolder);
std::wstring QuickTextPath(std::wstring_view dataFolder);

// Whether a main-note caption means "no file": "", " ", "0", text 130 and text 611.
bool CaptionMeansNoFile(std::wstring_view caption, const NoteTexts& texts);

// What the title label shows for OpenedFileCaption: the whole caption, or the first three
// characters + "..." + the part from the last "\" when it is too long and holds a "\" after
// position 6. fitsWidth tells whether a string fits left of the clock or key-listen button.
struct CaptionDisplay {
    std::wstring label;
    std::wstring tooltip;  // the whole caption when shortened, else empty
};
CaptionDisplay ShortenCaption(std::wstring_view caption,
                              const std::function<bool(std::wstring_view)>& fitsWidth);

}  // namespace vp
