/*
 * Tests the registry-file writer and reader. A sample file of string and raw values is written,
 * checked for UTF-16LE text in the registry editor's layout, and parsed back value by value. Text
 * in other writers' styles is read, malformed input is refused with the line number of the fault,
 * and key paths are checked for lying inside the program's own root. Utf16 builds expected bytes
 * with a leading FF FE mark, which the tests strip with substr(2) when they search the middle of
 * the output.
 */
#include "transfer/reg_file.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using vp::RegFile;
using vp::RegFileKey;
using vp::RegFileValue;

// Writes each character as two little-endian bytes after the FF FE mark, keeping only its low 16
// bits; for example, L"A" becomes FF FE 41 00.
std::string Utf16(std::wstring_view text) {
    std::string out = "\xff\xfe";
    for (const wchar_t c : text) {
        out += static_cast<char>(c & 0xff);
        out += static_cast<char>((c >> 8) & 0xff);
    }
    return out;
}

// Builds a value of any type and bytes, bypassing MakeRegString, so DWORD, binary, multi-string
// and the unknown type 0x20001 can be exercised.
RegFileValue Raw(std::wstring name, uint32_t type, std::string data) {
    RegFileValue v;
    v.name = std::move(name);
    v.type = type;
    v.data = std::move(data);
    return v;
}

// Covers the escaping cases: quotes and backslashes in names and data, non-ASCII characters, the
// empty name written as @, CR LF inside data, a 200-byte binary value long enough to wrap, a
// multi-string with empty items, an unknown type, a subkey, and a key with no values.
RegFile Sample() {
    RegFile file;
    RegFileKey root{std::wstring(vp::kRegFileRoot), false, {}};
    root.values.push_back(vp::MakeRegString(L"FldrSavNotZw", L"C:\\Users\\ann\\Notes"));
    root.values.push_back(vp::MakeRegString(L"with \"quotes\"", L"a \"b\" \\c\\ \u00e4\u20ac"));
    root.values.push_back(vp::MakeRegString(L"", L"default value"));
    root.values.push_back(vp::MakeRegString(L"zzNot1", L"ii C:\\pic.bmp\tPicture_"));
    root.values.push_back(vp::MakeRegString(L"multiline", L"first\r\nsecond"));  // hex(1)
    // The bytes 0a 00 00 ff are little-endian, so the writer must show them as dword:ff00000a.
    root.values.push_back(Raw(L"count", vp::kRegDword, "\x0a\x00\x00\xff"s));
    root.values.push_back(Raw(L"blob", vp::kRegBinary, std::string(200, '\x5a')));  // wraps
    root.values.push_back(Raw(L"list", vp::kRegMultiSz, "a\0\0\0b\0\0\0\0\0"s));
    root.values.push_back(Raw(L"odd", 0x20001, "\x01"s));
    file.keys.push_back(root);
    file.keys.push_back({std::wstring(vp::kRegFileRoot) + L"\\remind",
                         false,
                         {vp::MakeRegString(L"task1", L"VREM|x")}});
    file.keys.push_back({std::wstring(vp::kRegFileRoot) + L"\\empty", false, {}});
    return file;
}

TEST(RegFile, WritesTheEditorsFormatAndReadsItBack) {
    const RegFile file = Sample();
    const std::string bytes = vp::WriteRegFile(file);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xff\xfe");
    // The header line, a blank line and the first key must begin right after the two-byte mark,
    // which is why the expected position is 2.
    EXPECT_EQ(bytes.find(Utf16(L"Windows Registry Editor Version "
                               L"5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\orvel\\vellumpad]\r\n")
                             .substr(2)),
              2u);
    EXPECT_NE(bytes.find(Utf16(L"\"count\"=dword:ff00000a\r\n").substr(2)), std::string::npos);
    EXPECT_NE(
        bytes.find(
            Utf16(L"\"with \\\"quotes\\\"\"=\"a \\\"b\\\" \\\\c\\\\ \u00e4\u20ac\"").substr(2)),
        std::string::npos);
    EXPECT_NE(bytes.find(Utf16(L"@=\"default value\"").substr(2)), std::string::npos);
    // A comma, a backslash, CR LF and a two-space indent show that the 200 bytes of 5a continue on
    // a following line.
    EXPECT_NE(bytes.find(Utf16(L",\\\r\n  5a,").substr(2)), std::string::npos);

    vp::RegParseError error;
    const auto back = vp::ParseRegFile(bytes, &error);
    // On failure, the parser reports the line and the reason through error.
    ASSERT_TRUE(back) << error.line << ": " << error.what;
    ASSERT_EQ(back->keys.size(), file.keys.size());
    for (size_t k = 0; k < file.keys.size(); ++k) {
        EXPECT_EQ(back->keys[k].path, file.keys[k].path);
        ASSERT_EQ(back->keys[k].values.size(), file.keys[k].values.size());
        for (size_t v = 0; v < file.keys[k].values.size(); ++v) {
            const auto& a = file.keys[k].values[v];
            const auto& b = back->keys[k].values[v];
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.type, a.type) << std::string(a.name.begin(), a.name.end());
            EXPECT_EQ(b.data, a.data) << std::string(a.name.begin(), a.name.end());
        }
    }
}

