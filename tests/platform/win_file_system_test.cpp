#include "platform/win_file_system.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/handles.h"
#include "platform/win_ansi_codec.h"

namespace {

class WinFs : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        root_ = std::wstring(base) + L"vpfs" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount64());
        ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
    }
    void TearDown() override {
        for (const auto& name : ListFolderW()) {
            const std::wstring full = root_ + L"\\" + name;
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(full.c_str())) RemoveDirectoryW(full.c_str());
        }
        RemoveDirectoryW(root_.c_str());
    }
    vp::FileSystem& fs() { return fs_; }
    std::wstring Path(std::wstring_view name) { return root_ + L"\\" + std::wstring(name); }
    std::vector<std::wstring> ListFolderW() {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((root_ + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return names;
    }
    std::vector<std::wstring> ListFolder() { return ListFolderW(); }

    std::wstring root_;
    vp::win::WinFileSystem fs_;
};

#define VP_FS_FIXTURE WinFs
#include "support/file_system_contract.h"

TEST_F(WinFs, LockedOrReadOnlyTargetKeepsItsTextAndNoTempRemains) {
    const std::wstring file = Path(L"quicktmp.001");
    ASSERT_EQ(fs().WriteAtomic(file, "old"), vp::FileError::None);
    {
        // Another program holds the file open without sharing: the move must fail cleanly.
        vp::win::UniqueHandle<vp::win::KernelHandleTraits> lock(CreateFileW(
            file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(lock);
        const vp::FileError error = fs().WriteAtomic(file, "new");
        EXPECT_TRUE(error == vp::FileError::Locked || error == vp::FileError::AccessDenied)
            << static_cast<int>(error);
    }
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "old");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(fs().WriteAtomic(file, "new"), vp::FileError::AccessDenied);
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "old");
    EXPECT_EQ(ListFolder().size(), 1u);
}

// A note is written encoded piece by piece: the file must hold exactly the bytes of the whole
// text encoded at once and written whole, wherever the pieces end.
TEST_F(WinFs, NoteWrittenInPiecesHoldsTheBytesOfAWholeEncode) {
    const vp::win::WinAnsiCodec codec;
    const size_t piece = vp::kEncodedPieceBytes;  // units per piece in a one-byte code page
    const std::wstring ascii(piece, L'a');
    const std::wstring texts[] = {
        L"",
        L"plain ASCII\r\nsecond line",
        L"ab\u4e2d\u0101 \u00fc\u20ac",  // what most code pages lack becomes the default character
        ascii,                           // exactly one piece
        ascii + L"b",
        // A surrogate pair across the end of the first piece, and a lone half at the very end.
        std::wstring(piece - 1, L'c') + L"\U0001F600" + std::wstring(piece, L'\u00e4') + L"\xD83D",
        std::wstring(3 * piece + 7, L'\u00f6'),
    };
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(text.size());
        const std::wstring whole = Path(L"whole.txt"), pieces = Path(L"pieces.txt");
        ASSERT_EQ(fs().WriteAtomic(whole, codec.Encode(text)), vp::FileError::None);
        size_t count = 0;
        ASSERT_EQ(fs().WriteAtomicPieces(pieces,
                                         [&](const vp::BytePieceSink& sink) {
                                             return codec.EncodeInPieces(
                                                 text, [&](std::string_view bytes) {
                                                     ++count;
                                                     EXPECT_LE(bytes.size(), piece);
                                                     return sink(bytes);
                                                 });
                                         }),
                  vp::FileError::None);
        EXPECT_EQ(fs().ReadAll(pieces), fs().ReadAll(whole));
        EXPECT_GE(count, codec.Encode(text).size() / piece) << "not written in pieces";
    }
}

std::wstring ReadDecodedInPieces(vp::FileSystem& fs, const vp::AnsiCodec& codec,
                                 const std::wstring& path) {
    std::unique_ptr<vp::AnsiCodec::PieceDecoder> decoder;
    const vp::FileError error = fs.ReadInPieces(
        path, [&](uint64_t size) { decoder = codec.StartDecoding(size); },
        [&](std::string_view piece) {
            EXPECT_LE(piece.size(), vp::kReadPieceBytes);
            decoder->Add(piece);
            return true;
        });
    EXPECT_EQ(error, vp::FileError::None);
    return decoder ? decoder->Finish() : L"(not opened)";
}

