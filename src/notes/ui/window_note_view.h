// NoteView over the main window's controls: Text1, the picture ImgNote, the caption label,
// the selector buttons Option1(0..4), the Zx box TxtZnot with ScrlZnot and CmdZnot, and the
// tree. The main window fills in the handles it owns and passes this to NoteSwitch.
#pragma once

#include <windows.h>

#include <functional>

#include "notes/note_switch.h"
#include "platform/handles.h"
#include "ui/subclass.h"

namespace vp {

class NoteTreeView;
class NoteTexts;

struct NoteControls {
    HWND text = nullptr;      // Text1
    HWND image = nullptr;     // ImgNote (a static control with SS_BITMAP), may be null
    HWND caption = nullptr;   // Label1
    HWND options[5] = {};     // Option1(0..4)
    HWND zxText = nullptr;    // TxtZnot
    HWND zxScroll = nullptr;  // ScrlZnot
    HWND zxButton = nullptr;  // CmdZnot
};

class WindowNoteView : public NoteView {
  public:
    WindowNoteView(const NoteControls& controls, const NoteTexts& texts);
    void SetTree(NoteTreeView* tree) { tree_ = tree; }
    // Called with OpenedFileCaption whenever it changes (the window shortens it for Label1).
    std::function<void(const std::wstring&)> onCaption;

    std::wstring Text() const override;
    void UseText(const std::function<void(std::wstring_view)>& use) const override;
    void SetText(std::wstring_view text) override;
    void SetTerminatedText(const std::wstring& text) override;
    bool TextModified() const override;
    void SetTextModified(bool modified) override;
    size_t Caret() const override;
    void SetCaret(size_t position) override;
    void ShowImage(std::wstring_view path) override;
    void HideImage() override;
    void SetCaption(std::wstring_view caption) override;
    std::wstring Caption() const override { return caption_; }
    void CheckOption(int index) override;
    void ShowZxControls(bool show) override;
    std::wstring ZxText() const override;
    void SetZxText(std::wstring_view text) override;
    void SetZxScroll(int value) override;
    void SelectTreeNode(int note, wchar_t mark) override;
    void FocusText() override;
    bool KeyboardBrowsingTree() const override;
    ErrorChoice AskSaveError(int note, FileError error) override;
    ErrorChoice AskReadError(int note, FileError error) override;
    bool ConfirmDoubtfulDecryption() override;

  private:
    static std::wstring WindowText(HWND hwnd);
    // Puts a bitmap into ImgNote (null empties it); the one it held before is deleted.
    void SetPicture(win::UniqueBitmap picture);
    // Draws the shown picture again for the note area's size.
    void DrawPicture();
    NoteControls c_;
    win::UniqueBitmap picture_;  // what ImgNote shows
    std::wstring picturePath_;   // the file it shows, empty while no picture is shown
    ui::Subclass imageSizing_;   // ImgNote: a new size draws the picture again
    const NoteTexts& texts_;
    NoteTreeView* tree_ = nullptr;
    std::wstring caption_;
};

}  // namespace vp
