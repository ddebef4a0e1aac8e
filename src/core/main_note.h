// The main note as the frame, start-up and shut-down see it. The notes subsystem provides the
// real one (side notes, note files, the tree); until it is wired in, the program uses a plain
// implementation on the note edit control.
#pragma once

#include <string>
#include <string_view>

namespace vp {

class MainNote {
  public:
    virtual ~MainNote() = default;

    // Shows the main note (saving a side note that was shown).
    virtual void Select() = 0;
    // The number of the note shown: 0 the main note, 1 to 999 a side note.
    virtual int ShownNote() const = 0;

    virtual std::wstring Text() const = 0;
    // Sets the text and marks the main note changed.
    virtual void SetText(std::wstring_view text) = 0;
    // Puts the cursor at a character position.
    virtual void SetCursor(size_t position) = 0;
    virtual bool Changed() const = 0;
    virtual void SetChanged(bool changed) = 0;
    virtual bool Locked() const = 0;

    // The caption: the file path, "(Untitled)", or empty.
    virtual std::wstring Caption() const = 0;
    virtual void SetCaption(std::wstring_view caption) = 0;

    // Reads a file's text in the system code page; false (and the load error shown) on failure.
    virtual bool ReadFile(std::wstring_view path, std::wstring& text) = 0;
    // Loads a file as the main note with its caption; errors are shown. Not marked changed.
    virtual bool Load(std::wstring_view path) = 0;
    // Writes the main note to a file (atomically); false with the error shown.
    virtual bool SaveTo(std::wstring_view path) = 0;
    // Asks for a file name and saves; false when the user cancels or the write fails.
    virtual bool SaveAs() = 0;
};

}  // namespace vp
