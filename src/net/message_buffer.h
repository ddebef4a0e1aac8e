// The bytes one connection has brought so far, bounded: a peer that never stops sending is cut
// off at the limit instead of filling the memory. The reader receives straight into Room(),
// and Take() hands the filled memory on as it is: with memory that is set aside once for the
// whole limit, no byte of a message is ever copied.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "net/message_bytes.h"

namespace vp::net {

class MessageBuffer {
  public:
    explicit MessageBuffer(uint64_t limit, MessageMemoryFactory memory = MakeGrowingMemory)
        : limit_(limit), makeMemory_(std::move(memory)) {}

    // Space for the next read: up to `chunk` bytes, never more than one byte past the limit
    // (that byte shows the message is too long). Empty once the limit has been passed, or when
    // the memory could not grow (outOfMemory()).
    std::span<char> Room(size_t chunk);
    // Counts n bytes of the last Room() as received. False once the message is over the limit.
    bool Commit(size_t n);

    uint64_t size() const { return size_; }
    bool overLimit() const { return size_ > limit_; }
    bool outOfMemory() const { return outOfMemory_; }
    // The message so far; the buffer is empty afterwards.
    MessageBytes Take();

  private:
    uint64_t limit_;
    MessageMemoryFactory makeMemory_;
    std::unique_ptr<MessageMemory> memory_;
    uint64_t size_ = 0;
    uint64_t usable_ = 0;  // bytes the memory has made usable
    bool outOfMemory_ = false;
};

}  // namespace vp::net
