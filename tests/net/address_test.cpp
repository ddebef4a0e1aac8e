/*
 * Checks how typed addresses are split into host and port, and how the recent-address list is
 * ordered and kept in the store. ParseAddress trims spaces and takes a port only from digits after
 * a colon, falling back to kReceivePort. Brackets are stripped from a host, and a bare host with
 * several colons stays whole. UpdateAddressHistory builds the list that ReadAddressHistory and
 * WriteAddressHistory move to and from the store.
 */
#include "net/address.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"

namespace vp::net {
namespace {

TEST(Address, HostAndPort) {
    struct Case {
        std::wstring_view text, host;
        uint16_t port;
    } cases[] = {
        {L"192.168.1.20:6000", L"192.168.1.20", 6000},
        {L"192.168.1.20", L"192.168.1.20", kReceivePort},
        {L"office-pc", L"office-pc", kReceivePort},
        {L"office-pc:abc", L"office-pc:abc", kReceivePort},  // letters are no port
        {L"office-pc:60a", L"office-pc:60a", kReceivePort},
        {L"  office-pc:1 ", L"office-pc", 1},
        {L"host:65535", L"host", 65535},
        {L"[::1]:6000", L"::1", 6000},
        {L"[::1]", L"::1", kReceivePort},
        {L"fe80::1", L"fe80::1", kReceivePort},
    };
    for (const Case& c : cases) {
        auto address = ParseAddress(c.text);
        // ASSERT ends the case at once, so address is never dereferenced when parsing failed.
        ASSERT_TRUE(address) << c.text.data();
        EXPECT_EQ(address->host, c.host) << c.text.data();
        EXPECT_EQ(address->port, c.port) << c.text.data();
    }
    // These are refused rather than given the default port: nothing to parse, no host, or a port
    // outside 1 to 65535. 000099999 is still 99999 despite its leading zeros.
    for (std::wstring_view bad :
         {L"", L"   ", L":6000", L"host:0", L"host:65536", L"host:000099999"}) {
        EXPECT_FALSE(ParseAddress(bad)) << bad.data();
    }
}

TEST(AddressHistory, NewestFirstAtMostFiveWithoutCaseDuplicates) {
    using List = std::vector<std::wstring>;
    EXPECT_EQ(UpdateAddressHistory({}, L"a"), List{L"a"});
    EXPECT_EQ(UpdateAddressHistory({L"a", L"b"}, L"a"), (List{L"a", L"b"}));
    // With room left, the new address is only put in front and nothing is dropped.
    EXPECT_EQ(UpdateAddressHistory({L"a", L"b", L"c"}, L"d"), (List{L"d", L"a", L"b", L"c"}));
    // A known address swaps places with the first entry; its spelling is the new one.
    EXPECT_EQ(UpdateAddressHistory({L"a", L"b", L"Host", L"d"}, L"hOST"),
              (List{L"hOST", L"b", L"a", L"d"}));
    // A sixth address pushes the oldest out.
    EXPECT_EQ(UpdateAddressHistory({L"1", L"2", L"3", L"4", L"5"}, L"6"),
              (List{L"6", L"1", L"2", L"3", L"4"}));
}

TEST(AddressHistory, StoredInFiveValuesWithEmptyOnesSkipped) {
    MemoryStore store;
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    // lIP1 and lIP3 have no value, so the read skips them and keeps the rest in order.
    store.Set(L"lIP", L"first");
    store.Set(L"lIP2", L"third");
    store.Set(L"lIP4", L"fifth");
    EXPECT_EQ(ReadAddressHistory(store), (std::vector<std::wstring>{L"first", L"third", L"fifth"}));

    // The first address goes under lIP with no number and the next under lIP1, as the reads below
    // show.
    WriteAddressHistory(store, {L"x", L"y"});
    EXPECT_EQ(store.Get(L"lIP"), L"x");
    EXPECT_EQ(store.Get(L"lIP1"), L"y");
    for (const wchar_t* name : {L"lIP2", L"lIP3", L"lIP4"}) {
        auto read = store.ReadValue(RegRoot::CurrentUser, kMainKey, name);
        EXPECT_FALSE(read.notFound)
            << name;  // written empty, as the other computer's reader expects
        EXPECT_EQ(read.value, L"") << name;
    }
}

}  // namespace
}  // namespace vp::net
