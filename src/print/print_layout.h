// Laying out a note for the printer: line by line in the note's font, simple word wrap and
// page breaks. The printer is reached through PrintMeasure, so the layout is tested without
// one and the printing window only draws what it gets.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// Sizes in device pixels of the printable area, in the printer font.
class PrintMeasure {
  public:
    virtual ~PrintMeasure() = default;
    virtual int TextWidth(std::wstring_view text) = 0;
    virtual int LineHeight() = 0;     // the height of one printed line
    virtual int LetterMHeight() = 0;  // the height of "M", for the bottom margin
    virtual int PrintableWidth() = 0;
    virtual int PrintableHeight() = 0;
};

struct PrintedLine {
    int page = 0;  // 0-based
    int x = 0;     // left edge (the left margin)
    int y = 0;     // top edge on its page
    std::wstring text;
};

struct PrintLayout {
    std::vector<PrintedLine> lines;
    int pages = 1;
    bool cancelled = false;
};

// Lays the text out: a left margin of one fourteenth of the width, lines no wider than six
// sevenths of it (cut at their last space, which is dropped, or without one ten characters at
// a time), one empty line at the top, and a new page with two empty lines when the next line
// would come within three "M" heights of the bottom. A line or a letter bigger than the page
// still goes on a page of its own, so the layout always ends. cancelled is asked between
// lines; true stops the layout.
PrintLayout LayOutForPrint(std::wstring_view text, PrintMeasure& measure,
                           const std::function<bool()>& cancelled = {});

}  // namespace vp
