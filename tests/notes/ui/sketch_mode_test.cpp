// Sketch mode on a note box: drawing with the mouse, the round trip through a saved bitmap
// (the pen's pixels where it went, the box's elsewhere), the pen width, and when the note box
// keeps its hook.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/text_catalogue.h"
#include "notes/ui/sketch_mode.h"
#include "support/tooltips.h"

namespace vp {
namespace {

// Reads the whole file as raw bytes. A path that cannot be opened gives an empty string, because
// the stream iterator then starts at its end.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a popup frame that holds a multiline edit control as the note, and a sketch bar created
// on that frame. Each test starts with "Some text" in the note and the mode that SketchMode starts
// in.
class SketchModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        texts_.SetLanguage(lang::kEnglish);
        // The frame is a visible popup, so its child controls get real sizes and can be painted;
        // the drag points below are in the note's client coordinates.
        frame_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
        // The note sits 40 pixels below the frame's top. Its 400 by 260 size, less borders, is its
        // client area, and the saved bitmap is checked against that area.
        note_ = CreateWindowExW(0, L"EDIT", L"Some text", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0,
                                40, 400, 260, frame_, nullptr, nullptr, nullptr);
        // Only the note is set on the host; the other fields keep their defaults.
        SketchHost host;
        host.note = note_;
        // English is chosen before SketchMode is built, so the bar's texts, including the pen
        // label checked later, come out in English.
        sketch_ = std::make_unique<SketchMode>(texts_, host);
        // The bar must exist before hwnd() or Control() are used. A failed ASSERT here keeps the
        // test body from running.
        ASSERT_TRUE(sketch_->CreateBar(frame_));
        // Gives the bar a fixed 200 by 24 size at the frame's top-left; the layout test resizes it
        // again itself.
        MoveWindow(sketch_->hwnd(), 0, 0, 200, 24, TRUE);
        ShowWindow(sketch_->hwnd(), SW_SHOW);
    }
    void TearDown() override {
        // SketchMode goes first, while the note it was given still exists. Destroying the frame
        // then destroys the note and the bar as its children.
        sketch_.reset();
        DestroyWindow(frame_);
    }
    // Sends the mouse messages straight to the note, so no real mouse and no message loop are
    // involved: one button-down, four moves at quarter steps, then a button-up at the end point.
    void Drag(POINT from, POINT to, bool ctrl = false) {
        // Ctrl is carried in the key flags of every message. The button-up drops MK_LBUTTON
        // because the button is released.
        const WPARAM keys = MK_LBUTTON | (ctrl ? MK_CONTROL : 0);
        SendMessageW(note_, WM_LBUTTONDOWN, keys, MAKELPARAM(from.x, from.y));
        // With integer steps, a drag from (50,100) to (250,100) moves to x = 100, 150, 200 and
        // 250. This is why a free drag below records four segments.
        for (int step = 1; step <= 4; ++step)
            SendMessageW(note_, WM_MOUSEMOVE, keys,
                         MAKELPARAM(from.x + (to.x - from.x) * step / 4,
                                    from.y + (to.y - from.y) * step / 4));
        SendMessageW(note_, WM_LBUTTONUP, ctrl ? MK_CONTROL : 0, MAKELPARAM(to.x, to.y));
    }
    TextCatalogue texts_;
    HWND frame_ = nullptr, note_ = nullptr;
    std::unique_ptr<SketchMode> sketch_;
};

