#include "net/received_items.h"

#include <utility>

namespace vp::net {

uint64_t ReceivedItems::waitingBytes() const {
    uint64_t bytes = text_.size();
    for (const ReceivedMessage& file : files_) bytes += file.fileBytes.size();
    return bytes;
}

bool ReceivedItems::Add(ReceivedMessage message) {
    const uint64_t waiting = waitingBytes();
    const uint64_t coming =
        message.isFile ? message.fileBytes.size() : message.text.size() + (hasText_ ? 2 : 0);
    if (coming > limit_ || waiting > limit_ - coming) return false;
    fileLast_ = message.isFile;
    if (message.isFile) {
        files_.push_back(std::move(message));
        return true;
    }
    if (hasText_) text_ += L"\r\n";
    text_ += message.text;
    hasText_ = true;
    return true;
}

std::wstring ReceivedItems::TakeText() {
    hasText_ = false;
    fileLast_ = !files_.empty();
    return std::exchange(text_, {});
}

std::optional<ReceivedMessage> ReceivedItems::TakeFile() {
    if (files_.empty()) return std::nullopt;
    fileLast_ = false;
    ReceivedMessage file = std::move(files_.front());
    files_.pop_front();
    return file;
}

}  // namespace vp::net
