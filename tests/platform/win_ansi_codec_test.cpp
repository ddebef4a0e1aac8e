// The system's own answer to "does the code page hold this text", asked while encoding.
#include "platform/win_ansi_codec.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace vp::win {
namespace {

// EncodeExact gives no value whenever a character would be replaced or best-fitted; in 1252, é and
// € become the single bytes E9 and 80.
TEST(WinAnsiCodec, EncodeExactRefusesWhatTheCodePageCannotHold) {
    const WinAnsiCodec western(1252);
    EXPECT_EQ(western.EncodeExact(L"plain"), "plain");
    EXPECT_EQ(western.EncodeExact(L"caf\u00e9 \u20ac"), "caf\xE9 \x80");
    EXPECT_FALSE(western.EncodeExact(L"caf\u00e9 \u2713"));
    EXPECT_FALSE(western.EncodeExact(L"\u0101")) << "a best-fit \"a\" is not the same letter";
    EXPECT_FALSE(western.EncodeExact(L"\U0001F600"));

    const WinAnsiCodec japanese(932);
    // For characters the code page holds, the exact and the ordinary encodings must be the same
    // bytes.
    EXPECT_EQ(japanese.EncodeExact(L"\u65e5\u672c"), japanese.Encode(L"\u65e5\u672c"));
    EXPECT_FALSE(japanese.EncodeExact(L"\U0001F600"));

    const WinAnsiCodec utf8(CP_UTF8);
    EXPECT_EQ(utf8.EncodeExact(L"\u2713"), "\xE2\x9C\x93") << "UTF-8 holds every character";
}

TEST(WinAnsiCodec, EncodeInPiecesExactStopsAtTheFirstLostCharacter) {
    const WinAnsiCodec western(1252);
    // Several pieces of accented text: handed on whole, as EncodeInPieces does.
    const std::wstring held(3 * kEncodedPieceBytes / 2, L'\u00e9');
    std::string out;
    // lost starts true so that the test sees the call actually clear it.
    bool lost = true;
    EXPECT_TRUE(western.EncodeInPiecesExact(
        held,
        [&](std::string_view piece) {
            out += piece;
            return true;
        },
        lost));
    EXPECT_FALSE(lost);
    EXPECT_EQ(out, western.Encode(held));

    out.clear();
    // Appending one character that 1252 lacks makes the whole call return false and set lost; the
    // bytes already handed on are not checked.
    EXPECT_FALSE(western.EncodeInPiecesExact(
        held + L"\u2713",
        [&](std::string_view piece) {
            out += piece;
            return true;
        },
        lost));
    EXPECT_TRUE(lost);
}

}  // namespace
}  // namespace vp::win
