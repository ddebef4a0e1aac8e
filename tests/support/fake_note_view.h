// A NoteView that records what the note switch does to the window, for tests of the switch
// and of the code built on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "notes/note_switch.h"

namespace vp::test {

// Records what the switch does to the window.
class FakeView : public NoteView {
  public:
    std::wstring Text() const override { return text; }
    void SetText(std::wstring_view t) override {
        text = t;
        caret = 0;
        if (owner) owner->OnTextChanged();  // as EN_CHANGE does
    }
    bool TextModified() const override { return boxModified; }
    void SetTextModified(bool m) override { boxModified = m; }
    size_t Caret() const override { return caret; }
    void SetCaret(size_t p) override { caret = p; }
    void ShowImage(std::wstring_view p) override { image = p; }
    void HideImage() override { image.clear(); }
    void SetCaption(std::wstring_view c) override { caption = c; }
    std::wstring Caption() const override { return caption; }
    void CheckOption(int i) override {
        option = i;
        if (owner) owner->ShowNote(i);  // the click event the guard must swallow
    }
    void ShowZxControls(bool s) override { zxShown = s; }
    std::wstring ZxText() const override { return zx; }
    void SetZxText(std::wstring_view t) override { zx = t; }
    void SetZxScroll(int v) override { scroll = v; }
    void SelectTreeNode(int note, wchar_t mark) override {
        treeNote = note;
        if (mark) lastMark = mark;
    }
    void FocusText() override { ++focus; }
    bool KeyboardBrowsingTree() const override { return false; }
    ErrorChoice AskSaveError(int, FileError e) override {
        saveErrors.push_back(e);
        return saveChoice;
    }
    ErrorChoice AskReadError(int, FileError e) override {
        readErrors.push_back(e);
        if (onReadError) onReadError();
        return readChoice;
    }
    bool ConfirmDoubtfulDecryption() override {
        ++doubtful;
        return confirm;
    }

    NoteSwitch* owner = nullptr;
    std::wstring text, caption = L"(Untitled)", zx = L"4", image;
    size_t caret = 0;
    int option = 0, scroll = 4, treeNote = 0, focus = 0, doubtful = 0;
    wchar_t lastMark = 0;
    bool zxShown = false, confirm = false;
    bool boxModified = false;  // the edit box's own flag: text put in from outside
    ErrorChoice saveChoice = ErrorChoice::Abort, readChoice = ErrorChoice::Abort;
    std::vector<FileError> saveErrors, readErrors;
    std::function<void()> onReadError;
};

}  // namespace vp::test
