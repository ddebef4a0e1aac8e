// Search through all notes: 999 side notes of 4 KB each, the word only in the last one,
// against a plain byte search (memchr and memcmp, as memmem does) over the same bytes in the
// same run. Each note's bytes are copied out of the note list, as the search reads them from its
// file into a buffer, and searched the way the program searches a note file: a plain search
// reads the single-byte bytes as they are, a regular expression decodes them first.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/cp1252_codec.h"
#include "bench_timing.h"
#include "search/note_search.h"

namespace {

using vp::bench::BestSeconds;

const char* PlainFind(const std::string& haystack, const std::string& needle) {
    const char* at = haystack.data();
    const char* end = haystack.data() + haystack.size();
    while (end - at >= static_cast<std::ptrdiff_t>(needle.size())) {
        at = static_cast<const char*>(std::memchr(at, needle[0], size_t(end - at)));
        if (!at || end - at < static_cast<std::ptrdiff_t>(needle.size())) return nullptr;
        if (std::memcmp(at, needle.data(), needle.size()) == 0) return at;
        ++at;
    }
    return nullptr;
}

// The notes as their files hold them.
class BytesSource : public vp::NoteTextSource {
  public:
    explicit BytesSource(const std::vector<std::string>& notes) : notes_(notes) {}
    std::optional<std::wstring> TextOf(int note) override {
        if (note < 1 || note > int(notes_.size())) return std::nullopt;
        return codec_.Decode(notes_[size_t(note - 1)]);
    }
    bool Read(int note, vp::NoteContent& into) override {
        if (note < 1 || note > int(notes_.size())) return false;
        into.bytes.assign(notes_[size_t(note - 1)]);
        into.characters = codec_.SingleByteCharacters();
        return true;
    }

  private:
    const std::vector<std::string>& notes_;
    vp::Cp1252Codec codec_;
};

}  // namespace

int main() {
    constexpr int kNotes = 999;
    constexpr size_t kNoteBytes = 4096;
    std::mt19937 engine(5);
    const char letters[] = "abcdefghijklmnopqrstuvwxyz      \r\n";
    std::vector<std::string> notes(kNotes);
    for (std::string& note : notes) {
        note.resize(kNoteBytes);
        for (char& ch : note) ch = letters[engine() % (sizeof letters - 1)];
    }
    const std::string word = "Zauberwort";
    notes.back().replace(kNoteBytes / 2, word.size(), word);
    std::string all;
    for (const std::string& note : notes) all += note;

    volatile const char* sink = nullptr;
    const double plainSeconds = BestSeconds(9, [&] { sink = PlainFind(all, word); });
    if (!sink) {
        std::printf("plain search FAILED\n");
        return 1;
    }

    std::vector<int> order{0};
    for (int n = 1; n <= kNotes; ++n) order.push_back(n);
    BytesSource source(notes);
    bool ok = true;
    auto measure = [&](const vp::SearchOptions& options) {
        const auto matcher = vp::TextMatcher::Create(L"zauberwort", options, nullptr);
        vp::FindRequest request;
        request.allNotes = true;
        return BestSeconds(5, [&] {
            const vp::FindResult r = vp::RunFind(*matcher, order, request, source);
            ok = ok && r.kind == vp::FindResult::Kind::HitInOtherNote && r.note == kNotes;
        });
    };
    const double caseless = measure({});
    const double regex = measure({.regex = true});
    if (!ok) {
        std::printf("note search FAILED\n");
        return 1;
    }
    std::printf("search for a word only in the last of %d notes of 4 KB\n", kNotes);
    vp::bench::PrintRatio("all notes, ignoring case", caseless * 1e3, "plain byte search",
                          plainSeconds * 1e3, 3.0);
    vp::bench::PrintRatio("all notes, regular expression", regex * 1e3, "plain byte search",
                          plainSeconds * 1e3, 0);
    return 0;
}
