/*
 * Tests LayOutForPrint with a measure of fixed sizes, so that every line break, position and page
 * break can be worked out by arithmetic. FixedMeasure counts its width calls, which lets one test
 * check that a long solid line is not measured character by character. Texts reduces a layout to
 * its line strings so that whole layouts compare in one expectation.
 */
#include "print/print_layout.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

// Every character 10 pixels wide; 700 wide (lines up to 59 characters), lines 20 high.
class FixedMeasure : public PrintMeasure {
  public:
    int TextWidth(std::wstring_view text) override {
        // This counts every width query, for the check that a solid line takes far fewer
        // measurements than characters.
        ++measured;
        return int(text.size()) * 10;
    }
    int LineHeight() override { return lineHeight; }
    int LetterMHeight() override { return lineHeight; }
    int PrintableWidth() override { return 700; }
    int PrintableHeight() override { return pageHeight; }
    int lineHeight = 20, pageHeight = 300;
    int measured = 0;
};

std::vector<std::wstring> Texts(const PrintLayout& layout) {
    std::vector<std::wstring> texts;
    for (const auto& line : layout.lines) texts.push_back(line.text);
    return texts;
}

TEST(PrintLayout, LongLinesBreakAtTheirLastSpaceOrTenCharactersAtATime) {
    FixedMeasure measure;
    // The line is 71 characters, too long for 59, so it breaks at its only space; the space itself
    // appears on neither line.
    const std::wstring words = std::wstring(50, L'a') + L" " + std::wstring(20, L'b');
    const std::wstring solid(75, L'x');
    const PrintLayout layout = LayOutForPrint(words + L"\r\n" + solid + L"\r\nend", measure);
    EXPECT_EQ(Texts(layout),
              (std::vector<std::wstring>{std::wstring(50, L'a'), std::wstring(20, L'b'),
                                         std::wstring(55, L'x'),  // 75-10-10
                                         std::wstring(20, L'x'), L"end"}));
    EXPECT_EQ(layout.lines[0].x, 50);  // one fourteenth of the width
    EXPECT_EQ(layout.lines[0].y, 20);  // after the empty first line
    EXPECT_EQ(layout.pages, 1);
}

TEST(PrintLayout, AFullPageGoesOnAfterTwoEmptyLines) {
    FixedMeasure measure;  // bottom at 300 - 3*20 = 240: lines at 20..240 fit, 12 of them
    std::wstring text;
    // The fourteen lines each end in CRLF, and the layout must hold fourteen lines, so the empty
    // text after the last break adds no line.
    for (int i = 0; i < 14; ++i) text += L"line\r\n";
    const PrintLayout layout = LayOutForPrint(text, measure);
    ASSERT_EQ(layout.lines.size(), 14u);
    // Lines start at y 20 and step by 20, so the twelfth, at index 11, lands on 240, the last
    // position that fits.
    EXPECT_EQ(layout.lines[11].page, 0);
    EXPECT_EQ(layout.lines[11].y, 240);
    EXPECT_EQ(layout.lines[12].page, 1);
    EXPECT_EQ(layout.lines[12].y, 40);  // two empty lines first
    EXPECT_EQ(layout.pages, 2);
}

TEST(PrintLayout, AFontBiggerThanThePageOrALetterWiderThanItStillEnds) {
    FixedMeasure measure;
    measure.lineHeight = 500;  // higher than the page: one line a page
    PrintLayout layout = LayOutForPrint(L"a\r\nb\r\nc", measure);
    EXPECT_EQ(Texts(layout), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    // Each line takes a page of its own, so the layout must still move on instead of looping on a
    // line that never fits.
    EXPECT_EQ(layout.pages, 3);

    class WideLetters : public FixedMeasure {
        int TextWidth(std::wstring_view text) override { return int(text.size()) * 1000; }
    } wide;
    // At 1000 pixels a letter, no letter fits in 700, yet each one is still placed on its own line
    // and none is dropped.
    layout = LayOutForPrint(L"abc", wide);  // every letter wider than the page
    EXPECT_EQ(Texts(layout), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(PrintLayout, ALongLineWithoutSpacesIsNotMeasuredStepByStepAndCancelStops) {
    FixedMeasure measure;
    const std::wstring solid(100000, L'x');
    PrintLayout layout = LayOutForPrint(solid, measure);
    size_t total = 0;
    for (const auto& line : layout.lines) total += line.text.size();
    EXPECT_EQ(total, solid.size());
    // The total length proves that no character is lost; fewer than 100000 calls proves that the
    // width is not measured once per added character.
    EXPECT_LT(measure.measured, 100000);

    int asked = 0;
    // The callback returns false on its first two calls and true from the third, so exactly two
    // lines are laid out before the layout stops.
    layout = LayOutForPrint(solid, measure, [&] { return ++asked > 2; });
    EXPECT_TRUE(layout.cancelled);
    EXPECT_EQ(layout.lines.size(), 2u);
}

}  // namespace
}  // namespace vp
