// Dialog templates built in memory (DLGTEMPLATEEX), so that dialogs work from any module that
// links them (the program and the Wine tests) without a resource script. Sizes are dialog units
// of the shell font, which scale with the DPI: a dialog's one unit of placement. A text "#<id>"
// (caption or control) is a catalogue text that ui::Dialog puts in when the dialog opens.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace vp::ui {

class DialogTemplate {
  public:
    // Predefined control classes.
    enum : WORD { kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kCombo = 0x85 };

    DialogTemplate(std::wstring_view caption, short width, short height);

    // A control of a predefined class; WS_CHILD | WS_VISIBLE are added.
    void Add(WORD classAtom, WORD id, std::wstring_view text, DWORD style, short x, short y,
             short width, short height, DWORD exStyle = 0);

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

  private:
    void Align();
    void Put(WORD word) { words_.push_back(word); }
    void PutDword(DWORD value);
    void PutString(std::wstring_view text);

    std::vector<WORD> words_;
    std::size_t countIndex_;
};

}  // namespace vp::ui
