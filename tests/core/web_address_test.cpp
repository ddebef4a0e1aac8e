/*
 * Checks IsPlainWebAddress against a table. Only http or https in any letter case, with a host,
 * passes. Empty text, a missing host, file and UNC paths, other schemes, and addresses with
 * spaces, quotes, backslashes or line breaks fail.
 */
#include "core/web_address.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"https://help.example.org/vellumpad", true},
        {L"HTTP://help.example.org/", true},
        {L"http://127.0.0.1:8080/index.html?x=1#top", true},
        {L"", false},
        {L"https://", false},
        {L"https:///etc/passwd", false},
        {L"file:///C:/Windows/System32/calc.exe", false},
        {L"C:\\Windows\\System32\\calc.exe", false},
        {L"\\\\server\\share\\page.html", false},
        {L"https://x.org/ \"&calc", false},
        {L"https://x.org\\..\\calc.exe", false},
        {L"https://x.org/\r\nsecond", false},
        {L"javascript:alert(1)", false},
        {L"ftp://example.org/", false},
    };
    for (const auto& [address, expected] : cases) {
        EXPECT_EQ(vp::IsPlainWebAddress(address), expected) << address;
    }
}

}  // namespace
