#include "core/command_box.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(CommandBox, ClassifiesEveryCommand) {
    struct Case {
        const wchar_t* text;
        BoxCommandKind kind;
        const wchar_t* argument;
    } cases[] = {
        {L"", BoxCommandKind::Nothing, L""},
        {L"yy", BoxCommandKind::KeepText, L""},
        {L"yVP4", BoxCommandKind::KeepText, L""},  // four characters: ignored
        {L"yVP", BoxCommandKind::KeepText, L""},
        {L"yes please", BoxCommandKind::KeepText, L""},
        {L"yVP40", BoxCommandKind::Wake, L""},
        {L"yVP4 ", BoxCommandKind::Wake, L""},
        {L"yVP4/beend", BoxCommandKind::Exit, L""},
        {L"yVP4/beendXYZ", BoxCommandKind::Exit, L""},
        {L"yVP4/txeign C:\\a b.txt", BoxCommandKind::AddFile, L"C:\\a b.txt"},
        {L"yVP4/txeign \"C:\\a b.txt\"", BoxCommandKind::AddFile, L"C:\\a b.txt"},
        {L"yVP4/txeign", BoxCommandKind::AddFile, L""},
        {L"yVP4C:\\x.txt", BoxCommandKind::OpenCommandLine, L"C:\\x.txt"},
        {L"yVP4/openmaximized /nonbar \"C:\\a b.txt\"", BoxCommandKind::OpenCommandLine,
         L"/openmaximized /nonbar \"C:\\a b.txt\""},
        {L"VPisRUN", BoxCommandKind::ToolbarIsRunning, L""},
        {L"VPset", BoxCommandKind::ToolbarSet, L""},
        {L"VPsethello", BoxCommandKind::ToolbarSet, L"hello"},
        {L"VPputhello", BoxCommandKind::ToolbarPut, L"hello"},
        {L"VPwake", BoxCommandKind::ToolbarWake, L""},
        {L"VPbye", BoxCommandKind::ToolbarBye, L""},
        {L"VPwhatever", BoxCommandKind::UnknownVp, L""},
        {L"VP", BoxCommandKind::UnknownVp, L""},
        {L"Hello", BoxCommandKind::CommunicationError, L""},
        {L"vpset", BoxCommandKind::CommunicationError, L""},  // commands are case-sensitive
        {L"V", BoxCommandKind::CommunicationError, L""},
        {L"\x0001\xFFFF", BoxCommandKind::CommunicationError, L""},
    };
    for (const auto& c : cases) {
        BoxCommand command = ParseBoxCommand(c.text);
        EXPECT_EQ(c.kind, command.kind) << c.text;
        EXPECT_EQ(c.argument, command.argument) << c.text;
    }
}

TEST(CommandBox, SecondStartSendsZeroForAnEmptyCommandLine) {
    EXPECT_EQ(L"yVP40", SecondStartCommand(L""));
    EXPECT_EQ(L"yVP4/nonbar x.txt", SecondStartCommand(L"/nonbar x.txt"));
    EXPECT_EQ(BoxCommandKind::Wake, ParseBoxCommand(SecondStartCommand(L"")).kind);
}

TEST(CommandLine, OpenRequestElements) {
    OpenRequest full = ParseOpenRequest(L"/openmaximized /nonbar \"C:\\a b.txt\"");
    EXPECT_TRUE(full.maximize);
    EXPECT_TRUE(full.hideTree);
    EXPECT_EQ(L"C:\\a b.txt", full.path);

    OpenRequest anyCase = ParseOpenRequest(L"/OpenMaximized");
    EXPECT_TRUE(anyCase.maximize);
    EXPECT_FALSE(anyCase.hideTree);
    EXPECT_EQ(L"", anyCase.path);

    // "/nonbar" only counts after "/openmaximized" or at the start.
    OpenRequest order = ParseOpenRequest(L"/NONBAR/openmaximized");
    EXPECT_FALSE(order.maximize);
    EXPECT_TRUE(order.hideTree);
    EXPECT_EQ(L"/openmaximized", order.path);

    EXPECT_EQ(L"C:\\plain.txt", ParseOpenRequest(L"C:\\plain.txt").path);
    EXPECT_EQ(L"\"", ParseOpenRequest(L"\"").path);  // a lone quote is not a pair
    EXPECT_EQ(L"", ParseOpenRequest(L"\"\"").path);
}

TEST(CommandLine, StartKinds) {
    EXPECT_EQ(StartKind::Plain, ParseStartCommandLine(L"").kind);
    EXPECT_EQ(StartKind::Plain, ParseStartCommandLine(L" ").kind);
    StartCommand noSubclass = ParseStartCommandLine(L"/nosubclass");
    EXPECT_EQ(StartKind::Plain, noSubclass.kind);
    EXPECT_TRUE(noSubclass.noSubclass);
    EXPECT_FALSE(ParseStartCommandLine(L"/nosubclass x").noSubclass);

    StartCommand add = ParseStartCommandLine(L"/txeign C:\\n.txt");
    EXPECT_EQ(StartKind::AddFile, add.kind);
    EXPECT_EQ(L"C:\\n.txt", add.path);
    EXPECT_EQ(L"C:\\n.txt", ParseStartCommandLine(L"/txeign \"C:\\n.txt\"").path);

    StartCommand open = ParseStartCommandLine(L"/openmaximized  /nonbar  \"C:\\a b.txt\"");
    EXPECT_EQ(StartKind::Open, open.kind);
    EXPECT_TRUE(open.open.maximize);
    EXPECT_TRUE(open.open.hideTree);
    EXPECT_EQ(L"C:\\a b.txt", open.open.path);
}

TEST(CommandLine, GarbageNeverThrows) {
    std::wstring garbage;
    for (int i = 0; i < 2000; ++i) garbage += wchar_t(1 + (i * 7919) % 0xFFFE);
    for (size_t length = 0; length < garbage.size(); length += 37) {
        std::wstring_view text(garbage.data(), length);
        (void)ParseStartCommandLine(text);
        (void)ParseBoxCommand(text);
        (void)ParseOpenRequest(text);
    }
    SUCCEED();
}

}  // namespace
}  // namespace vp