TEST_F(SketchModeTest, DrawSaveAndCompareThePixels) {
    // BM_CLICK goes through the bar's own button handling rather than calling SetDrawMode
    // directly.
    SendDlgItemMessageW(sketch_->hwnd(), sketch_ids::kDraw, BM_CLICK, 0, 0);
    EXPECT_TRUE(sketch_->drawMode());
    // In draw mode the note is read-only, so drags draw instead of selecting or typing.
    EXPECT_TRUE(GetWindowLongPtrW(note_, GWL_STYLE) & ES_READONLY);
    sketch_->SetPenWidth(20);
    wchar_t label[16] = {};
    GetWindowTextW(sketch_->Control(sketch_ids::kPenLabel), label, 16);
    // The label shows the width followed by a space.
    EXPECT_STREQ(label, L"20 ");
    sketch_->SetPenColour(RGB(255, 0, 0));
    // A horizontal line at y = 100 from x 50 to 250. Each of its four segments carries the pen
    // width set above.
    Drag({50, 100}, {250, 100});
    ASSERT_EQ(sketch_->sketch().segments().size(), 4u);
    EXPECT_EQ(sketch_->sketch().segments()[0].width, 20);

    // The name contains a space. Any earlier copy is removed first, so the count below sees only
    // this save.
    const auto file = std::filesystem::temp_directory_path() / L"vp sketch.bmp";
    std::filesystem::remove(file);
    ASSERT_TRUE(sketch_->SaveTo(file.wstring()));
    const DecodedBitmap bitmap = DecodeBitmap(ReadFile(file));
    RECT client{};
    GetClientRect(note_, &client);
    // The bitmap has the note's client size, so its pixel coordinates are the same as the drag's
    // client coordinates.
    ASSERT_EQ(bitmap.width, client.right);
    ASSERT_EQ(bitmap.height, client.bottom);
    // Reads row-major with row 0 at the top; for example, at(150,100) reads element 100 * width +
    // 150.
    auto at = [&](int x, int y) {
        return bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x];
    };
    // On the line, 20 pixels wide: red at its middle and 8 pixels off it; not red well away.
    EXPECT_EQ(at(150, 100), RGB(255, 0, 0));
    // y 108 lies within half of the 20-pixel width (10) from the line at y 100.
    EXPECT_EQ(at(150, 108), RGB(255, 0, 0));
    // 50 pixels below the line. Together with x 300, which is past the line's end at 250, this
    // shows the box's own pixels.
    EXPECT_NE(at(150, 150), RGB(255, 0, 0));
    EXPECT_NE(at(300, 100), RGB(255, 0, 0));
    // No temporary file is left beside it.
    int files = 0;
    // Counts every entry in the temp folder whose name starts with "vp sketch". Only the saved
    // file may match, so a leftover working file would make the count 2.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().wstring().rfind(L"vp sketch", 0) == 0) ++files;
    EXPECT_EQ(files, 1);
    std::filesystem::remove(file);
}

TEST_F(SketchModeTest, CtrlGivesStraightLinesAndWriteModeIgnoresTheMouse) {
    // Uses the direct call here, unlike the button click in the first test.
    sketch_->SetDrawMode(true);
    Drag({10, 10}, {90, 60}, true);  // Ctrl: one straight segment at the release
    ASSERT_EQ(sketch_->sketch().segments().size(), 1u);
    // The only segment ends at the release point, not at any of the moves before it.
    EXPECT_EQ(sketch_->sketch().segments()[0].to.x, 90);
    sketch_->SetDrawMode(false);
    EXPECT_FALSE(GetWindowLongPtrW(note_, GWL_STYLE) & ES_READONLY);  // not locked before
    // In write mode the same drag adds nothing, so the count stays at one.
    Drag({10, 10}, {90, 60});
    EXPECT_EQ(sketch_->sketch().segments().size(), 1u);
    EXPECT_TRUE(sketch_->subclassed());  // lines remain: still drawn over the text
}

TEST_F(SketchModeTest, ClearKeepsTheHookOnlyInDrawMode) {
    sketch_->SetDrawMode(true);
    Drag({10, 10}, {90, 60});
    // Clearing while in draw mode empties the sketch, but the note keeps its hook because drawing
    // can go on.
    sketch_->Clear();
    EXPECT_TRUE(sketch_->sketch().empty());
    EXPECT_TRUE(sketch_->subclassed());
    // Draws again, so lines remain when draw mode is left; the hook then stays, as the previous
    // test shows.
    Drag({10, 10}, {90, 60});
    sketch_->SetDrawMode(false);
    // Clearing from the button in write mode leaves no lines and no drawing, so the hook is
    // removed.
    SendDlgItemMessageW(sketch_->hwnd(), sketch_ids::kClear, BM_CLICK, 0, 0);
    EXPECT_TRUE(sketch_->sketch().empty());
    EXPECT_FALSE(sketch_->subclassed());
}

