// The bytes of one received message in one block, filled straight from the socket and handed on
// as they are: nothing is copied between the socket and the saved file. A file message's head
// is skipped in place, not cut off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vp::net {

// Room for one message. Grow makes the first `bytes` usable and keeps what they hold; data()
// may move when it grows. The system's memory can set the whole limit aside once and make it
// usable piece by piece, so the bytes never move and each page is touched once.
class MessageMemory {
  public:
    virtual ~MessageMemory() = default;
    virtual char* data() = 0;
    // False when the memory cannot grow that far (the system refused).
    virtual bool Grow(size_t bytes) = 0;
};

// Makes the room for a message of at most maxBytes.
using MessageMemoryFactory = std::function<std::unique_ptr<MessageMemory>(uint64_t maxBytes)>;
// The portable room: a block that doubles as it fills.
std::unique_ptr<MessageMemory> MakeGrowingMemory(uint64_t maxBytes);

class MessageBytes {
  public:
    MessageBytes() = default;
    // Bytes at hand (tests, small messages).
    MessageBytes(std::string bytes);  // NOLINT: a message's bytes may be given as they are
    // The first `size` bytes of the memory.
    MessageBytes(std::unique_ptr<MessageMemory> memory, size_t size);

    std::string_view view() const {
        return memory_ ? std::string_view(memory_->data() + offset_, size_) : std::string_view();
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Skips the first n bytes without moving the others.
    void RemovePrefix(size_t n);

    friend bool operator==(const MessageBytes& bytes, std::string_view other) {
        return bytes.view() == other;
    }

  private:
    std::unique_ptr<MessageMemory> memory_;
    size_t offset_ = 0;
    size_t size_ = 0;
};

}  // namespace vp::net
