// Search through all notes: the main note and the side notes in the order of the note tree,
// wrapping round to the main note, until the note where the search began comes round again.
// Notes are read through a NoteTextSource, so the work can run away from the window thread
// and locked encrypted notes (whose password is not cached) are simply not offered.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "search/text_search.h"

namespace vp {

class AnsiCodec;
class FileSystem;
class NoteTreeModel;

// Note numbers in tree order: the main note (0) first, then each category's notes; a note
// listed twice counts once.
std::vector<int> NotesInTreeOrder(const NoteTreeModel& tree);

// A note as a search reads it: its text, or the bytes of its file when they are in a code page
// of one byte per character (then a plain search reads the bytes without decoding them).
struct NoteContent {
    std::wstring text;
    std::string bytes;
    const ByteCharacters* characters = nullptr;  // set when the note is in `bytes`
};

class NoteTextSource {
  public:
    virtual ~NoteTextSource() = default;
    // The text to search in note n; nullopt when it is not searched (locked, a picture,
    // unreadable).
    virtual std::optional<std::wstring> TextOf(int note) = 0;
    // Note n into `into`, whose buffers are kept from one note to the next; false when it is
    // not searched. By default the text from TextOf.
    virtual bool Read(int note, NoteContent& into);
};

// Notes whose text is already in memory (the shown note, the main note, unlocked encrypted
// notes) and notes read from their file in the ANSI code page. Safe to use from one worker
// thread while the window thread waits for it or lets it go.
class PlannedNoteSource : public NoteTextSource {
  public:
    PlannedNoteSource(const FileSystem& files, const AnsiCodec& codec)
        : files_(files), codec_(codec) {}
    void AddText(int note, std::wstring text) { texts_[note] = std::move(text); }
    // A linked file of the user's own is read as Open reads it, as the note switch does.
    void AddFile(int note, std::wstring path, bool linkedFile = false) {
        paths_[note] = std::move(path);
        if (linkedFile) linkedFiles_.insert(note);
    }
    std::optional<std::wstring> TextOf(int note) override;
    bool Read(int note, NoteContent& into) override;

  private:
    const FileSystem& files_;
    const AnsiCodec& codec_;
    std::map<int, std::wstring> texts_;
    std::map<int, std::wstring> paths_;
    std::set<int> linkedFiles_;
};

// One press of Find (or Find next) in the shown note and, with all notes, onwards.
struct FindRequest {
    int shownNote = 0;
    std::wstring shownText;
    size_t nextStart = 0;  // 0-based position in the shown note
    bool allNotes = false;
    int startNote = 0;  // where this pass through all notes began
};

struct FindResult {
    enum class Kind {
        HitInShownNote,
        HitInOtherNote,
        NoMoreMatch,
        Failed
    } kind = Kind::NoMoreMatch;
    int note = 0;  // the note holding the hit
    TextHit hit;
    SearchError error = SearchError::None;
    std::wstring detail;
};

// progress: notes looked at so far and the number of notes in the pass.
using NoteSearchProgress = std::function<void(size_t done, size_t total)>;

FindResult RunFind(const TextMatcher& matcher, const std::vector<int>& order,
                   const FindRequest& request, NoteTextSource& source,
                   const std::atomic<bool>* cancel = nullptr,
                   const NoteSearchProgress& progress = {});

}  // namespace vp