TEST_F(SketchModeTest, NarrowBarsDropWholePartsAndNeverCutThePenLabel) {
    HWND bar = sketch_->hwnd();
    HWND label = sketch_->Control(sketch_ids::kPenLabel);
    sketch_->SetPenWidth(20);
    // What " 20 " needs in the label's own font.
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE text{};
    GetTextExtentPoint32W(dc, L"20 ", 3, &text);
    SelectObject(dc, old);
    ReleaseDC(label, dc);

    constexpr int kHeight = 24;
    // The preferred width must fit at least four parts as wide as the bar is high, plus the
    // label's text.
    const int preferred = sketch_->PreferredWidth(kHeight);
    EXPECT_GE(preferred, 4 * kHeight + text.cx);
    const int ids[] = {sketch_ids::kWrite, sketch_ids::kDraw, sketch_ids::kWidth,
                       sketch_ids::kPenLabel, sketch_ids::kClear};
    // Shrinks the bar from its preferred width down to zero in steps of 7. At each width, the
    // visible parts must run left to right without overlapping and stay inside the bar.
    for (int width = preferred; width >= 0; width -= 7) {
        SCOPED_TRACE(testing::Message() << "bar width " << width);
        MoveWindow(bar, 0, 0, width, kHeight, TRUE);
        int visible = 0, lastRight = 0;
        for (int id : ids) {
            HWND part = sketch_->Control(id);
            if (!IsWindowVisible(part)) continue;
            ++visible;
            RECT box{};
            GetWindowRect(part, &box);
            // Maps the part's screen rectangle into bar client coordinates; the count is 2 because
            // a RECT is two POINTs.
            MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&box), 2);
            EXPECT_GE(box.left, lastRight) << "part " << id << " overlaps the one before";
            EXPECT_LE(box.right, width) << "part " << id << " reaches past the bar";
            lastRight = box.right;
            // A visible label is never narrower than its text, so it is hidden rather than cut
            // off.
            if (id == sketch_ids::kPenLabel) {
                EXPECT_GE(box.right - box.left, text.cx);
            }
            // The three buttons keep at least the bar's height less 2 pixels.
            if (id == sketch_ids::kWrite || id == sketch_ids::kDraw || id == sketch_ids::kClear) {
                EXPECT_GE(box.right - box.left, kHeight - 2);
            }
        }
        if (width == preferred) {
            EXPECT_EQ(visible, 5);
        }
        // Drawing and writing stay to the last.
        if (width >= 2 * kHeight) {
            EXPECT_TRUE(IsWindowVisible(sketch_->Control(sketch_ids::kWrite)));
            EXPECT_TRUE(IsWindowVisible(sketch_->Control(sketch_ids::kDraw)));
        }
    }
}

// The bar's tooltips come once the first paint is done, from the message loop, and then every
// part but the scroll bar has its text.
TEST_F(SketchModeTest, ThePartsGetTheirTooltipsOnceTheLoopRuns) {
    HWND bar = sketch_->hwnd();
    HWND tooltip = nullptr;
    // Pumps messages for up to about two seconds, in 10 ms steps, until a tooltip window owned by
    // the bar's root window appears.
    for (int waited = 0; waited < 2000 && !tooltip; waited += 10) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        tooltip = test::ToolTipOwnedBy(GetAncestor(bar, GA_ROOT));
        if (!tooltip) Sleep(10);
    }
    ASSERT_NE(tooltip, nullptr) << "the bar never made its tooltips";
    // kWidth is left out of this list; it is the only part not asked for tooltip text.
    for (int id :
         {sketch_ids::kWrite, sketch_ids::kDraw, sketch_ids::kPenLabel, sketch_ids::kClear}) {
        wchar_t text[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = bar;
        // Looks the tool up with the bar as its window and the control's handle as its id.
        tool.uId = reinterpret_cast<UINT_PTR>(sketch_->Control(id));
        tool.lpszText = text;
        // Copies at most 256 characters into the buffer. A tool that is not found leaves the
        // buffer empty, which the check below catches.
        SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        EXPECT_STRNE(text, L"") << "part " << id << " has no tooltip";
    }
}

}  // namespace
}  // namespace vp
