// The note switch: saves the note being shown and shows another one. It is the only way a
// note is shown. The window side (the edit control Text1, the picture, the selector buttons,
// the Zx box and the tree) is reached through NoteView, so the rules run and are tested
// without windows.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/file_encoding.h"
#include "base/file_system.h"
#include "notes/side_note_entry.h"

namespace vp {

class AnsiCodec;
class SettingsStore;
struct CipherContext;
class NoteTexts;

enum class ErrorChoice { Abort, Retry, Ignore };

// What the switch needs of the main window.
class NoteView {
  public:
    virtual ~NoteView() = default;
    virtual std::wstring Text() const = 0;  // Text1
    // Hands Text1 to `use`, where the window allows without a copy (a large note is saved on
    // every switch). The view lives only for the call, and `use` must not touch the window.
    virtual void UseText(const std::function<void(std::wstring_view)>& use) const { use(Text()); }
    virtual void SetText(std::wstring_view text) = 0;
    // SetText of a text that already ends in a null, which the window can take as it is.
    virtual void SetTerminatedText(const std::wstring& text) { SetText(text); }
    // Whether Text1 was changed other than by typing (which the switch hears of itself).
    virtual bool TextModified() const { return false; }
    // Sets or clears that flag (a saved note is no longer modified).
    virtual void SetTextModified(bool /*modified*/) {}
    virtual size_t Caret() const = 0;  // SelStart
    virtual void SetCaret(size_t position) = 0;
    // Shows the picture of an image note in place of Text1 (a picture that cannot be loaded
    // leaves it empty); HideImage empties and hides it and shows Text1 again.
    virtual void ShowImage(std::wstring_view path) = 0;
    virtual void HideImage() = 0;
    virtual void SetCaption(std::wstring_view caption) = 0;  // OpenedFileCaption
    virtual std::wstring Caption() const = 0;
    virtual void CheckOption(int index) = 0;  // Option1(index); the switch guards the event
    virtual void ShowZxControls(bool show) = 0;
    virtual std::wstring ZxText() const = 0;  // TxtZnot
    virtual void SetZxText(std::wstring_view text) = 0;
    virtual void SetZxScroll(int value) = 0;  // ScrlZnot
    // Selects the tree node of note n; a non-zero mark replaces a trailing "@" or "_".
    virtual void SelectTreeNode(int note, wchar_t mark) = 0;
    virtual void FocusText() = 0;
    virtual bool KeyboardBrowsingTree() const = 0;
    virtual void RepaintText() {}  // for a subclassed text box
    // Abort/Retry/Ignore after a failed write (text 625) or read (text 620) of note n.
    virtual ErrorChoice AskSaveError(int note, FileError error) = 0;
    virtual ErrorChoice AskReadError(int note, FileError error) = 0;
    // Text 929: the decrypted text did not end as a note does; show it anyway?
    virtual bool ConfirmDoubtfulDecryption() = 0;
};

// The encryption of side notes. Until a cipher is installed, encrypted notes behave as if no
// password was given. The files themselves are built and read by BuildSideNoteFile and
// DecryptSideNoteFile alone, so the file's framing is undone exactly once.
class NoteCrypto {
  public:
    virtual ~NoteCrypto() = default;
    // The encryption dialog in password mode; nullopt when cancelled or empty.
    virtual std::optional<std::wstring> AskPassword(int note, bool hideCode) = 0;
    virtual const CipherContext& Cipher() const = 0;
};

inline constexpr std::string_view kEncryptedNoteMarker = "VellumpadVcd3";

// The Zx number box: the note number it stands for. Longer than three characters, empty,
// not a number or below 4 reads as 4.
int NormalizeZxNumber(std::wstring_view text);

// Keys typed into the Zx box. Beep: the key is refused with a beep.
enum class ZxKey { Accept, Refuse, Beep };
ZxKey ClassifyZxKey(wchar_t key, size_t currentLength);

class NoteSwitch {
  public:
    NoteSwitch(NoteView& view, SettingsStore& store, FileSystem& files, const AnsiCodec& codec,
               const NoteTexts& texts, std::wstring dataFolder);