// A note is read and decoded piece by piece: the text must be Decode of the whole file.
TEST_F(WinFs, NoteReadInPiecesIsTheDecodeOfTheWholeFile) {
    const vp::win::WinAnsiCodec codec;
    const size_t piece = vp::kReadPieceBytes;
    const std::string files[] = {
        "",
        "plain\r\nASCII",
        std::string(piece, 'a'),
        std::string(piece - 1, 'a') + "\xe4\x80\xff" + std::string(piece, 'b'),
        std::string(3 * piece + 5, '\xf6'),
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes.size());
        const std::wstring file = Path(L"note.txt");
        ASSERT_EQ(fs().WriteAtomic(file, bytes), vp::FileError::None);
        EXPECT_EQ(ReadDecodedInPieces(fs(), codec, file), codec.Decode(bytes));
    }
    EXPECT_EQ(fs().ReadInPieces(
                  Path(L"missing.txt"), [](uint64_t) {}, [](std::string_view) { return true; }),
              vp::FileError::NotFound);
}

// In a code page of two-byte characters a piece may end between a lead byte and its trail
// byte, and a trail byte may look like a lead byte: both ways must give the whole conversion.
TEST_F(WinFs, DoubleByteCharactersAcrossPieceEndsStayWhole) {
    constexpr unsigned kShiftJis = 932;
    CPINFO info{};
    if (!GetCPInfo(kShiftJis, &info) || info.MaxCharSize != 2) GTEST_SKIP() << "no code page 932";
    const vp::win::WinAnsiCodec codec(kShiftJis);
    const size_t piece = vp::kEncodedPieceBytes;
    // U+4E9C is 88 9F: both bytes are in the lead byte range.
    for (const size_t ascii : {piece - 2, piece - 1, piece / 2 - 1}) {
        SCOPED_TRACE(ascii);
        const std::wstring text =
            std::wstring(ascii, L'a') + std::wstring(piece, L'\u4e9c') + L"\u3042 end";
        const std::wstring file = Path(L"note.txt");
        ASSERT_EQ(fs().WriteAtomicPieces(file,
                                         [&](const vp::BytePieceSink& sink) {
                                             return codec.EncodeInPieces(text, sink);
                                         }),
                  vp::FileError::None);
        const std::string bytes = fs().ReadAll(file).value_or("?");
        EXPECT_EQ(bytes, codec.Encode(text));
        EXPECT_EQ(bytes.size(), ascii + 2 * piece + 6);
        EXPECT_EQ(ReadDecodedInPieces(fs(), codec, file), text);
        EXPECT_EQ(codec.Decode(bytes), text);
    }
}

// What the system makes of the bytes, converted in one call.
std::wstring SystemDecode(unsigned codePage, const std::string& bytes) {
    std::wstring out(bytes.size() + 1, L'\0');
    out.resize(size_t(MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), out.data(),
                                          int(out.size()))));
    return out;
}

// Bytes that end on a lead byte, or hold one before a byte that cannot trail it, are not
// whole characters: decoded at once or split anywhere, they must give what the system gives.
TEST(WinAnsiCodec, BrokenDoubleByteCharactersDecodeAsTheSystemDoesWhereverTheyAreSplit) {
    constexpr unsigned kShiftJis = 932;
    CPINFO info{};
    if (!GetCPInfo(kShiftJis, &info) || info.MaxCharSize != 2) GTEST_SKIP() << "no code page 932";
    const vp::win::WinAnsiCodec codec(kShiftJis);
    // 88 9F is one character whose trail byte is also in the lead byte range.
    const std::string cases[] = {
        "\x88",
        "ab\x88",
        "\x88\x9f\x88",
        "\x88\x9f\x88\x9f\x88",
        "a\x88\n\x88\x9f",
        "\x88\x9f\x88\x9fz",
        std::string("\x88\0b", 3),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const std::wstring expected = SystemDecode(kShiftJis, bytes);
        EXPECT_EQ(codec.Decode(bytes), expected);
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            const auto decoder = codec.StartDecoding(1);
            decoder->Add(std::string_view(bytes).substr(0, cut));
            decoder->Add(std::string_view(bytes).substr(cut));
            EXPECT_EQ(decoder->Finish(), expected) << "cut at " << cut;
        }
    }
}

