/*
 * Collects one connection's bytes in memory that is made on the first Room() for at most the limit
 * plus one byte. Room() hands out the next writable stretch, Commit() counts what was read into
 * it, and Take() moves the memory out and resets the counts.
 */
#include "net/message_buffer.h"

#include <algorithm>
#include <utility>

namespace vp::net {

std::span<char> MessageBuffer::Room(size_t chunk) {
    if (overLimit() || outOfMemory_) return {};
    // With limit 10, size 8 and chunk 4, wanted is 11, so the span is 3 bytes long.
    const uint64_t wanted = std::min<uint64_t>(size_ + chunk, limit_ + 1);
    if (!memory_) memory_ = makeMemory_(limit_ + 1);
    if (usable_ < wanted) {
        if (!memory_ || !memory_->Grow(static_cast<size_t>(wanted))) {
            outOfMemory_ = true;
            return {};
        }
        usable_ = wanted;
    }
    return {memory_->data() + size_, static_cast<size_t>(wanted - size_)};
}

bool MessageBuffer::Commit(size_t n) {
    size_ += std::min<uint64_t>(n, usable_ - size_);
    return !overLimit();
}

MessageBytes MessageBuffer::Take() {
    MessageBytes bytes(std::move(memory_), static_cast<size_t>(size_));
    size_ = usable_ = 0;
    return bytes;
}

}  // namespace vp::net
