#include "base/cp1252_codec.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(Cp1252Codec, RoundTripsTheCodePageAndReplacesTheRest) {
    const Cp1252Codec codec;
    EXPECT_EQ(codec.Encode(L"Gr\u00fc\u00dfe \u20ac \u00b5"),
              "Gr\xfc\xdf"
              "e \x80 \xb5");
    EXPECT_EQ(codec.Decode("\x80\x9c\xff"), L"\u20ac\u0153\u00ff");
    EXPECT_EQ(codec.Encode(L"\u03bc\u4e2d"), "??");  // Greek mu and CJK are not in 1252
    EXPECT_EQ(codec.Decode(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
    // Bytes Windows leaves undefined decode to the same code and encode back.
    EXPECT_EQ(codec.Encode(codec.Decode("\x81\x8d")), "\x81\x8d");
}

}  // namespace
}  // namespace vp