// Windows can run with UTF-8 as its ANSI code page: a character is then up to four bytes, and
// a piece may end anywhere inside one. Decoded whole or split anywhere, the bytes must give
// what the system gives for the whole, broken sequences included.
TEST(WinAnsiCodec, Utf8AsTheCodePageKeepsCharactersWholeAcrossPieceEnds) {
    const vp::win::WinAnsiCodec codec(CP_UTF8);
    const std::string cases[] = {
        "a\xc3\xa4\xe4\xb8\xad\xf0\x9f\x98\x80z",  // two, three and four bytes
        "\xe4\xb8",                                // cut short at the end
        "\xe4\xb8\xc3\xa4z",                       // cut short before another character
        "\xf0\x9f\x98\x80\x80\x80\xe0\x80",        // stray continuation bytes, overlong
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const std::wstring expected = SystemDecode(CP_UTF8, bytes);
        EXPECT_EQ(codec.Decode(bytes), expected);
        for (size_t first = 0; first <= bytes.size(); ++first) {
            for (size_t second = first; second <= bytes.size(); ++second) {
                const auto decoder = codec.StartDecoding(1);
                const std::string_view all(bytes);
                decoder->Add(all.substr(0, first));
                decoder->Add(all.substr(first, second - first));
                decoder->Add(all.substr(second));
                EXPECT_EQ(decoder->Finish(), expected) << "cut at " << first << ", " << second;
            }
        }
    }
    // A note read from a file: every piece end falls inside a three-byte character.
    const std::wstring text = L"x" + std::wstring(vp::kReadPieceBytes, L'\u4e2d');
    const std::string bytes = codec.Encode(text);
    ASSERT_EQ(bytes.size(), 1 + 3 * vp::kReadPieceBytes);
    const auto decoder = codec.StartDecoding(bytes.size());
    for (size_t at = 0; at < bytes.size(); at += vp::kReadPieceBytes) {
        decoder->Add(std::string_view(bytes).substr(at, vp::kReadPieceBytes));
    }
    EXPECT_EQ(decoder->Finish(), text);
}

TEST(WinAnsiCodec, RoundTripsTheSystemCodePage) {
    const vp::win::WinAnsiCodec codec;
    const std::wstring text = L"Notiz \u00fc\u00e4\u00f6 line\r\nend";
    EXPECT_EQ(codec.Decode(codec.Encode(text)), text);
    EXPECT_EQ(codec.Encode(L"abc"), "abc");
    EXPECT_EQ(codec.Decode(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

// The codec converts a leading ASCII run itself and hands the rest to the system: every split
// between the two must give what the system gives for the whole text.
TEST(WinAnsiCodec, MatchesTheSystemConversionWhereverTheAsciiRunEnds) {
    const vp::win::WinAnsiCodec codec;
    const auto systemEncode = [](const std::wstring& text) {
        std::string out(text.size() * 4 + 1, '\0');
        out.resize(size_t(WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), out.data(),
                                              int(out.size()), nullptr, nullptr)));
        return out;
    };
    const std::wstring longAscii(70000, L'a');
    const std::wstring texts[] = {
        L"",
        L"plain ASCII only\r\n",
        L"\u00e4 first",
        longAscii + L"\u00fc\u20ac then ASCII again",
        L"ab\u4e2d\U0001F600cd",  // not in most code pages: the system's default character
        longAscii,
    };
    for (const std::wstring& text : texts) {
        EXPECT_EQ(codec.Encode(text), systemEncode(text)) << text.size();
        const std::string bytes = systemEncode(text);
        EXPECT_EQ(codec.Decode(bytes), SystemDecode(CP_ACP, bytes)) << text.size();
    }
    const std::string high = std::string(5, 'x') + "\x80\x9f\xff" + "yz";
    EXPECT_EQ(codec.Decode(high), SystemDecode(CP_ACP, high));
    // The ASCII run is tested in blocks of units: it may end anywhere in a block or after it.
    for (size_t ascii = 0; ascii <= 40; ++ascii) {
        const std::wstring text = std::wstring(ascii, L'k') + L"\u20ac" + std::wstring(20, L'm');
        EXPECT_EQ(codec.Encode(text), systemEncode(text)) << ascii;
        const std::string bytes = std::string(ascii, 'k') + "\x80" + std::string(20, 'm');
        EXPECT_EQ(codec.Decode(bytes), SystemDecode(CP_ACP, bytes)) << ascii;
    }
}

}  // namespace
