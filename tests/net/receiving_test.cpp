#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "net/message_buffer.h"
#include "net/net_settings.h"
#include "net/received_items.h"
#include "support/cp1252_test_codec.h"

namespace vp::net {
namespace {

// Feeds `bytes` in pieces of the given sizes, as recv would hand them over.
bool Feed(MessageBuffer& buffer, std::string_view bytes, size_t piece) {
    while (!bytes.empty()) {
        auto room = buffer.Room(piece);
        if (room.empty()) return false;
        size_t n = std::min(room.size(), bytes.size());
        std::copy_n(bytes.data(), n, room.data());
        bytes.remove_prefix(n);
        if (!buffer.Commit(n)) return false;
    }
    return true;
}

TEST(MessageBuffer, AssemblesPiecesInOrderWhateverTheirSize) {
    std::string bytes(300000, '\0');
    std::mt19937 random(7);
    for (char& byte : bytes) byte = static_cast<char>(random());
    for (size_t piece : {1u, 3u, 4096u, 65536u, 1u << 20}) {
        MessageBuffer buffer(1 << 20);
        ASSERT_TRUE(Feed(buffer, bytes, piece));
        EXPECT_EQ(buffer.Take(), bytes) << piece;
        EXPECT_EQ(buffer.size(), 0u);
    }
}

TEST(MessageBuffer, StopsOneBytePastTheLimit) {
    MessageBuffer exact(100);
    EXPECT_TRUE(Feed(exact, std::string(100, 'a'), 7));
    EXPECT_FALSE(exact.overLimit());
    EXPECT_EQ(exact.Take().size(), 100u);

    MessageBuffer endless(100);
    EXPECT_FALSE(Feed(endless, std::string(10000, 'a'), 64));
    EXPECT_TRUE(endless.overLimit());
    EXPECT_EQ(endless.size(), 101u);
    EXPECT_TRUE(endless.Room(64).empty());  // nothing more is taken in
}

// Room set aside once, as the system's memory does: it never moves, and it can refuse to grow.
class FixedMemory : public MessageMemory {
  public:
    FixedMemory(char* block, size_t capacity) : block_(block), capacity_(capacity) {}
    char* data() override { return block_; }
    bool Grow(size_t bytes) override { return bytes <= capacity_; }

  private:
    char* block_;
    size_t capacity_;
};

TEST(MessageBuffer, AFileMessageIsHandedOnWhereItWasReceived) {
    static char block[4096];
    MessageBuffer buffer(
        sizeof block, [](uint64_t) { return std::make_unique<FixedMemory>(block, sizeof block); });
    const std::string message = "#VF C:\\data.bin|" + std::string(3000, '\x7F');
    ASSERT_TRUE(Feed(buffer, message, 1000));
    test::Cp1252TestCodec codec;
    auto file = ParseMessage(codec, buffer.Take());
    ASSERT_TRUE(file && file->isFile);
    EXPECT_EQ(file->fileBytes, std::string(3000, '\x7F'));
    // Not a byte was copied: the data is where the socket put it, behind the head.
    EXPECT_EQ(file->fileBytes.view().data(), block + message.size() - 3000);
}

TEST(MessageBuffer, MemoryThatCannotGrowEndsTheMessage) {
    static char block[100];
    MessageBuffer buffer(
        1000, [](uint64_t) { return std::make_unique<FixedMemory>(block, sizeof block); });
    EXPECT_FALSE(Feed(buffer, std::string(500, 'a'), 64));
    EXPECT_TRUE(buffer.outOfMemory());
    EXPECT_FALSE(buffer.overLimit());
    EXPECT_LE(buffer.size(), 100u);
}

TEST(MessageBuffer, LimitSettingFallsBackToTheDefault) {
    constexpr uint64_t kMb = 1024 * 1024;
    EXPECT_EQ(MaxMessageBytes(L""), 256 * kMb);
    EXPECT_EQ(MaxMessageBytes(L"8"), 8 * kMb);
    EXPECT_EQ(MaxMessageBytes(L"1024"), 1024 * kMb);
    for (std::wstring_view bad : {L"0", L"-5", L"12x", L"1025", L"99999999999999999999999"}) {
        EXPECT_EQ(MaxMessageBytes(bad), 256 * kMb) << bad.data();
    }
}

ReceivedMessage Text(std::wstring text) {
    ReceivedMessage message;
    message.text = std::move(text);
    return message;
}
ReceivedMessage File(std::string bytes, std::wstring path = L"C:\\a.bin") {
    ReceivedMessage message;
    message.isFile = true;
    message.fileBytes = std::move(bytes);
    message.senderPath = std::move(path);
    return message;
}

std::wstring SenderLine(const std::wstring& sender) { return L"From " + sender + L":"; }

// What "Insert text" puts into the note: one sender's texts as they came, joined; texts from
// several senders in a block for each, under its sender's line.
TEST(ReceivedItems, TextsAreInsertedInABlockForEachSender) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, std::wstring>> arrivals;  // sender, text
        std::wstring inserted;
    };
    const Case cases[] = {
        {"one text", {{L"10.0.0.1", L"one"}}, L"one"},
        {"one sender", {{L"10.0.0.1", L"one"}, {L"10.0.0.1", L"two"}}, L"one\r\ntwo"},
        {"two senders",
         {{L"10.0.0.1", L"one"}, {L"10.0.0.2", L"two"}},
         L"From 10.0.0.1:\r\none\r\n\r\nFrom 10.0.0.2:\r\ntwo"},
        // A sender's later text joins its own block, never the block of whoever came between.
        {"interleaved",
         {{L"10.0.0.2", L"a1"}, {L"10.0.0.1", L"b1"}, {L"10.0.0.2", L"a2\r\nmore"}},
         L"From 10.0.0.2:\r\na1\r\na2\r\nmore\r\n\r\nFrom 10.0.0.1:\r\nb1"},
        // An address that could not be read is a sender of its own, not anyone else's.
        {"unknown sender",
         {{L"", L"who"}, {L"::1", L"me"}},
         L"From :\r\nwho\r\n\r\nFrom ::1:\r\nme"},
        {"empty texts",
         {{L"10.0.0.1", L""}, {L"10.0.0.2", L"x"}},
         L"From 10.0.0.1:\r\n\r\n\r\nFrom 10.0.0.2:\r\nx"},
    };
    for (const Case& c : cases) {
        ReceivedItems items;
        for (const auto& [sender, text] : c.arrivals) ASSERT_TRUE(items.Add(Text(text), sender));
        EXPECT_FALSE(items.fileNext()) << c.name;
        EXPECT_EQ(items.TextToInsert(&SenderLine), c.inserted) << c.name;
        items.ForgetTexts();
        EXPECT_TRUE(items.empty()) << c.name;
        EXPECT_EQ(items.waitingBytes(), 0u) << c.name;
        // The next batch starts afresh: no line break before its first text, no stale block.
        items.Add(Text(L"next"), L"10.0.0.9");
        EXPECT_EQ(items.TextToInsert(&SenderLine), L"next") << c.name;
    }
}

