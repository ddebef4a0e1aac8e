#include "print/print_layout.h"

#include <algorithm>

namespace vp {
namespace {

// Widths of long lines are measured in pieces of 500 characters and summed, as a printer
// driver may refuse very long strings.
int Width(PrintMeasure& measure, std::wstring_view text) {
    int width = 0;
    for (size_t at = 0; at < text.size(); at += 500)
        width += measure.TextWidth(text.substr(at, 500));
    return width;
}

// How much of `line` goes on one printed line: cut at the last space while too wide, or
// without a space ten characters at a time; at least one character.
struct Piece {
    size_t take;  // characters printed
    size_t skip;  // characters consumed (the dropped space included)
};
Piece FitLine(std::wstring_view line, PrintMeasure& measure, int limit) {
    size_t length = line.size();
    bool droppedSpace = false;
    while (length > 1 && Width(measure, line.substr(0, length)) + 8 > limit) {
        const size_t space = line.substr(0, length).rfind(L' ');
        if (space != std::wstring_view::npos && space > 0) {
            length = space;
            droppedSpace = true;
            continue;
        }
        droppedSpace = false;
        // No space: the longest length that is ten characters shorter a whole number of times
        // and fits, found by halving instead of measuring every step.
        size_t steps = (length - 1) / 10;
        size_t lo = 0, hi = steps;  // lo: too wide (known), hi: candidate
        auto lengthAt = [&](size_t k) { return length - 10 * k; };
        if (Width(measure, line.substr(0, lengthAt(hi))) + 8 > limit) {
            // Below ten characters: one at a time down to a single one.
            length = lengthAt(hi);
            while (length > 1 && Width(measure, line.substr(0, length)) + 8 > limit) --length;
            break;
        }
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            if (Width(measure, line.substr(0, lengthAt(mid))) + 8 > limit)
                lo = mid;
            else
                hi = mid;
        }
        length = lengthAt(hi);
        break;
    }
    return {length, length + (droppedSpace ? 1 : 0)};
}

}  // namespace

PrintLayout LayOutForPrint(std::wstring_view text, PrintMeasure& measure,
                           const std::function<bool()>& cancelled) {
    PrintLayout layout;
    const int width = std::max(1, measure.PrintableWidth());
    const int height = measure.PrintableHeight();
    const int lineHeight = std::max(1, measure.LineHeight());
    const int bottom = height - 3 * measure.LetterMHeight();
    const int left = width / 14;
    const int limit = width * 6 / 7;
    int page = 0;
    int y = lineHeight;  // the empty line at the top
    bool lineOnPage = false;
    std::wstring_view rest = text;
    while (!rest.empty()) {
        if (cancelled && cancelled()) {
            layout.cancelled = true;
            break;
        }
        size_t end = rest.find(L"\r\n");
        const size_t taken = end == std::wstring_view::npos ? rest.size() : end + 2;
        std::wstring_view line = rest.substr(0, end == std::wstring_view::npos ? rest.size() : end);
        Piece piece{line.size(), taken};
        // Every printed letter is at least a pixel wide: no more than `limit` letters can fit,
        // so a very long line is never measured whole for each piece cut from it.
        const std::wstring_view candidate = line.substr(0, size_t(std::max(limit, 1)) + 1);
        if (!line.empty() && Width(measure, candidate) + 8 > limit) {
            piece = FitLine(candidate, measure, limit);
            if (piece.skip >= line.size()) piece.skip = taken;  // the rest was the break
        }
        // A new page when this one is full; a page always takes at least one line.
        if (y > bottom && lineOnPage) {
            ++page;
            y = 2 * lineHeight;
            lineOnPage = false;
        }
        layout.lines.push_back({page, left, y, std::wstring(line.substr(0, piece.take))});
        lineOnPage = true;
        y += lineHeight;
        rest.remove_prefix(piece.skip);
    }
    layout.pages = page + 1;
    return layout;
}

}  // namespace vp
