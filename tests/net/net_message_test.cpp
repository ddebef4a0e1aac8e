#include "net/net_message.h"

#include <gtest/gtest.h>

#include "support/cp1252_test_codec.h"

namespace vp::net {
namespace {

test::Cp1252TestCodec codec;

TEST(NetMessage, TextAndFileMessagesAreAnsiBytesBehindTheirPrefix) {
    EXPECT_EQ(BuildTextMessage(codec, L"Grüße €"), "#VP Gr\xFC\xDF\x65 \x80");
    EXPECT_EQ(BuildFileMessageHead(codec, L"C:\\Töne\\a.wav"), "#VF C:\\T\xF6ne\\a.wav|");

    auto text = ParseMessage(codec, "#VP Gr\xFC\xDF\x65\r\nzwei");
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->isFile);
    EXPECT_EQ(text->text, L"Grüße\r\nzwei");
}

TEST(NetMessage, FileBytesArriveWhole) {
    // Data holding another prefix, a "|" and a zero byte: all of it belongs to the file.
    std::string data("#VP |x\0\xFF#VF ", 12);
    auto file = ParseMessage(codec, BuildFileMessageHead(codec, L"C:\\Töne\\a.wav") + data);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isFile);
    EXPECT_EQ(file->senderPath, L"C:\\Töne\\a.wav");
    EXPECT_EQ(file->fileBytes, data);
}

TEST(NetMessage, FileWithoutUsablePathKeepsEveryByteAsData) {
    for (std::string bytes : {"#VF no bar at all", "#VF |early", "#VF x|early", "#VF "}) {
        auto file = ParseMessage(codec, bytes);
        ASSERT_TRUE(file) << bytes;
        EXPECT_TRUE(file->isFile);
        EXPECT_TRUE(file->senderPath.empty()) << bytes;
        EXPECT_EQ(file->fileBytes, bytes);
    }
    auto shortest = ParseMessage(codec, "#VF xy|data");
    EXPECT_EQ(shortest->senderPath, L"xy");
    EXPECT_EQ(shortest->fileBytes, "data");

    // A "|" deep inside the data of a message without one is not the end of a path.
    std::string far = "#VF " + std::string(kMaxPathBytes + 1, 'a') + "|tail";
    EXPECT_TRUE(ParseMessage(codec, far)->senderPath.empty());
    EXPECT_EQ(ParseMessage(codec, far)->fileBytes, far);
}

// The lead bytes of Shift-JIS; every byte still decodes to one character, so a path's bytes
// can be read back with Encode.
class LeadByteCodec : public test::Cp1252TestCodec {
  public:
    bool IsLeadByte(unsigned char byte) const override {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }
};

// In a double-byte code page the second half of a character may be the byte "|": the path
// ends at the first "|" that is a character of its own. "ポ" is 83 7C, "表" is 95 5C.
TEST(NetMessage, FilePathEndsAtTheFirstBarThatIsACharacter) {
    const LeadByteCodec shiftJis;
    struct Case {
        std::string message, path, data;
    } cases[] = {
        {"#VF C:\\\x83\x7C.txt|data", "C:\\\x83\x7C.txt", "data"},
        {"#VF C:\\\x95\x5C\x83\x7C|x|y", "C:\\\x95\x5C\x83\x7C", "x|y"},
        {"#VF ab\x83||data", "ab\x83|", "data"},
        {"#VF \x83\x7C\x83\x7C", "", "#VF \x83\x7C\x83\x7C"},  // only halves: no path
    };
    for (const Case& c : cases) {
        auto file = ParseMessage(shiftJis, c.message);
        ASSERT_TRUE(file) << c.message;
        EXPECT_EQ(shiftJis.Encode(file->senderPath), c.path) << c.message;
        EXPECT_EQ(file->fileBytes, c.data) << c.message;
    }
    // The wire is unchanged: a single-byte code page splits at the first "|".
    auto plain = ParseMessage(codec, "#VF ab\x83||data");
    EXPECT_EQ(codec.Encode(plain->senderPath), "ab\x83");
    EXPECT_EQ(plain->fileBytes, "|data");
}

TEST(NetMessage, AnythingElseIsNoMessage) {
    for (std::string bytes : {"", "#VP", "#vp text", "hello", " #VP x", "#VX x"}) {
        EXPECT_FALSE(ParseMessage(codec, bytes)) << bytes;
    }
    EXPECT_EQ(ParseMessage(codec, "#VP ")->text, L"");
}

TEST(NetMessage, ProposedNameIsTheLastPartOfThePathOnly) {
    struct Case {
        std::wstring_view sender, proposed;
    } cases[] = {
        {L"C:\\Users\\ann\\Report 1.txt", L"Report 1.txt"},
        {L"..\\..\\Windows\\system32\\evil.dll", L"evil.dll"},
        {L"/home/ann/notes.txt", L"notes.txt"},
        {L"\\\\server\\share\\a.b", L"a.b"},
        {L"D:autoexec.bat", L"autoexec.bat"},
        {L"C:\\dir\\", L""},
        {L"C:\\dir\\..", L""},
        {L"a?b*c\"d<e>f\x01.txt", L"a_b_c_d_e_f_.txt"},
        {L"name. . ", L"name"},
        {L"C:\\x\\CON", L""},
        {L"nul.txt", L""},
        {L"com1", L""},
        {L"console.txt", L"console.txt"},
        {L"C:\\x\u202Efdp.exe", L"xfdp.exe"},  // shown as "xexe.pdf" with the override
        {L"re\u200Bport\u2066.txt\u2069\uFEFF", L"report.txt"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProposedFileName(c.sender), c.proposed) << c.sender.data();
}

}  // namespace
}  // namespace vp::net
