/*
 * Holds a received message in a MessageMemory and views it through an offset and a size, so
 * skipping a head moves no bytes. GrowingMemory is the default memory a MessageBuffer fills;
 * StringMemory wraps bytes that are already in a string.
 */
#include "net/message_bytes.h"

#include <algorithm>
#include <cstring>

namespace vp::net {

namespace {

class GrowingMemory : public MessageMemory {
  public:
    explicit GrowingMemory(uint64_t maxBytes) : max_(maxBytes) {}
    char* data() override { return block_.get(); }
    bool Grow(size_t bytes) override {
        if (bytes <= capacity_) return true;
        if (bytes > max_) return false;
        // Doubling keeps the copies of a growing message linear in its size.
        const size_t grown =
            static_cast<size_t>(std::max<uint64_t>(bytes, std::min<uint64_t>(capacity_ * 2, max_)));
        // The nothrow new yields null on failure; that is reported as false, and the old block is
        // kept.
        std::unique_ptr<char[]> block(new (std::nothrow) char[grown]);
        if (!block) return false;
        if (capacity_) std::memcpy(block.get(), block_.get(), capacity_);
        block_ = std::move(block);
        capacity_ = grown;
        return true;
    }

  private:
    uint64_t max_;
    std::unique_ptr<char[]> block_;
    size_t capacity_ = 0;
};

// Bytes that are already at hand.
class StringMemory : public MessageMemory {
  public:
    explicit StringMemory(std::string bytes) : bytes_(std::move(bytes)) {}
    char* data() override { return bytes_.data(); }
    bool Grow(size_t bytes) override { return bytes <= bytes_.size(); }

  private:
    std::string bytes_;
};

}  // namespace

std::unique_ptr<MessageMemory> MakeGrowingMemory(uint64_t maxBytes) {
    return std::make_unique<GrowingMemory>(maxBytes);
}

MessageBytes::MessageBytes(std::string bytes) : size_(bytes.size()) {
    memory_ = std::make_unique<StringMemory>(std::move(bytes));
}

MessageBytes::MessageBytes(std::unique_ptr<MessageMemory> memory, size_t size)
    : memory_(std::move(memory)), size_(memory_ ? size : 0) {}

void MessageBytes::RemovePrefix(size_t n) {
    // Clamped, so skipping more than remains leaves an empty view instead of running past the end.
    n = std::min(n, size_);
    offset_ += n;
    size_ -= n;
}

}  // namespace vp::net
