/*
 * Runs the main note's file commands (new, open, save, save as, recent entries, drops, loads by
 * path) over the note switch, the text box and the file system. Most commands first select the
 * main note and stop when a side note stays shown. Most replace the note only after AskSaveChanges
 * agrees. Reads go through ReadAsked or FileSystem::ReadAll, are turned into text with or without
 * the line-end questions, and land through Replace or SetMainText together with mainEncoding_.
 * Writes go through SaveTo or SaveAsTo into WriteTextTo. The recent list and the two dialog paths
 * are loaded by LoadAtStart and written back by SaveAtExit.
 */
#include "notes/note_file_commands.h"

#include <algorithm>

#include "base/ansi_codec.h"
#include "base/file_errors.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "notes/note_switch.h"
#include "notes/note_texts.h"
#include "texts/text_ids.h"

namespace vp {
namespace {

// The quote sign put around the note's name in the save questions.
constexpr wchar_t kQm = L'"';
// Title of the question and message boxes that take no title from the catalogue.
constexpr std::wstring_view kTitle = L"Vellumpad";

// German inline forms of the messages (the catalogue gives the other languages).
constexpr std::wstring_view kGerman600 = L"Sollen die Änderungen von ";
constexpr std::wstring_view kGerman610 = L"Fehler";
constexpr std::wstring_view kGerman616 = L"Öffnen abgebrochen";
constexpr std::wstring_view kGerman619 = L"Erfolgreich geöffnet!";
constexpr std::wstring_view kGerman620 = L"Fehler beim Öffnen der Datei ";
constexpr std::wstring_view kGerman620Status = L"Fehler beim Öffnen";
constexpr std::wstring_view kGerman625 = L"Fehler beim Speichern der Zwischennotiz ";
constexpr std::wstring_view kGerman628 = L"Geöffnete Datei hat ";
constexpr std::wstring_view kGerman629 = L" Zeichen";
constexpr std::wstring_view kGerman631 = L"Sie haben nicht gespeichert, wollen Sie \"";
constexpr std::wstring_view kGerman632 = L"Speichern?";
constexpr std::wstring_view kGerman641 = L"Erfolgreich gespeichert";
constexpr std::wstring_view kGerman642 = L"Fehler beim Speichern der Datei: ";
constexpr std::wstring_view kGerman677 =
    L"Diese Datei ist sehr groß. Wollen Sie sie trotzdem öffnen?";
constexpr std::wstring_view kGerman777 =
    L"Diese verschlüsselte Datei kann nur über das Menü \"Öffnen\" geöffnet werden, da sie in "
    L"hoher Sicherheit gespeichert wurde.";
constexpr std::wstring_view kGerman832 =
    L"Diese Datei scheint im Unix-Format zu sein. Soll Vellumpad sie in das Windows-Format "
    L"umwandeln?";
constexpr std::wstring_view kGerman833 =
    L"Diese Datei scheint im Mac-Format zu sein. Soll Vellumpad sie in das Windows-Format "
    L"umwandeln?";
constexpr std::wstring_view kGerman867 =
    L"Sie wollen den Inhalt einer Zwischennotiz (Z1-Zx) speichern. Diese werden immer "
    L"automatisch gespeichert, geöffnet und sind verfügbar.";
constexpr std::wstring_view kGerman868 =
    L"Sind Sie sicher, dass Sie den Inhalt der Zwischennotiz in einer externen Datei speichern "
    L"wollen?";
// Beyond the catalogue: saving a text the ANSI code page cannot hold.
constexpr std::wstring_view kNotAnsiQuestion =
    L"This text holds characters that the ANSI code page of this computer cannot store: saved "
    L"as ANSI they would turn into \"?\".\r\n\r\nSave the file as UTF-8 instead?";
// Not in the catalogue, so WriteTextTo picks this or the English form by germanMode() instead of
// going through T.
constexpr std::wstring_view kNotAnsiQuestionGerman =
    L"Dieser Text enthält Zeichen, die der ANSI-Zeichensatz dieses Computers nicht speichern "
    L"kann: als ANSI gespeichert würden sie zu \"?\".\r\n\r\nDie Datei stattdessen als UTF-8 "
    L"speichern?";
constexpr std::wstring_view kGerman918 =
    L"Die Datei, die Sie öffnen wollen, ist keine Textdatei. Wenn Sie sie wieder speichern, "
    L"kann das ursprüngliche Programm sie möglicherweise nicht mehr lesen.";

// Sets the hourglass for the life of a scope.
class BusyScope {
  public:
    // Sets busy on construction and clears it in the destructor, so every return path of the
    // scope, early ones included, ends the hourglass; copying is deleted so it is cleared only
    // once.
    explicit BusyScope(FilePrompts& prompts) : prompts_(prompts) { prompts_.SetBusy(true); }
    ~BusyScope() { prompts_.SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    FilePrompts& prompts_;
};

}  // namespace

// Matches the last four characters against ".vcd", lowering only A-Z in the path: "Notes.VCD"
// gives true, "a.vcdx" and anything shorter than four characters give false.
bool IsVcdPath(std::wstring_view path) {
    constexpr std::wstring_view kVcd = L".vcd";
    if (path.size() < kVcd.size()) return false;
    return std::equal(kVcd.begin(), kVcd.end(), path.end() - kVcd.size(), [](wchar_t a, wchar_t b) {
        return a == (b >= L'A' && b <= L'Z' ? b - L'A' + L'a' : b);
    });
}

// The line-end and non-text questions of Open, asked through the prompts.
class NoteFileCommands::Questions : public OpenQuestions {
  public:
    // Lives only for one InterpretOpenedFile call; each answer is a question or warning box
    // through the owner's prompts, worded by the catalogue or the German inline text.
    explicit Questions(const NoteFileCommands& owner) : o_(owner) {}
    bool ConvertUnixLineEnds() override {
        return o_.prompts_.AskYesNo(o_.T(text_id::kUnixFormat, kGerman832), std::wstring(kTitle));
    }
    bool ConvertMacLineEnds() override {
        return o_.prompts_.AskYesNo(o_.T(text_id::kMacFormat, kGerman833), std::wstring(kTitle));
    }
    void WarnNotText() override {
        o_.prompts_.Show(o_.T(text_id::kNotText, kGerman918), std::wstring(kTitle),
                         MessageKind::Warning);
    }

