/*
 * Turns an opened file's bytes into note text, asking through OpenQuestions before converting Unix
 * or Mac line ends, and rejoins dropped lines with CR LF. RecentFiles keeps five paths, index 0
 * newest, mirrored in numbered settings values and reordered in place. AutosaveCounter decides on
 * each timer tick whether RunAutosavePass writes the main note's backup, the quick text and the
 * shown side note. The caption helpers recognise titles that mean no file and shorten long paths
 * for the label.
 */
#include "notes/note_files.h"

#include <algorithm>

#include "base/ansi_codec.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "notes/note_switch.h"
#include "notes/note_texts.h"

namespace vp {
namespace {

// Counts non-overlapping matches, since each search resumes just after the previous match.
size_t Count(std::wstring_view text, std::wstring_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::wstring_view::npos;
         at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

std::wstring ReplaceAll(std::wstring_view text, wchar_t what, std::wstring_view with) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 8);
    for (const wchar_t c : text) {
        if (c == what) {
            out += with;
        } else {
            out += c;
        }
    }
    return out;
}

std::wstring FolderFile(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (path.empty() || path.back() != L'\\') path += L'\\';
    return path + std::wstring(name);
}

bool IsEmptyRecentValue(std::wstring_view value) {
    return value.empty() || value == L"0" || value == L" ";
}

}  // namespace

std::wstring InterpretOpenedFile(std::string_view bytes, const AnsiCodec& codec,
                                 OpenQuestions& questions, FileEncoding* encoding) {
    DecodedFile decoded = DecodeFileBytes(bytes, codec);
    if (encoding) *encoding = decoded.encoding;
    std::wstring text = std::move(decoded.text);
    if (text.size() >= kLineEndCheckLimit) return text;
    if (text.find(L'\0') == std::wstring::npos) {
        // Two CR LF pairs mean there is nothing to convert; otherwise two LFs offer the Unix
        // conversion, or more than one CR the Mac one, and a text with a single line end of any
        // kind is left alone.
        if (Count(text, L"\r\n") >= 2) return text;
        if (Count(text, L"\n") >= 2) {
            if (questions.ConvertUnixLineEnds()) text = ReplaceAll(text, L'\n', L"\r\n");
        } else if (Count(text, L"\r") > 1) {
            if (questions.ConvertMacLineEnds()) text = ReplaceAll(text, L'\r', L"\r\n");
        }
        return text;
    }
    // A text box ends at NUL: what the file holds past one must not vanish silently.
    questions.WarnNotText();
    std::replace(text.begin(), text.end(), L'\0', L' ');
    return text;
}

// A CR LF pair is one break and a lone CR or LF is another; a break that is the text's last
// character is dropped, so "a\nb\r\n" gives "a\r\nb", while "a\n\nb" keeps its empty line.
std::wstring JoinDroppedLines(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            if (i + 1 < text.size()) out += L"\r\n";  // no final line break
        } else {
            out += c;
        }
    }
    return out;
}

std::wstring RecentFiles::Entry::caption() const {
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Index i reads the value numbered kFirstSlot + i; a value that means empty leaves the slot
// unchanged rather than clearing it.
void RecentFiles::Load(SettingsStore& store) {
    for (int i = 0; i < kSlots; ++i) {
        const std::wstring value =
            store.Get(setting::kRecentFilePrefix + std::to_wstring(kFirstSlot + i));
        if (!IsEmptyRecentValue(value)) entries_[i].path = value;
    }
}

void RecentFiles::Save(SettingsStore& store) const {
    for (int i = 0; i < kSlots; ++i) {
        if (!entries_[i].path.empty()) {
            store.Set(setting::kRecentFilePrefix + std::to_wstring(kFirstSlot + i),
                      entries_[i].path);
        }
    }
}

// A path that is already listed, matched exactly, only moves up; a new path shifts everything down
// one slot and the oldest entry falls off.
void RecentFiles::Add(std::wstring_view path) {
    if (path.empty()) return;
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.path == path; });
    if (it != entries_.end()) {
        MoveToTop(static_cast<int>(it - entries_.begin()));
        return;
    }
    std::move_backward(entries_.begin(), entries_.end() - 1, entries_.end());
    entries_[0].path = std::wstring(path);
}

// Rotating the first index + 1 entries puts entry index first and moves the entries above it down
// one: index 2 turns A B C D E into C A B D E.
void RecentFiles::MoveToTop(int index) {
    if (index <= 0 || index >= kSlots) return;
    std::rotate(entries_.begin(), entries_.begin() + index, entries_.begin() + index + 1);
}

void RecentFiles::Remove(int index) {
    if (index < 0 || index >= kSlots) return;
    std::move(entries_.begin() + index + 1, entries_.end(), entries_.begin() + index);
    entries_.back().path.clear();
}

// A non-digit character turns autosave off for this tick without moving the counter. The pass runs
// when the counter reaches interval - 1: with "3", two ticks return false and the third returns
// true and resets the counter.
bool AutosaveCounter::Tick(std::wstring_view interval) {
    int minutes = 0;
    for (const wchar_t c : interval) {
        if (c < L'0' || c > L'9' || minutes > 100000) return false;  // not a number: off
        minutes = minutes * 10 + (c - L'0');
    }
    if (minutes == 0) return false;
    if (minutes != counter_ + 1) {
        ++counter_;
        // A counter past a lowered interval would never meet it again: start over.
        if (counter_ >= minutes) counter_ = 0;
        return false;
    }
    counter_ = 0;
    return true;
}

std::wstring MainNoteBackupPath(std::wstring_view dataFolder) {
    return FolderFile(dataFolder, L"quicktmp.$$$");
}

std::wstring QuickTextPath(std::wstring_view dataFolder) {
    return FolderFile(dataFolder, L"QuickText.dat");
}

FileError RunAutosavePass(NoteSwitch& notes, FileSystem& files, const AnsiCodec& codec,
                          std::wstring_view quickText) {
    // An empty main note writes no backup, so any earlier backup stays in place, whereas the quick
    // text file is written even when empty; only the side note's error is returned.
    const std::wstring main = notes.MainText();
    if (!main.empty())
        files.WriteAtomic(MainNoteBackupPath(notes.dataFolder()), EncodeNoteCopy(main, codec));
    files.WriteAtomic(QuickTextPath(notes.dataFolder()), EncodeNoteCopy(quickText, codec));
    return notes.SaveShownSideNote();
}

bool CaptionMeansNoFile(std::wstring_view caption, const NoteTexts& texts) {
    return caption.empty() || caption == L" " || caption == L"0" ||
           caption == texts.Text(text_id::kUntitled, L"(Unbenannt)") ||
           caption == texts.Text(text_id::kSavedNote, L"Wiederhergestellte Notiz");
}

CaptionDisplay ShortenCaption(std::wstring_view caption,
                              const std::function<bool(std::wstring_view)>& fitsWidth) {
    const bool tooLong = caption.size() > 100 || (caption.size() > 25 && !fitsWidth(caption));
    const size_t lastSlash = caption.rfind(L'\\');
    // "after position 6" counts from 1: index 6 or later.
    const bool hasSlash = caption.size() > 6 && caption.find(L'\\', 6) != std::wstring_view::npos;
    if (!tooLong || !hasSlash) return {std::wstring(caption), L""};
    std::wstring label(caption.substr(0, 3));
    label += L"...";
    label += caption.substr(lastSlash);
    return {label, std::wstring(caption)};
}

}  // namespace vp
