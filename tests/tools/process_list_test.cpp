/*
 * Checks the text line each process list entry is shown as, and the kill question chosen for a
 * process. ProcessLine pads the id to at least four digits and adds a space, a tab and the image
 * path. ProcessIdOfLine and ImageOfLine must read both parts back unchanged.
 */
#include "tools/process_list.h"

#include <gtest/gtest.h>

namespace vp::tools {
namespace {

TEST(ProcessList, LinesPadIdsAndReadThemBack) {
    struct Case {
        uint32_t id;
        const wchar_t* line;
    } cases[] = {
        {8, L"0008 \tC:\\a b\\x.exe"},
        {999, L"0999 \tC:\\a b\\x.exe"},
        {12345, L"12345 \tC:\\a b\\x.exe"},  // above 9999 all digits stay
        {4294967295u, L"4294967295 \tC:\\a b\\x.exe"},
    };
    for (const Case& c : cases) {
        // Ids above 9999 keep all their digits, so the largest 32-bit id still round-trips.
        EXPECT_EQ(ProcessLine(c.id, L"C:\\a b\\x.exe"), c.line);
        EXPECT_EQ(ProcessIdOfLine(c.line), c.id);
        EXPECT_EQ(ImageOfLine(c.line), L"C:\\a b\\x.exe");
    }
    // Sorted as text, equal digit counts give numeric order.
    EXPECT_LT(ProcessLine(999, L"z"), ProcessLine(1000, L"a"));
    // The id is refused when the line is empty, has no tab, has no digits before the tab, has a
    // letter among the digits, or is too large for 32 bits.
    for (const wchar_t* bad : {L"", L"12 x.exe", L"\tx", L"12a \tx", L"99999999999 \tx"})
        EXPECT_EQ(ProcessIdOfLine(bad), std::nullopt) << bad;
}

TEST(ProcessList, KillQuestions) {
    // The id matching the own id 700 gives kOwnProgram, whatever the letter case of the path.
    EXPECT_EQ(KillQuestionFor(700, L"C:\\P\\VELLUMPAD.EXE", 700, false), KillQuestion::kOwnProgram);
    // Another copy of the program is killed like any other program.
    EXPECT_EQ(KillQuestionFor(701, L"C:\\P\\vellumpad.exe", 700, false), KillQuestion::kPlain);
    // System images are matched without regard to letter case.
    EXPECT_EQ(KillQuestionFor(600, L"C:\\Windows\\system32\\CsRsS.exe", 700, false),
              KillQuestion::kCriticalSystem);
    EXPECT_EQ(KillQuestionFor(4, L"System", 700, false), KillQuestion::kCriticalSystem);
    // A true last argument makes any image count as critical.
    EXPECT_EQ(KillQuestionFor(900, L"C:\\x\\tool.exe", 700, true), KillQuestion::kCriticalSystem);
    // Only the file name counts, so a folder named like a system image does not.
    EXPECT_EQ(KillQuestionFor(900, L"C:\\csrss.exe.bak\\tool.exe", 700, false),
              KillQuestion::kPlain);
}

}  // namespace
}  // namespace vp::tools
