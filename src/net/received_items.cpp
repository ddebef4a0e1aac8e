#include "net/received_items.h"

#include <utility>

namespace vp::net {

uint64_t ReceivedItems::waitingBytes() const {
    return text_.size() + (file_ ? file_->fileBytes.size() : 0);
}

bool ReceivedItems::Add(ReceivedMessage message) {
    // A newer file takes the older one's place, so the older one's bytes do not count.
    const uint64_t staying =
        text_.size() + (file_ && !message.isFile ? file_->fileBytes.size() : 0);
    const uint64_t coming =
        message.isFile ? message.fileBytes.size() : message.text.size() + (hasText_ ? 2 : 0);
    if (coming > limit_ || staying > limit_ - coming) return false;
    fileLast_ = message.isFile;
    if (message.isFile) {
        file_ = std::move(message);
        return true;
    }
    if (hasText_) text_ += L"\r\n";
    text_ += message.text;
    hasText_ = true;
    return true;
}

std::wstring ReceivedItems::TakeText() {
    hasText_ = false;
    fileLast_ = file_.has_value();
    return std::exchange(text_, {});
}

std::optional<ReceivedMessage> ReceivedItems::TakeFile() {
    fileLast_ = false;
    return std::exchange(file_, std::nullopt);
}

}  // namespace vp::net
