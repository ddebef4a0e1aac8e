#include "search/note_search.h"

#include <algorithm>
#include <set>

#include "base/ansi_codec.h"
#include "base/file_system.h"
#include "notes/note_tree.h"

namespace vp {

std::vector<int> NotesInTreeOrder(const NoteTreeModel& tree) {
    std::vector<int> order{0};
    std::set<int> seen{0};
    for (const TreeCategory& category : tree.categories())
        for (const TreeNote& note : category.notes)
            if (seen.insert(note.number).second) order.push_back(note.number);
    return order;
}

std::optional<std::wstring> PlannedNoteSource::TextOf(int note) {
    if (const auto text = texts_.find(note); text != texts_.end()) return text->second;
    const auto path = paths_.find(note);
    if (path == paths_.end()) return std::nullopt;
    FileError error = FileError::None;
    std::optional<std::string> bytes = files_.ReadAll(path->second, &error);
    if (!bytes) return std::nullopt;
    return codec_.Decode(*bytes);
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

    const FindOutcome here = matcher.Find(request.shownText, request.nextStart, cancel);
    if (here.error != SearchError::None) return failed(here);
    if (here.hit) {
        result.kind = FindResult::Kind::HitInShownNote;
        result.note = request.shownNote;
        result.hit = *here.hit;
        return result;
    }
    if (!request.allNotes || order.empty()) return result;

    const auto indexOf = [&](int note) -> std::optional<size_t> {
        const auto at = std::find(order.begin(), order.end(), note);
        if (at == order.end()) return std::nullopt;
        return static_cast<size_t>(at - order.begin());
    };
    // A shown note outside the tree continues with the main note, as the tree does.
    const size_t from = indexOf(request.shownNote).value_or(0);
    const size_t stop = indexOf(request.startNote).value_or(from);
    const size_t total = order.size();
    size_t done = 0;
    for (size_t i = (from + 1) % total; i != stop; i = (i + 1) % total) {
        if (progress) progress(++done, total);
        if (cancel && cancel->load()) {
            result.kind = FindResult::Kind::Failed;
            result.error = SearchError::Cancelled;
            return result;
        }
        const int note = order[i];
        if (note == request.shownNote) continue;
        const std::optional<std::wstring> text = source.TextOf(note);
        if (!text) continue;
        const FindOutcome there = matcher.Find(*text, 0, cancel);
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