    void SetCrypto(NoteCrypto* crypto) { crypto_ = crypto; }

    // Selector index 0..3 shows note 0..3; 4 the note in the Zx box.
    void ShowNote(int index);
    // Shows note n by the selector: 1..3 by its button, above 3 through the Zx box.
    void ShowNoteNumber(int note);

    int current() const { return current_; }
    bool switching() const { return guard_; }
    // Text1 changed: sets the main note's modified flag while the main note is shown.
    void OnTextChanged();
    bool mainModified() const { return mainModified_; }
    void SetMainModified(bool modified) { mainModified_ = modified; }
    // The main note's text: Text1 while it is shown, else the slot.
    std::wstring MainText() const;
    // Note n was renamed: while it is shown, the title shows the new name.
    void RetitleShown(int note, std::wstring_view name);
    // The main note's caption, whichever note is shown.
    std::wstring MainCaption() const;
    // Empties the main note and clears its modified flag (its text moved elsewhere).
    void EmptyMainNote();
    // The main note's caption while a side note is shown.
    const std::wstring& savedMainCaption() const { return savedMainCaption_; }
    // The main note's text and caption wherever they live: Text1 and the title while the
    // main note is shown, else the slot and the saved main caption. The modified flag is
    // left to the caller.
    void SetMainText(std::wstring_view text);
    void SetMainCaption(std::wstring_view caption);

    // Writes the side note being shown (not encrypted or image notes); used by autosave and
    // forced save. Errors are returned, not shown.
    FileError SaveShownSideNote();

    // The password cache of unlocked encrypted notes.
    bool IsUnlocked(int note) const { return passwords_.count(note) != 0; }
    void ForgetPassword(int note) { passwords_.erase(note); }
    void ForgetAllPasswords() { passwords_.clear(); }

    // The text of encrypted note n decrypted with its cached password, for a search through
    // all notes; nullopt when its password is not cached or the file cannot be read.
    std::optional<std::wstring> UnlockedNoteText(int note) const;

    std::optional<size_t> RememberedCaret(int note) const;
    const std::wstring& dataFolder() const { return dataFolder_; }

  private:
    enum class Leave { Done, Stop };
    Leave LeaveCurrent();
    bool ShowTarget(int target);  // false: the switch went back
    void SwitchBack(int previous, const std::wstring& previousCaption);
    // Writes Text1 to the file of a plain note: the program's own note file is encoded piece by
    // piece (never whole in memory); a file of the user's own keeps the encoding it was read in.
    FileError WritePlainNote(const std::wstring& path, const SideNoteEntry& entry);
    // The text of a plain note's file, decoded as it is read; a missing file is an empty note.
    // A file of the user's own is read as Open reads it, and its encoding is remembered.
    std::optional<std::wstring> ReadPlainNote(const std::wstring& path, const SideNoteEntry& entry,
                                              FileError& error);
    // The cached password or the one the user gives; empty when there is none.
    std::wstring PasswordFor(int note, bool hideCode);

    NoteView& view_;
    SettingsStore& store_;
    FileSystem& files_;
    const AnsiCodec& codec_;
    const NoteTexts& texts_;
    std::wstring dataFolder_;
    NoteCrypto* crypto_ = nullptr;

    int current_ = kMainNote;
    bool guard_ = false;
    bool mainModified_ = false;
    std::wstring mainSlot_;
    std::wstring savedMainCaption_;
    std::map<int, std::wstring> passwords_;
    std::map<int, size_t> carets_;
    // The encoding each linked file of the user's had when it was last read, by path.
    std::map<std::wstring, FileEncoding> linkedEncodings_;
};

}  // namespace vp
