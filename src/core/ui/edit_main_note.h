// The main note on the note edit control `Text1` with its caption in the title label: what
// start-up, the command box and shut-down need until the notes subsystem provides the full
// note model (side notes, tree, note files).
#pragma once

#include <windows.h>

#include <functional>

#include "core/main_note.h"
#include "core/text_catalogue.h"
#include "platform/file_helpers.h"

namespace vp {

class EditMainNote : public MainNote {
  public:
    // setCaption: shows the caption (the title label).
    EditMainNote(HWND edit, const TextCatalogue& texts,
                 std::function<void(const std::wstring&)> setCaption);

    void Select() override {}
    int ShownNote() const override { return 0; }
    std::wstring Text() const override;
    void SetText(std::wstring_view text) override;
    void SetCursor(size_t position) override;
    bool Changed() const override;
    void SetChanged(bool changed) override;
    bool Locked() const override;
    std::wstring Caption() const override { return caption_; }
    void SetCaption(std::wstring_view caption) override;
    bool ReadFile(std::wstring_view path, std::wstring& text) override;
    bool Load(std::wstring_view path) override;
    bool SaveTo(std::wstring_view path) override;
    bool SaveAs() override;

  private:
    void ShowFileError(std::wstring_view path, DWORD error, bool saving) const;

    HWND edit_;
    const TextCatalogue& texts_;
    std::function<void(const std::wstring&)> setCaption_;
    std::wstring caption_;
};

}  // namespace vp
