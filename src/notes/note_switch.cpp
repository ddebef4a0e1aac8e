/*
 * Switches the single text box between the main note and numbered side notes. ShowNote blocks
 * re-entry through guard_, has LeaveCurrent write the shown side note or park the main note in
 * mainSlot_ and savedMainCaption_, then has ShowTarget read and show the target. When either step
 * stops, SwitchBack restores the selector, caption, tree node and current_. Each side note's file
 * is found from its settings entry on every switch, while passwords_, carets_ and linkedEncodings_
 * carry cached passwords, caret positions and linked-file encodings from one switch to the next.
 */
#include "notes/note_switch.h"

#include "base/ansi_codec.h"
#include "base/file_encoding.h"
#include "core/settings_store.h"
#include "notes/note_texts.h"
#include "notes/vcd_file.h"

namespace vp {
namespace {

// Sets a flag for the life of a scope and restores its previous state.
class FlagScope {
  public:
    // The old value is restored rather than false, so a scope nested inside another leaves the
    // outer one's flag set until that outer scope ends.
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
    bool old_;
};

constexpr int kFirstZxNote = 4;

}  // namespace

// A parse failure and a number below kFirstZxNote both give kFirstZxNote, so notes 1 to 3 are
// never reached through the Zx box.
int NormalizeZxNumber(std::wstring_view text) {
    const auto number = ParseNoteNumber(text);
    return number && *number >= kFirstZxNote ? *number : kFirstZxNote;
}

ZxKey ClassifyZxKey(wchar_t key, size_t currentLength) {
    constexpr wchar_t kTab = 9, kBackspace = 8;
    // With three characters present, only Tab passes and every other key is refused without a
    // beep; below that, digits, Tab and Backspace pass and anything else beeps.
    if (currentLength >= 3) return key == kTab ? ZxKey::Accept : ZxKey::Refuse;
    if ((key >= L'0' && key <= L'9') || key == kTab || key == kBackspace) return ZxKey::Accept;
    return ZxKey::Beep;
}

NoteSwitch::NoteSwitch(NoteView& view, SettingsStore& store, FileSystem& files,
                       const AnsiCodec& codec, const NoteTexts& texts, std::wstring dataFolder)
    : view_(view),
      store_(store),
      files_(files),
      codec_(codec),
      texts_(texts),
      dataFolder_(std::move(dataFolder)) {}

void NoteSwitch::OnTextChanged() {
    // guard_ keeps the switch's own text loading from marking the main note modified; edits made
    // while a side note is shown never set the flag.
    if (!guard_ && current_ == kMainNote) mainModified_ = true;
}

std::wstring NoteSwitch::MainCaption() const {
    return current_ == kMainNote ? view_.Caption() : savedMainCaption_;
}

void NoteSwitch::EmptyMainNote() {
    if (current_ == kMainNote) {
        guard_ = true;
        view_.SetText(L"");
        guard_ = false;
    } else {
        mainSlot_.clear();
    }
    mainModified_ = false;
}

std::wstring NoteSwitch::MainText() const {
    return current_ == kMainNote ? view_.Text() : mainSlot_;
}

void NoteSwitch::SetMainText(std::wstring_view text) {
    if (current_ == kMainNote) {
        view_.SetText(text);
    } else {
        mainSlot_ = text;
    }
}

void NoteSwitch::SetMainCaption(std::wstring_view caption) {
    if (current_ == kMainNote) {
        view_.SetCaption(caption);
    } else {
        savedMainCaption_ = caption;
    }
}

std::optional<size_t> NoteSwitch::RememberedCaret(int note) const {
    const auto it = carets_.find(note);
    if (it == carets_.end()) return std::nullopt;
    return it->second;
}

void NoteSwitch::RetitleShown(int note, std::wstring_view name) {
    if (note != kMainNote && note == current_) view_.SetCaption(name);
}

void NoteSwitch::ShowNoteNumber(int note) {
    if (note >= 1 && note <= 3) {
        ShowNote(note);
        return;
    }
    if (note == kMainNote) {
        ShowNote(0);
        return;
    }
    // A number above 3 is written into the Zx box first, because ShowNote(4) takes its target from
    // that box.
    view_.SetZxText(std::to_wstring(note));
    ShowNote(4);
}

std::wstring NoteSwitch::PasswordFor(int note, bool hideCode) {
    // The cache is tried first, so an unlocked note never asks again; without a NoteCrypto, or
    // when the dialog is cancelled, the result is empty, which callers treat as no password.
    if (const auto it = passwords_.find(note); it != passwords_.end()) return it->second;
    if (crypto_ == nullptr) return {};
    return crypto_->AskPassword(note, hideCode).value_or(std::wstring());
}

void NoteSwitch::ShowNote(int index) {
    if (guard_ || index < 0 || index > 4) return;
    // For index 4 the target is the normalized Zx number; reselecting the shown note only writes
    // that number back, so an entry of "1" turns into "4" while note 4 is shown.
    const int target = index == 4 ? NormalizeZxNumber(view_.ZxText()) : index;
    if (target == current_) {
        if (index == 4) view_.SetZxText(std::to_wstring(target));
        return;
    }
    FlagScope guard(guard_);
    // The previous note and caption are captured before leaving, because a stopped leave hands
    // them to SwitchBack; ShowTarget does its own SwitchBack on failure, so its result is not
    // needed here.
    const int previous = current_;
    const std::wstring previousCaption = view_.Caption();
    if (LeaveCurrent() == Leave::Stop) {
        SwitchBack(previous, previousCaption);
        return;
    }
    ShowTarget(target);
}

NoteSwitch::Leave NoteSwitch::LeaveCurrent() {
    const int c = current_;
    if (c == kMainNote) {
        // Leaving the main note only parks its text and caption and folds the view's modified flag
        // into mainModified_; nothing is written to disk.
        if (view_.TextModified()) mainModified_ = true;
        mainSlot_ = view_.Text();
        savedMainCaption_ = view_.Caption();
        return Leave::Done;
    }
    const SideNoteEntry entry = ReadSideNoteEntry(store_, texts_, c).entry;
    if (entry.location == NoteLocation::Image) {
        view_.HideImage();
        return Leave::Done;
    }
    std::string content;
    if (entry.encrypted()) {
        const std::wstring password = PasswordFor(c, false);
        if (password.empty()) return Leave::Stop;  // the note stays shown, its file untouched
        passwords_[c] = password;
        // The bytes are built inside UseText so that a large note is not copied; without a
        // NoteCrypto, or when building yields nothing, content stays empty and the switch stops.
        if (crypto_) {
            view_.UseText([&](std::wstring_view text) {
                content = BuildSideNoteFile(text, SecureWString(password), crypto_->Cipher());
            });
        }
        if (content.empty()) return Leave::Stop;
    }
    // Written whole beside the old file and moved over it: the old text survives any failure.
    const std::wstring path = NoteFilePath(dataFolder_, c, entry);
    for (;;) {
        const FileError error =
            entry.encrypted() ? files_.WriteAtomic(path, content) : WritePlainNote(path, entry);
        if (error == FileError::None) break;
        switch (view_.AskSaveError(c, error)) {
            case ErrorChoice::Retry:
                continue;
            case ErrorChoice::Ignore:
                return Leave::Done;  // the old file is still whole
            case ErrorChoice::Abort:
                return Leave::Stop;
        }
    }
    // The caret is remembered only after a successful write; an ignored failure returns before
    // reaching this.
    carets_[c] = view_.Caret();
    return Leave::Done;
}

FileError NoteSwitch::WritePlainNote(const std::wstring& path, const SideNoteEntry& entry) {
    // The program's own files, and linked files this switch has not read, are written as ANSI; a
    // linked file that was read earlier keeps the encoding ReadPlainNote recorded for it.
    FileEncoding encoding = FileEncoding::Ansi;
    if (entry.location == NoteLocation::External) {
        if (const auto known = linkedEncodings_.find(path); known != linkedEncodings_.end())
            encoding = known->second;
    }
    FileError error = FileError::None;
    view_.UseText([&](std::wstring_view text) {
        // ANSI (the program's own files, and a user's file that was ANSI) follows the note copy
        // rule: nothing is asked during a switch, and UTF-8 with its mark loses nothing.
        error = encoding == FileEncoding::Ansi
                    ? WriteNoteCopyAtomic(files_, path, text, codec_)
                    : files_.WriteAtomic(path, EncodeFileText(text, encoding, codec_));
    });
    return error;
}

std::optional<std::wstring> NoteSwitch::ReadPlainNote(const std::wstring& path,
                                                      const SideNoteEntry& entry,
                                                      FileError& error) {
    if (entry.location == NoteLocation::External) {
        std::optional<std::string> bytes = files_.ReadAll(path, &error);
        // A missing linked file becomes an empty note with no error; any other read failure gives
        // nullopt.
        if (!bytes) {
            if (error != FileError::NotFound) return std::nullopt;
            error = FileError::None;
            bytes.emplace();
        }
        DecodedFile decoded = DecodeFileBytes(*bytes, codec_);
        linkedEncodings_[path] = decoded.encoding;
        return std::move(decoded.text);
    }
    // The piece callback relies on the size callback having created the decoder first; if no size
    // is ever reported, the result is nullopt.
    std::unique_ptr<AnsiCodec::PieceDecoder> decoder;
    error = files_.ReadInPieces(
        path,
        [&](uint64_t size) { decoder = StartNoteCopyDecoding(codec_, static_cast<size_t>(size)); },
        [&](std::string_view piece) {
            decoder->Add(piece);
            return true;
        });
    if (error == FileError::NotFound) {
        error = FileError::None;
        return std::wstring();
    }
    if (error != FileError::None || !decoder) return std::nullopt;
    return decoder->Finish();
}

std::optional<std::wstring> NoteSwitch::UnlockedNoteText(int note) const {
    const auto password = passwords_.find(note);
    // Only notes with a cached password are read, and never with a prompt; a file without the
    // marker is decoded as a plain note copy, and a decryption that does not verify gives nullopt.
    if (password == passwords_.end() || !crypto_) return std::nullopt;
    const SideNoteEntry entry = ReadSideNoteEntry(store_, texts_, note).entry;
    const std::optional<std::string> bytes = files_.ReadAll(NoteFilePath(dataFolder_, note, entry));
    if (!bytes) return std::nullopt;
    if (!bytes->starts_with(kEncryptedNoteMarker)) return DecodeNoteCopy(*bytes, codec_);
    SideNoteDecryption opened =
        DecryptSideNoteFile(*bytes, SecureWString(password->second), crypto_->Cipher());
    if (!opened.verified) return std::nullopt;  // not what was saved with this password
    return std::move(opened.text);
}

bool NoteSwitch::ShowTarget(int t) {
    const int previous = current_;
    const std::wstring previousCaption =
        previous == kMainNote ? savedMainCaption_ : view_.Caption();
    if (t == kMainNote) {
        view_.ShowZxControls(false);
        view_.CheckOption(0);
        view_.SetTerminatedText(mainSlot_);
        current_ = kMainNote;
        view_.SelectTreeNode(kMainNote, 0);
        view_.SetCaption(savedMainCaption_);
        if (!view_.KeyboardBrowsingTree()) view_.FocusText();
        return true;
    }
    if (t <= 3) {
        view_.ShowZxControls(false);
        view_.CheckOption(t);
    } else {
        view_.SetZxText(std::to_wstring(t));
        view_.ShowZxControls(true);
        view_.SetZxScroll(t);
        view_.CheckOption(4);
    }
    for (;;) {
        // current_ is set to the target before reading, so a retry sees it and a failure leaves it
        // for SwitchBack to reset.
        current_ = t;
        const StoredEntry stored = ReadSideNoteEntry(store_, texts_, t);
        const SideNoteEntry& entry = stored.entry;
        if (entry.location == NoteLocation::Image) {
            view_.SetCaption(entry.name);
            view_.SetText(L"");
            view_.ShowImage(entry.path);
            view_.SelectTreeNode(t, 0);
            return true;
        }
        FileError error = FileError::None;
        const std::wstring path = NoteFilePath(dataFolder_, t, entry);
        std::optional<std::string> bytes;   // an encrypted note's file
        std::optional<std::wstring> plain;  // a plain note's text
        if (entry.encrypted()) {
            bytes = files_.ReadAll(path, &error);
            // A missing encrypted file reads as empty bytes, which lack the marker and so open as
            // an empty plain note.
            if (!bytes && error == FileError::NotFound) bytes.emplace();
        } else {
            plain = ReadPlainNote(path, entry, error);
        }
        if (!bytes && !plain) {
            // Any choice but Retry goes back to the previous note, and Text1 has not been changed
            // at this point.
            if (view_.AskReadError(t, error) == ErrorChoice::Retry) continue;
            SwitchBack(previous, previousCaption);
            return false;
        }
        view_.SetCaption(entry.name);
        std::wstring text;
        if (bytes && bytes->starts_with(kEncryptedNoteMarker)) {
            const std::wstring password = PasswordFor(t, true);
            if (password.empty()) {
                SwitchBack(previous, previousCaption);
                return false;
            }
            SideNoteDecryption opened =
                DecryptSideNoteFile(*bytes, SecureWString(password), crypto_->Cipher());
            text = std::move(opened.text);
            // A text that does not verify is shown tentatively; if the user declines, the earlier
            // text comes back and the password is dropped from the cache, so the next attempt asks
            // again.
            if (!opened.verified) {
                const std::wstring before = view_.Text();
                view_.SetTerminatedText(text);
                if (!view_.ConfirmDoubtfulDecryption()) {
                    view_.SetTerminatedText(before);
                    passwords_.erase(t);
                    SwitchBack(previous, previousCaption);
                    return false;
                }
            }
            passwords_[t] = password;
            view_.SelectTreeNode(t, L'_');
        } else {
            // A plain note, or an encrypted one whose file holds plain text: it is written
            // encrypted when it is left.
            text = plain ? std::move(*plain) : DecodeNoteCopy(*bytes, codec_);
            view_.SelectTreeNode(t, 0);
        }
        view_.SetTerminatedText(text);
        if (const auto caret = RememberedCaret(t)) view_.SetCaret(*caret);
        view_.RepaintText();
        if (!view_.KeyboardBrowsingTree()) view_.FocusText();
        return true;
    }
}

void NoteSwitch::SwitchBack(int previous, const std::wstring& previousCaption) {
    // Only the selector, Zx box, caption, tree node and current_ are restored; Text1 is left as it
    // is.
    if (previous > 3) {
        view_.SetZxText(std::to_wstring(previous));
        view_.ShowZxControls(true);
        view_.SetZxScroll(previous);
        view_.CheckOption(4);
    } else {
        view_.ShowZxControls(false);
        view_.CheckOption(previous);
    }
    view_.SetCaption(previousCaption);
    view_.SelectTreeNode(previous, 0);
    current_ = previous;
}

FileError NoteSwitch::SaveShownSideNote() {
    // The main note returns no error here, and so do encrypted and image notes; only a plain side
    // note is written.
    if (current_ == kMainNote) return FileError::None;
    const SideNoteEntry entry = ReadSideNoteEntry(store_, texts_, current_).entry;
    if (entry.encrypted() || entry.location == NoteLocation::Image) return FileError::None;
    return WritePlainNote(NoteFilePath(dataFolder_, current_, entry), entry);
}

}  // namespace vp