TEST(RegFile, ReadsWhatOtherWritersProduce) {
    // No byte-order mark, LF line ends, comments, blanks around '=', a removed key and value,
    // upper-case hex and a continued list.
    const std::wstring text =
        L"Windows Registry Editor Version 5.00\n\n; "
        L"comment\n[-HKEY_CURRENT_USER\\Software\\orvel\\vellumpad\\old]\n"
        L"[HKEY_CURRENT_USER\\Software\\orvel\\vellumpad]\n\"a\" = \"1\"\n\"gone\"=-\n"
        L"\"h\"=hex(2):41,00,\\\n   42,00,00,00\n\"d\"=dword:FF\n";
    // The mark is removed here, so the parser must also accept UTF-16 without it.
    const auto file = vp::ParseRegFile(Utf16(text).substr(2));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->keys.size(), 2u);
    // The [-...] key is kept as an entry marked for removal rather than dropped, which is why two
    // keys come back.
    EXPECT_TRUE(file->keys[0].remove);
    const auto& values = file->keys[1].values;
    // The four values are "a", "gone" marked remove by =-, the continued hex(2) value, and the
    // DWORD.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(*vp::RegValueText(values[0]), L"1");
    EXPECT_TRUE(values[1].remove);
    EXPECT_EQ(values[2].type, vp::kRegExpandSz);
    // hex(2) is read as an expandable string; the bytes 41 00 42 00 00 00 give "AB" without the
    // terminator.
    EXPECT_EQ(*vp::RegValueText(values[2]), L"AB");
    // dword:FF comes back as four little-endian bytes, ff 00 00 00.
    EXPECT_EQ(values[3].data, "\xff\0\0\0"s);
}

TEST(RegFile, MalformedFilesAreRefusedWithTheirLine) {
    struct Case {
        const wchar_t* text;
        size_t line;
    };
    // Each case names the line that must be blamed: the REGEDIT4 header, a value before any key,
    // an unclosed bracket, an unclosed quote, trailing text, a DWORD of nine hex digits, a bad hex
    // digit, a continuation at the end of the file, the unsupported qword type, and a value under
    // a removed key.
    const Case cases[] = {
        {L"REGEDIT4\r\n", 1},
        {L"Windows Registry Editor Version 5.00\r\n\"a\"=\"1\"\r\n", 2},  // value before a key
        {L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\x\r\n", 2},
        {L"Windows Registry Editor Version 5.00\r\n[K]\r\n\"a=\"1\"\r\n", 3},
        {L"Windows Registry Editor Version 5.00\r\n[K]\r\n\"a\"=\"1\" x\r\n", 3},
        {L"Windows Registry Editor Version 5.00\r\n[K]\r\n\"a\"=dword:123456789\r\n", 3},
        {L"Windows Registry Editor Version 5.00\r\n[K]\r\n\"a\"=hex:4g\r\n", 3},
        {L"Windows Registry Editor Version 5.00\r\n[K]\r\n\"a\"=hex:41,\\\r\n", 3},
        {L"Windows Registry Editor Version 5.00\r\n[K]\r\n\"a\"=qword:1\r\n", 3},
        {L"Windows Registry Editor Version 5.00\r\n[-K]\r\n\"a\"=\"1\"\r\n", 3},
    };
    for (const Case& c : cases) {
        vp::RegParseError error;
        EXPECT_FALSE(vp::ParseRegFile(Utf16(c.text), &error)) << std::string(c.text, c.text + 20);
        EXPECT_EQ(error.line, c.line) << error.what;
    }
    // Three bytes cannot be UTF-16, so the file is refused even with the mark present.
    EXPECT_FALSE(vp::ParseRegFile("\xff\xfe\x41"s));  // odd length
}

TEST(RegFile, OnlyTheProgramsOwnKeyIsInside) {
    const std::wstring root(vp::kRegFileRoot);
    struct Case {
        std::wstring path;
        bool inside;
    };
    // Case is ignored, but a path must equal the root or continue with a backslash and a non-empty
    // part. Longer names, a trailing backslash, an empty part, ".." parts, other hives and the
    // HKCU short form are all refused.
    const Case cases[] = {
        {root, true},
        {L"hkey_current_user\\software\\ORVEL\\VellumPad", true},
        {root + L"\\remind", true},
        {root + L"\\prog\\deeper", true},
        {root + L"2", false},
        {root + L"\\", false},
        {root + L"\\..\\..\\Microsoft\\Windows\\CurrentVersion\\Run", false},
        {root + L"\\a\\\\b", false},
        {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", false},
        {L"HKEY_LOCAL_MACHINE\\Software\\orvel\\vellumpad", false},
        {L"HKCU\\Software\\orvel\\vellumpad", false},
        {L"HKEY_CLASSES_ROOT\\txtfile", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vp::IsKeyInside(c.path, root), c.inside)
            << std::string(c.path.begin(), c.path.end());

    // The sample has only inside keys, so nothing is found; once the Run key is appended, its path
    // is the one reported.
    RegFile file = Sample();
    EXPECT_FALSE(vp::FindKeyOutside(file, root));
    file.keys.push_back(
        {L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", false, {}});
    EXPECT_EQ(vp::FindKeyOutside(file, root), file.keys.back().path);
}

}  // namespace
