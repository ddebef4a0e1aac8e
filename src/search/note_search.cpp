/*
 * Searches the shown note from a given position and, when asked, every other note in tree order,
 * stopping at the first hit. NotesInTreeOrder builds the order list. The note sources hand each
 * note to RunFind either as decoded text or as raw single-byte bytes with their character table.
 * RunFind walks the order in a circle from the shown note until it reaches the note where the pass
 * began, reporting progress and checking a cancel flag between notes.
 */
#include "search/note_search.h"

#include <algorithm>
#include <memory>
#include <set>

#include "base/ansi_codec.h"
#include "base/file_encoding.h"
#include "base/file_system.h"
#include "notes/note_tree.h"

namespace vp {

std::vector<int> NotesInTreeOrder(const NoteTreeModel& tree) {
    // The main note 0 always comes first. The set drops repeated numbers, so a note listed in two
    // categories is searched once, at its first place.
    std::vector<int> order{0};
    std::set<int> seen{0};
    for (const TreeCategory& category : tree.categories())
        for (const TreeNote& note : category.notes)
            if (seen.insert(note.number).second) order.push_back(note.number);
    return order;
}

bool NoteTextSource::Read(int note, NoteContent& into) {
    std::optional<std::wstring> text = TextOf(note);
    if (!text) return false;
    into.text = std::move(*text);
    // Clearing characters makes RunFind read the text and ignore any bytes left from the previous
    // note.
    into.characters = nullptr;
    return true;
}

bool PlannedNoteSource::Read(int note, NoteContent& into) {
    into.characters = nullptr;
    // Text already in memory takes precedence over a file path registered for the same note.
    if (const auto text = texts_.find(note); text != texts_.end()) {
        into.text = text->second;
        return true;
    }
    const auto path = paths_.find(note);
    if (path == paths_.end()) return false;
    FileError error = FileError::None;
    std::optional<std::string> bytes = files_.ReadAll(path->second, &error);
    if (!bytes) return false;
    // A note kept in UTF-8 has no byte per character: it is searched as text, like the note
    // switch shows it.
    const bool linked = linkedFiles_.contains(note);
    // Only files that are neither linked nor UTF-8 copies keep their raw bytes, paired with the
    // codec's single-byte table.
    into.characters = linked || IsUtf8NoteCopy(*bytes) ? nullptr : codec_.SingleByteCharacters();
    if (into.characters)
        into.bytes = std::move(*bytes);
    else
        into.text = DecodeSideNote(*bytes, linked, codec_);
    return true;
}

std::optional<std::wstring> PlannedNoteSource::TextOf(int note) {
    if (const auto text = texts_.find(note); text != texts_.end()) return text->second;
    const auto path = paths_.find(note);
    if (path == paths_.end()) return std::nullopt;
    FileError error = FileError::None;
    std::optional<std::string> bytes = files_.ReadAll(path->second, &error);
    if (!bytes) return std::nullopt;
    return DecodeSideNote(*bytes, linkedFiles_.contains(note), codec_);
}

FindResult RunFind(const TextMatcher& matcher, const std::vector<int>& order,
                   const FindRequest& request, NoteTextSource& source,
                   const std::atomic<bool>* cancel, const NoteSearchProgress& progress) {
    FindResult result;
    auto failed = [&](const FindOutcome& outcome) {
        result.kind = FindResult::Kind::Failed;
        result.error = outcome.error;
        result.detail = outcome.detail;
        return result;
    };

    // The shown note is searched first from nextStart; a hit or an error there ends the call
    // before any other note is read.
    const FindOutcome here = matcher.Find(request.shownText, request.nextStart, cancel);
    if (here.error != SearchError::None) return failed(here);
    if (here.hit) {
        result.kind = FindResult::Kind::HitInShownNote;
        result.note = request.shownNote;
        result.hit = *here.hit;
        return result;
    }
    // Without all notes, or with an empty order, the result stays NoMoreMatch.
    if (!request.allNotes || order.empty()) return result;

    const auto indexOf = [&](int note) -> std::optional<size_t> {
        const auto at = std::find(order.begin(), order.end(), note);
        if (at == order.end()) return std::nullopt;
        return static_cast<size_t>(at - order.begin());
    };
    // A shown note outside the tree continues with the main note, as the tree does.
    const size_t from = indexOf(request.shownNote).value_or(0);
    // A start note missing from the order makes stop equal to from, so the loop visits every other
    // note once.
    const size_t stop = indexOf(request.startNote).value_or(from);
    const size_t total = order.size();
    size_t done = 0;
    NoteContent content;
    // Notes kept as single-byte bytes are searched as they are when the matcher can; made
    // once for each code page met (in practice one).
    const ByteCharacters* byteMatcherFor = nullptr;
    std::unique_ptr<ByteTextMatcher> byteMatcher;
    // The walk begins just after the shown note and wraps by modulo. With order {0, 4, 7}, shown
    // note 4 and start note 0, only note 7 is visited. With a single note, the loop does not run
    // at all.
    for (size_t i = (from + 1) % total; i != stop; i = (i + 1) % total) {
        // done counts every note looked at, including those skipped as unreadable.
        if (progress) progress(++done, total);
        if (cancel && cancel->load()) {
            result.kind = FindResult::Kind::Failed;
            result.error = SearchError::Cancelled;
            return result;
        }
        const int note = order[i];
        // The shown note was already searched from nextStart above, so it is skipped here.
        if (note == request.shownNote) continue;
        if (!source.Read(note, content)) continue;
        FindOutcome there;
        if (content.characters) {
            // The byte matcher is rebuilt only when the character table differs from the one it
            // was made for.
            if (content.characters != byteMatcherFor) {
                byteMatcher = matcher.ForBytes(*content.characters);
                byteMatcherFor = content.characters;
            }
            if (byteMatcher) {
                there = byteMatcher->Find(content.bytes, 0, cancel);
            } else {
                const ByteCharacters& characters = *content.characters;
                content.text.resize(content.bytes.size());
                for (size_t k = 0; k < content.bytes.size(); ++k)
                    content.text[k] = characters[static_cast<unsigned char>(content.bytes[k])];
                there = matcher.Find(content.text, 0, cancel);
            }
        } else {
            there = matcher.Find(content.text, 0, cancel);
        }
        // An error in any note ends the whole pass.
        if (there.error != SearchError::None) return failed(there);
        if (there.hit) {
            result.kind = FindResult::Kind::HitInOtherNote;
            result.note = note;
            result.hit = *there.hit;
            return result;
        }
    }
    return result;
}

}  // namespace vp
