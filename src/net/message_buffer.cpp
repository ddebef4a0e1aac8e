#include "net/message_buffer.h"

#include <algorithm>
#include <utility>

namespace vp::net {

std::span<char> MessageBuffer::Room(size_t chunk) {
    if (overLimit()) return {};
    uint64_t wanted = std::min<uint64_t>(size_ + chunk, limit_ + 1);
    if (data_.size() < wanted) {
        // Doubling keeps the copies of a growing message linear in its size.
        uint64_t grown =
            std::max<uint64_t>(wanted, std::min<uint64_t>(data_.size() * 2, limit_ + 1));
        data_.resize(static_cast<size_t>(grown));
    }
    return {data_.data() + size_, static_cast<size_t>(wanted - size_)};
}

bool MessageBuffer::Commit(size_t n) {
    size_ += std::min<uint64_t>(n, data_.size() - size_);
    return !overLimit();
}

std::string MessageBuffer::Take() {
    data_.resize(static_cast<size_t>(size_));
    size_ = 0;
    return std::exchange(data_, {});
}

}  // namespace vp::net
