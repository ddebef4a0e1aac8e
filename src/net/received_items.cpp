#include "net/received_items.h"

#include <utility>

namespace vp::net {

void ReceivedItems::Add(ReceivedMessage message) {
    fileLast_ = message.isFile;
    if (message.isFile) {
        file_ = std::move(message);
        return;
    }
    if (hasText_) text_ += L"\r\n";
    text_ += message.text;
    hasText_ = true;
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
