// The bytes one connection has brought so far, bounded: a peer that never stops sending is cut
// off at the limit instead of filling the memory. The reader receives straight into Room(),
// so a large message is copied once.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vp::net {

class MessageBuffer {
  public:
    explicit MessageBuffer(uint64_t limit) : limit_(limit) {}

    // Space for the next read: up to `chunk` bytes, never more than one byte past the limit
    // (that byte shows the message is too long). Empty once the limit has been passed.
    std::span<char> Room(size_t chunk);
    // Counts n bytes of the last Room() as received. False once the message is over the limit.
    bool Commit(size_t n);

    uint64_t size() const { return size_; }
    bool overLimit() const { return size_ > limit_; }
    // The message so far; the buffer is empty afterwards.
    std::string Take();

  private:
    uint64_t limit_;
    uint64_t size_ = 0;
    std::string data_;  // size_ bytes of message, then room
};

}  // namespace vp::net