TEST(ReceivedItems, TextAndFileNeverMix) {
    ReceivedItems items;
    items.Add(File("old"));
    items.Add(File("\x01\x02", L"C:\\new.bin"));  // a newer file waits behind the older one
    items.Add(Text(L"hello"));
    EXPECT_FALSE(items.fileNext());  // the last arrival is inserted first
    EXPECT_EQ(items.TextToInsert(&SenderLine), L"hello");
    items.ForgetTexts();
    ASSERT_TRUE(items.fileNext());  // and the files are still there, unchanged, oldest first
    EXPECT_EQ(items.TakeFile()->fileBytes, "old");
    ASSERT_TRUE(items.fileNext());
    EXPECT_EQ(items.file()->fileBytes, "\x01\x02");
    auto file = items.TakeFile();
    EXPECT_EQ(file->senderPath, L"C:\\new.bin");
    EXPECT_TRUE(items.empty());

    items.Add(Text(L"first"));
    items.Add(File("data"));
    EXPECT_TRUE(items.fileNext());
    items.TakeFile();
    EXPECT_FALSE(items.fileNext());
    EXPECT_EQ(items.TextToInsert(&SenderLine), L"first");
}

// A peer sending one large text after another: what waits stays within one message's limit,
// and a refused message leaves what waits as it was.
TEST(ReceivedItems, WhatWaitsStaysWithinTheLimit) {
    ReceivedItems items;
    items.SetLimit(10);
    EXPECT_TRUE(items.Add(Text(L"12345")));
    EXPECT_FALSE(items.Add(Text(L"1234"), L"10.0.0.2"));  // 5 + CR LF + 4, whoever sends it
    EXPECT_EQ(items.TextToInsert(&SenderLine), L"12345");
    EXPECT_TRUE(items.Add(Text(L"12")));
    EXPECT_EQ(items.waitingBytes(), 9u);
    EXPECT_FALSE(items.Add(File("ab")));
    EXPECT_FALSE(items.fileNext());
    EXPECT_FALSE(items.Add(Text(std::wstring(11, L'x'))));

    EXPECT_EQ(items.TextToInsert(&SenderLine), L"12345\r\n12");
    items.ForgetTexts();
    EXPECT_TRUE(items.Add(File(std::string(6, 'a'))));
    EXPECT_FALSE(items.Add(File(std::string(5, 'b'))));  // both files would not fit
    EXPECT_TRUE(items.Add(File(std::string(4, 'c'))));
    EXPECT_EQ(items.waitingBytes(), 10u);
    EXPECT_FALSE(items.Add(Text(L"1")));
    EXPECT_EQ(items.file()->fileBytes, std::string(6, 'a'));
}

}  // namespace
}  // namespace vp::net
