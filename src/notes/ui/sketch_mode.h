// Sketch mode: the pen on the note bar. With Draw chosen the note box turns read-only and the
// mouse draws lines over the text (and over an image note's picture); the lines live in memory
// until cleared, and can be saved as a bitmap of the note box with the lines on it.
//
// The bar `Frame1` is one child window of the main window: `Option2(0)` Write, `Option2(1)`
// Draw, `VScroll1` the pen width (1..20), `DickLabel` the width on the pen colour (a click
// chooses the colour), `Command4` "C" clears.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/text_catalogue.h"
#include "notes/sketch.h"
#include "platform/handles.h"
#include "ui/kit.h"

namespace vp {

namespace sketch_ids {
enum : int { kWrite = 100, kDraw, kWidth, kPenLabel, kClear };
}

struct SketchHost {
    HWND note = nullptr;   // Text1
    HWND image = nullptr;  // ImgNote
    // Read-only again in Write mode when locked; empty: as it was when Draw was chosen.
    std::function<bool()> noteLocked;
    std::function<std::wstring()> saveFolder;  // anfpfadS
};

class SketchMode : public ui::Window {
  public:
    static constexpr wchar_t kClassName[] = L"Vellumpad.SketchBar";

    SketchMode(const TextCatalogue& texts, SketchHost host);
    ~SketchMode() override;

    // Creates the bar as a child of the main window (placed by it).
    bool CreateBar(HWND mainWindow);
    // The width in pixels the bar would like at this height: every part whole and a pen-width
    // scroll bar three squares long. Narrower bars drop parts in LayOut's order.
    int PreferredWidth(int height) const;

    void SetDrawMode(bool draw);
    bool drawMode() const { return draw_; }
    void SetPenWidth(int width);
    void SetPenColour(COLORREF colour);
    void Clear();
    // The save dialog, then SaveTo.
    void SaveWithDialog(HWND owner);
    // The note box with the lines on it, written atomically as a bitmap; false on failure.
    bool SaveTo(const std::wstring& path);

    // The pen on the bare note area of the main window (window): in Draw mode a press there
    // draws a dot and a drag draws lines at once, over the note box too, clipped to area. These
    // lines are not part of the sketch: the next repaint takes them away. False when not
    // drawing, so that the press does what it does outside Draw mode. WM_SETCURSOR over the
    // area sets the pen's pointer in Draw mode.
    bool OnAreaMouse(HWND window, UINT message, POINT client, WPARAM keys, const RECT& area);

    const Sketch& sketch() const { return sketch_; }
    bool subclassed() const { return noteHook_.attached(); }
    HWND Control(int id) const { return GetDlgItem(hwnd(), id); }

  protected:
    bool OnCreate() override;
    void OnSize(UINT kind, int width, int height) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnControlColour(UINT message, HDC dc, HWND control) override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    std::optional<LRESULT> OnNoteMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    void Hook();
    void Unhook();
    void DrawSegments(HDC dc, size_t from = 0) const;
    void DrawOnArea(HWND window, POINT from, POINT to) const;
    void ChooseColour();
    void DrawButton(const DRAWITEMSTRUCT& item) const;
    int PenLabelWidth() const;  // the widest width text, " 20 ", whole
    // The bar's tooltips: made once no paint is pending, as nothing shows them before the
    // pointer has rested on a part.
    void CreateTips();

    const TextCatalogue& texts_;
    SketchHost host_;
    Sketch sketch_;
    bool draw_ = false;
    bool readOnlyBefore_ = false;  // the note's lock as Draw found it
    int penWidth_ = 1;
    COLORREF penColour_ = RGB(0, 0, 0);
    ui::SolidColour penBrush_{RGB(0, 0, 0)};
    ui::Subclass noteHook_, imageHook_;
    win::UniqueFont font_;
    HWND tooltip_ = nullptr;
    bool areaStroke_ = false;  // a drag on the bare note area is under way
    POINT areaLast_{};
    RECT area_{};
};

}  // namespace vp