  private:
    const NoteFileCommands& o_;
};

namespace {

// Keeps a file's line ends and says nothing.
class SilentQuestions : public OpenQuestions {
  public:
    // Answering false to both keeps line ends as read; OpenFileIntoText uses this when errors must
    // stay silent, so nothing pops up.
    bool ConvertUnixLineEnds() override { return false; }
    bool ConvertMacLineEnds() override { return false; }
    void WarnNotText() override {}
};

}  // namespace

// encrypted may be null: opening a ".vcd" then only sets an error status, and Save As to one shows
// a save error.
NoteFileCommands::NoteFileCommands(NoteSwitch& notes, NoteView& view, SettingsStore& store,
                                   FileSystem& files, const AnsiCodec& codec,
                                   const NoteTexts& texts, FilePrompts& prompts,
                                   FileCommandsHost host, EncryptedFiles* encrypted)
    : notes_(notes),
      view_(view),
      store_(store),
      files_(files),
      codec_(codec),
      texts_(texts),
      prompts_(prompts),
      host_(std::move(host)),
      encrypted_(encrypted) {}

// The German inline text defaults to empty, for catalogue entries that have none.
std::wstring NoteFileCommands::T(int id, std::wstring_view german) const {
    return texts_.Text(id, german);
}

void NoteFileCommands::SetStatus(const std::wstring& text) const {
    // Every host callback is optional; without setStatus the status line is simply not touched.
    if (host_.setStatus) host_.setStatus(text);
}

// ---- MainNote ---------------------------------------------------------------------------------

void NoteFileCommands::Select() { notes_.ShowNoteNumber(kMainNote); }

int NoteFileCommands::ShownNote() const { return notes_.current(); }

std::wstring NoteFileCommands::Text() const { return notes_.MainText(); }

void NoteFileCommands::SetText(std::wstring_view text) {
    Select();
    // When the side note could not be left (no password given), the text still reaches the
    // main note: it waits in the main note's slot.
    notes_.SetMainText(text);
    // Marks the note changed so the next AskSaveChanges or New asks before replacing it.
    SetModified(true);
}

void NoteFileCommands::SetCursor(size_t position) {
    // The caret is moved only while the box shows the main note; otherwise it belongs to a side
    // note.
    if (notes_.current() == kMainNote) view_.SetCaret(position);
}

// Typing sets the switch's flag through the change notice; text put into the box from outside
// (a multi-line box sends no change notice for WM_SETTEXT) sets the box's own flag.
bool NoteFileCommands::Changed() const {
    return notes_.mainModified() || (notes_.current() == kMainNote && view_.TextModified());
}

void NoteFileCommands::SetChanged(bool changed) { SetModified(changed); }

// The switch's flag is always set; the box's flag only while it shows the main note, since
// otherwise it is a side note's.
void NoteFileCommands::SetModified(bool modified) {
    notes_.SetMainModified(modified);
    if (notes_.current() == kMainNote) view_.SetTextModified(modified);
}

std::wstring NoteFileCommands::Caption() const { return notes_.MainCaption(); }

void NoteFileCommands::SetCaption(std::wstring_view caption) { notes_.SetMainCaption(caption); }

// On a read failure the error box is shown and text is left as it was; no ".vcd" handling and no
// encoding comes back from here.
bool NoteFileCommands::ReadFile(std::wstring_view path, std::wstring& text) {
    FileError error = FileError::None;
    const std::optional<std::string> bytes = files_.ReadAll(path, &error);
    if (!bytes) {
        ShowOpenError(path, error);
        return false;
    }
    // The text rules of Open: UTF-16, line ends, files that are not text.
    Questions questions(*this);
    text = InterpretOpenedFile(*bytes, codec_, questions);
    return true;
}

// Not quiet and with errors shown: the caption becomes the path and the status line reports
// success.
bool NoteFileCommands::Load(std::wstring_view path) { return OpenFileIntoText(path, false, false); }

bool NoteFileCommands::SaveTo(std::wstring_view path) {
    // An encrypted file is only ever written encrypted: through the save dialog of Save As,
    // which starts with this name and the format used last.
    if (IsVcdPath(path)) {
        if (encrypted_) encrypted_->MarkForNextSave();
        return SaveAsTo(std::wstring(path));
    }
    // Worked on a copy so mainEncoding_ changes only after a write that succeeded, which may have
    // turned ANSI into UTF-8 with mark.
    FileEncoding encoding = mainEncoding_;
    if (!WriteTextTo(path, notes_.MainText(), encoding)) return false;
    mainEncoding_ = encoding;
    AddRecentFile(path);
    SetModified(false);
    return true;
}

// An empty start name: the save dialog opens with no file name filled in.
bool NoteFileCommands::SaveAs() { return SaveAsTo(L""); }

// ---- commands ---------------------------------------------------------------------------------

bool NoteFileCommands::New(bool byReminder) {
    // Select may fail to leave a side note; New then does nothing and reports the note kept.
    Select();
    if (notes_.current() != kMainNote) return false;
    if (Changed()) {
        // The catalogue's start, the note's name, a closing quote, then a tail that depends on the
        // language mode.
        std::wstring question = T(kTextDoYouWantToSaveTheChanges, kGerman631) + PromptName() + kQm;
        question += texts_.germanMode() ? L" speichern?" : L" ?";
        const std::wstring title =
            byReminder ? T(kTextReminderNoteFiles) : T(kTextSaveNoteFiles, kGerman632);
        switch (prompts_.AskYesNoCancel(question, title)) {
            case Answer::Cancel:
                return false;
            case Answer::Yes:
                // A save that fails or is cancelled keeps the note, so New stops too.
                if (!Save()) return false;
                break;
            case Answer::No:
                break;
        }
    }
    // The note becomes empty and untitled, with the default ANSI encoding and the flag cleared.
    Replace(L"", T(text_id::kUntitled));
    SetStatus(L"");
    // The main note's backup in the data folder goes with the old text; the result of the delete
    // is not checked.
    files_.Delete(MainNoteBackupPath(notes_.dataFolder()));
    return true;
}

void NoteFileCommands::Open() {
    Select();
    if (notes_.current() != kMainNote || !AskSaveChanges()) return;
    // The dialog starts in the folder of the file chosen last.
    const std::optional<std::wstring> path = prompts_.ChooseOpenFile(
        {T(kTextVellumpadTextFilesTxtRem), T(kTextVellumpadOpenFile), lastOpenPath_, L""});
    if (!path || path->empty()) return;
    // Remembered before reading, so even a failed read starts the next dialog there.
    lastOpenPath_ = *path;
    // Decrypted through EncryptedFiles and never added to the recent list; the count is taken from
    // the note after Replace.
    if (IsVcdPath(*path)) {
        if (OpenEncrypted(*path)) {
            SetStatus(T(kTextFileHas, kGerman628) + std::to_wstring(Text().size()) +
                      T(kTextCharacters, kGerman629));
        }
        return;
    }
    BusyScope busy(prompts_);
    FileError error = FileError::None;
    const std::optional<std::string> bytes = ReadAsked(*path, error);
    if (!bytes) {
        // error None means the user declined the large file; ReadAsked already set the status, so
        // nothing is shown.
        if (error != FileError::None) ShowOpenError(*path, error);
        return;
    }
    Questions questions(*this);
    FileEncoding encoding = FileEncoding::Ansi;
    const std::wstring text = InterpretOpenedFile(*bytes, codec_, questions, &encoding);
    Replace(text, *path, encoding);
    // The count is of wchar_t units after conversion: "ab\r\n" reports 4.
    SetStatus(T(kTextFileHas, kGerman628) + std::to_wstring(text.size()) +
              T(kTextCharacters, kGerman629));
    AddRecentFile(*path);
}

bool NoteFileCommands::Save() {
    if (notes_.current() != kMainNote) {
        // A side note is written by the autosave pass at once, with the quick-text box's contents
        // or empty text when the host gives none.
        const FileError error =
            RunAutosavePass(notes_, files_, codec_, host_.quickText ? host_.quickText() : L"");
        if (error == FileError::None) return true;
        // The message names the side note by its number and the file error.
        prompts_.Show(T(text_id::kSaveNoteError, kGerman625) + std::to_wstring(notes_.current()) +
                          L": " + FileErrorDescription(error),
                      std::wstring(kTitle), MessageKind::Error);
        SetStatus(T(kTextError, kGerman610));
        return false;
    }
    const std::wstring caption = Caption();
    // A caption that stands for no file (such as untitled) goes to Save As; otherwise the caption
    // is the path saved to.
    if (CaptionMeansNoFile(caption, texts_)) return SaveAsTo(L"");
    return SaveTo(caption);
}

void NoteFileCommands::OpenRecent(int slot) {
    // Slot kFirstSlot maps to index 0, kFirstSlot + 1 to 1; anything outside the kSlots entries is
    // ignored.
    const int index = slot - RecentFiles::kFirstSlot;
    if (index < 0 || index >= RecentFiles::kSlots) return;
    // A copy, since Remove and MoveToTop rearrange the entries later.
    const std::wstring path = recent_.entries()[index].path;
    if (path.empty()) return;  // an "(Empty)" entry does nothing, not even switch notes
    Select();
    if (notes_.current() != kMainNote || !AskSaveChanges()) return;
    if (IsVcdPath(path)) {
        // The whole sentence, with the menu's name, in every language.
        prompts_.Show(T(kTextThisEncryptedFileCanOnly, kGerman777), std::wstring(kTitle),
                      MessageKind::Info);
        return;
    }
    BusyScope busy(prompts_);
    FileError error = FileError::None;
    const std::optional<std::string> bytes = ReadAsked(path, error);
    if (!bytes) {
        if (error == FileError::None) return;  // the user declined the large file
        ShowOpenError(path, error);
        // A file that is gone leaves the list; one that is only locked now stays in it.
        if (error == FileError::NotFound || error == FileError::IsFolder) {
            recent_.Remove(index);
            ShowRecent();
        }
        // The note was already released by AskSaveChanges, so it is cleared to untitled rather
        // than left half replaced.
        Replace(L"", T(text_id::kUntitled));
        return;
    }
    // Decoded without an OpenQuestions object, unlike Open.
    DecodedFile decoded = DecodeFileBytes(*bytes, codec_);
    const std::wstring text = std::move(decoded.text);
    Replace(text, path, decoded.encoding);
    SetStatus(T(kTextFileHas, kGerman628) + std::to_wstring(text.size()) +
              T(kTextCharacters, kGerman629));
    // The opened file's entry is moved to the top, and the menu redrawn.
    recent_.MoveToTop(index);
    ShowRecent();
}

void NoteFileCommands::DropFiles(const std::vector<std::wstring>& paths) {
    // Only the first path counts; an empty list or empty first path beeps.
    if (paths.empty() || paths.front().empty()) {
        prompts_.Beep();
        return;
    }
    Select();
    if (notes_.current() != kMainNote) {
        prompts_.Beep();
        return;
    }
    if (!AskSaveChanges()) return;
    const std::wstring& path = paths.front();
    if (IsVcdPath(path)) {
        OpenEncrypted(path);
        return;
    }
    BusyScope busy(prompts_);
    FileError error = FileError::None;
    const std::optional<std::string> bytes = ReadAsked(path, error);
    if (!bytes) {
        if (error != FileError::None) ShowOpenError(path, error);
        return;
    }
    const DecodedFile decoded = DecodeFileBytes(*bytes, codec_);
    // Lines are joined as JoinDroppedLines does; no status line and no recent entry, unlike Open.
    Replace(JoinDroppedLines(decoded.text), path, decoded.encoding);
}

void NoteFileCommands::DropText(std::wstring_view text) {
    if (text.empty()) {
        prompts_.Beep();
        return;
    }
    // Appended to whatever note the box shows, after one space; the modified flags are not set
    // here.
    view_.SetText(view_.Text() + L" " + std::wstring(text));
}

bool NoteFileCommands::OpenFileIntoText(std::wstring_view path, bool quiet, bool silentErrors) {
    Select();
    std::wstring text;
    FileEncoding encoding = FileEncoding::Ansi;
    if (IsVcdPath(path)) {
        if (!encrypted_) {
            // Even with silentErrors the status line reports the failure.
            SetStatus(T(text_id::kReadNoteError, kGerman620Status));
            return false;
        }
        DecryptFileResult result = encrypted_->Open(path);
        if (result.status != DecryptStatus::Ok) {
            // A cancelled password dialog reports an aborted open; any other failure a read error.
            SetStatus(result.status == DecryptStatus::Cancelled
                          ? T(kTextOpenAborted, kGerman616)
                          : T(text_id::kReadNoteError, kGerman620Status));
            return false;
        }
        text = std::move(result.text);
    } else {
        FileError error = FileError::None;
        const std::optional<std::string> bytes = files_.ReadAll(path, &error);
        if (!bytes) {
            if (!silentErrors) ShowOpenError(path, error);
            return false;
        }
        // The text rules of Open; a start note reopened without a word asks nothing either.
        Questions asking(*this);
        SilentQuestions silent;
        // Both question objects exist, but only one is passed: the silent one when errors are to
        // stay silent.
        text = InterpretOpenedFile(
            *bytes, codec_, silentErrors ? static_cast<OpenQuestions&>(silent) : asking, &encoding);
    }
    // Not Replace: the caption changes only when not quiet. A decrypted file keeps the ANSI
    // encoding.
    notes_.SetMainText(text);
    mainEncoding_ = encoding;
    SetModified(false);
    if (!quiet) {
        notes_.SetMainCaption(path);
        SetStatus(T(kTextSuccessfullyOpenedTheFile, kGerman619));
    }
    return true;
}

bool NoteFileCommands::AskSaveChanges() {
    // Only the main note can be saved from here: Text1 must hold it.
    if (notes_.current() != kMainNote) return false;
    const std::wstring text = Text();
    // An unchanged, empty or single-space note is given up without a question.
    if (!Changed() || text.empty() || text == L" ") return true;
    std::wstring name = PromptName();
    // PromptName of an untitled note already ends in "..."; a caption such as "C:\a.txt" becomes
    // "C:\a.txt...".
    if (!name.ends_with(L"...")) name += L"...";
    // German puts the verb after the name, so that sentence is built inline; other languages end
    // with "?".
    const std::wstring question =
        texts_.germanMode() ? std::wstring(kGerman600) + kQm + name + kQm + L" gespeichert werden?"
                            : T(kTextDoYouWantToSaveThe, kGerman600) + kQm + name + kQm + L"?";
    switch (prompts_.AskYesNoCancel(question, std::wstring(kTitle))) {
        case Answer::Cancel:
            return false;
        case Answer::Yes:
            // A save that fails or is cancelled keeps the note: it must not be replaced then.
            return Save();
        case Answer::No:
            break;
    }
    return true;
}

void NoteFileCommands::ForcedSave() {
    // The result is ignored: a failed pass shows nothing here.
    RunAutosavePass(notes_, files_, codec_, host_.quickText ? host_.quickText() : L"");
}

void NoteFileCommands::OnAutosaveTick() {
    // autosave_ gets the stored minutes setting and says when a pass is due.
    if (autosave_.Tick(store_.Get(setting::kAutosaveMinutes))) ForcedSave();
}

void NoteFileCommands::LoadAtStart() {
    // The list must be loaded before ShowRecent puts it into the menu.
    recent_.Load(store_);
    lastOpenPath_ = store_.Get(setting::kOpenFolder);
    lastSavePath_ = store_.Get(setting::kSaveFolder);
    ShowRecent();
}

void NoteFileCommands::SaveAtExit() {
    recent_.Save(store_);
    // A slot emptied in this run (its file was gone) must not come back at the next start.
    for (int i = 0; i < RecentFiles::kSlots; ++i) {
        if (!recent_.entries()[i].path.empty()) continue;
        // The stored value name is "letz" followed by the slot number, kFirstSlot + i.
        const std::wstring name = L"letz" + std::to_wstring(RecentFiles::kFirstSlot + i);
        const std::wstring stored = store_.Get(name);
        // Only a stored path is erased; empty, "0" or " " already count as no entry.
        if (!stored.empty() && stored != L"0" && stored != L" ") store_.Set(name, L"");
    }
    // An empty path is not written, so the stored folder stays.
    if (!lastOpenPath_.empty()) store_.Set(setting::kOpenFolder, lastOpenPath_);
    if (!lastSavePath_.empty()) store_.Set(setting::kSaveFolder, lastSavePath_);
}

void NoteFileCommands::AddRecentFile(std::wstring_view path) {
    // ".vcd" files never enter the recent list.
    if (IsVcdPath(path)) return;
    recent_.Add(path);
    ShowRecent();
}

// ---- helpers ----------------------------------------------------------------------------------

std::optional<std::string> NoteFileCommands::ReadAsked(std::wstring_view path, FileError& error) {
    error = FileError::None;
    // When the size cannot be read, no question is asked and the read goes ahead.
    if (const std::optional<uint64_t> size = files_.Size(path);
        size && AsksLargeFileQuestion(*size)) {
        if (!prompts_.AskYesNo(T(text_id::kLargeFile, kGerman677), std::wstring(kTitle))) {
            SetStatus(T(kTextOpenAborted, kGerman616));
            return std::nullopt;
        }
    }
    std::optional<std::string> bytes = files_.ReadAll(path, &error);
    // A failed read that gave no error becomes Other, so callers can tell it from a declined large
    // file.
    if (!bytes && error == FileError::None) error = FileError::Other;
    return bytes;
}

void NoteFileCommands::ShowOpenError(std::wstring_view path, FileError error) const {
    prompts_.Show(T(text_id::kReadNoteError, kGerman620) + std::wstring(path) + L": " +
                      FileErrorDescription(error),
                  std::wstring(kTitle), MessageKind::Error);
}

void NoteFileCommands::Replace(std::wstring_view text, std::wstring_view caption,
                               FileEncoding encoding) {
    // The encoding defaults to ANSI for callers that pass none, such as a decrypted or untitled
    // note.
    notes_.SetMainText(text);
    mainEncoding_ = encoding;
    SetModified(false);
    notes_.SetMainCaption(caption);
}

bool NoteFileCommands::OpenEncryptedFile(std::wstring_view path) {
    Select();
    // Refuses when a side note is still shown after Select; the count comes from the replaced
    // note.
    if (notes_.current() != kMainNote || !OpenEncrypted(path)) return false;
    SetStatus(T(kTextFileHas, kGerman628) + std::to_wstring(Text().size()) +
              T(kTextCharacters, kGerman629));
    return true;
}

bool NoteFileCommands::OpenEncrypted(std::wstring_view path) {
    DecryptFileResult result;
    // With no EncryptedFiles the default-constructed result's status decides the case.
    if (encrypted_) result = encrypted_->Open(path);
    switch (result.status) {
        case DecryptStatus::Ok:
            Replace(result.text, path);
            return true;
        case DecryptStatus::Cancelled:
            SetStatus(T(kTextOpenAborted, kGerman616));
            return false;
        case DecryptStatus::Failed:
            break;
    }
    // The main note stays as it was, and so does its modified flag.
    SetStatus(T(text_id::kReadNoteError, kGerman620Status));
    return false;
}

bool NoteFileCommands::SaveAsTo(const std::wstring& initialName) {
    const bool mainShown = notes_.current() == kMainNote;
    // Saving a side note first asks the hint box, unless "1" is stored; two buttons, and the tick
    // disables the second. Declining ends Save As.
    if (!mainShown && store_.Get(setting::kSaveAsHintOff) != L"1") {
        const std::wstring hint =
            T(kTextYouWantToSaveThe, kGerman867) + L"\r\n" + T(kTextAreYouSureThatYou, kGerman868);
        if (!prompts_.AskDontShowAgain(hint, 2, 2, setting::kSaveAsHintOff)) return false;
    }
    const std::optional<ChosenSaveFile> chosen = prompts_.ChooseSaveFile(
        {T(kTextTextTxtTxtVellumPad), T(kTextVellumpadSaveAs), lastSavePath_, initialName});
    if (!chosen || chosen->path.empty()) return false;
    const std::wstring& path = chosen->path;
    // Remembered even when the save then fails, so the next dialog starts there.
    lastSavePath_ = path;
    const std::wstring text = view_.Text();  // Text1: the note being shown
    // A name ending in ".vcd" is written encrypted whichever filter was chosen: Open reads
    // such a file only as an encrypted one.
    if (chosen->filterIndex == 3 || IsVcdPath(path)) {
        if (!encrypted_) {
            prompts_.Show(T(kTextErrorSavingTheFileNoteFiles, kGerman642) + path,
                          std::wstring(kTitle), MessageKind::Error);
            return false;
        }
        const EncryptedFiles::SaveResult result = encrypted_->Save(path, text);
        if (!result.status.empty()) SetStatus(result.status);
        // Caption and flag belong to the main note, so only a save of the shown main note touches
        // them.
        if (result.saved && mainShown) {
            notes_.SetMainCaption(path);
            SetModified(false);
        }
        return result.saved;
    }
    // A side note's text has no file encoding of its own: ANSI unless it needs more.
    FileEncoding encoding = mainShown ? mainEncoding_ : FileEncoding::Ansi;
    if (!WriteTextTo(path, text, encoding)) {
        // A failed or declined write leaves the main note marked changed, so the next replace asks
        // again.
        if (mainShown) SetModified(true);
        return false;
    }
    // A side note keeps its caption and entry, and the main note's flag is not its business.
    if (mainShown) {
        mainEncoding_ = encoding;
        notes_.SetMainCaption(path);
        SetModified(false);
    }
    // Reached only for plain files, so the entry is added for side notes too.
    AddRecentFile(path);
    return true;
}

bool NoteFileCommands::WriteTextTo(std::wstring_view path, std::wstring_view text,
                                   FileEncoding& encoding) {
    // Only an ANSI save is checked. When the user declines UTF-8, false comes back with no message
    // and encoding unchanged.
    if (encoding == FileEncoding::Ansi && !AnsiHoldsText(text, codec_)) {
        const std::wstring question(texts_.germanMode() ? kNotAnsiQuestionGerman
                                                        : kNotAnsiQuestion);
        if (!prompts_.AskYesNo(question, std::wstring(kTitle))) return false;
        // With its mark: programs that assume ANSI then still see what it is.
        encoding = FileEncoding::Utf8Bom;
    }
    // The hourglass covers only the write, not the question before it.
    BusyScope busy(prompts_);
    // Written beside the old file and moved over it: a full disk leaves the old file whole;
    // the attributes (hidden) carry over.
    const FileError error = files_.WriteAtomic(path, EncodeFileText(text, encoding, codec_));
    if (error != FileError::None) {
        prompts_.Show(T(kTextErrorSavingTheFileNoteFiles, kGerman642) +
                          FileErrorDescription(error) + L"\r\n" + std::wstring(path),
                      std::wstring(kTitle), MessageKind::Error);
        SetStatus(T(kTextError, kGerman610));
        return false;
    }
    // Success is reported in the status line only, no box.
    SetStatus(T(kTextSavingSuccessful, kGerman641));
    return true;
}

void NoteFileCommands::ShowRecent() {
    // Each slot is pushed, an empty path showing the empty entry.
    if (!host_.showRecentFile) return;
    for (int i = 0; i < RecentFiles::kSlots; ++i) {
        host_.showRecentFile(RecentFiles::kFirstSlot + i, recent_.entries()[i].path);
    }
}

std::wstring NoteFileCommands::PromptName() const {
    const std::wstring caption = Caption();
    // A real caption is the name; only an untitled note is named by its text.
    if (caption != T(text_id::kUntitled)) return caption;
    const std::wstring text = Text();
    std::wstring name;
    // Up to 20 text units, each CR LF pair turned into one space but counted as two: "Hi\r\nyou"
    // gives "Hi you...". A lone CR or LF is kept.
    for (size_t i = 0; i < text.size() && i < 20; ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            name += L' ';
            ++i;
        } else {
            name += text[i];
        }
    }
    return name + L"...";
}

}  // namespace vp
