/*
 * Keeps waiting texts grouped by sender and waiting files in a queue; textBytes_ counts the texts,
 * so waitingBytes() only adds the file sizes to it. Add() checks the limit before it changes
 * anything. fileLast_ records the kind added last and is set again when texts are forgotten or a
 * file is taken.
 */
#include "net/received_items.h"

#include <algorithm>
#include <utility>

namespace vp::net {

namespace {

constexpr std::wstring_view kLineBreak = L"\r\n";

}  // namespace

uint64_t ReceivedItems::waitingBytes() const {
    uint64_t bytes = textBytes_;
    for (const ReceivedMessage& file : files_) bytes += file.fileBytes.size();
    return bytes;
}

bool ReceivedItems::Add(ReceivedMessage message, const std::wstring& sender) {
    const uint64_t waiting = waitingBytes();
    // A line break for every text after the first, whoever sent it, as the texts were counted
    // when they all waited joined.
    const uint64_t coming =
        message.isFile ? message.fileBytes.size() : message.text.size() + (texts_.empty() ? 0 : 2);
    // Written as a subtraction so the sum cannot overflow: with limit 100, waiting 90 and coming
    // 20 the message is refused, since 90 > 80.
    if (coming > limit_ || waiting > limit_ - coming) return false;
    fileLast_ = message.isFile;
    if (message.isFile) {
        files_.push_back(std::move(message));
        return true;
    }
    textBytes_ += coming;
    // Senders are matched exactly; an empty sender forms a group of its own.
    auto known = std::find_if(texts_.begin(), texts_.end(),
                              [&](const SenderTexts& texts) { return texts.sender == sender; });
    if (known == texts_.end()) {
        texts_.push_back({sender, std::move(message.text)});
    } else {
        known->text += kLineBreak;
        known->text += message.text;
    }
    return true;
}

std::wstring ReceivedItems::TextToInsert(const SenderLine& senderLine) const {
    // One sender alone gets no heading line.
    if (texts_.size() == 1) return texts_.front().text;
    std::wstring joined;
    for (const SenderTexts& texts : texts_) {
        // Two CR LFs separate the blocks, leaving a blank line between them.
        if (&texts != &texts_.front()) joined.append(kLineBreak).append(kLineBreak);
        joined.append(senderLine(texts.sender)).append(kLineBreak).append(texts.text);
    }
    return joined;
}

void ReceivedItems::ForgetTexts() {
    texts_.clear();
    textBytes_ = 0;
    fileLast_ = !files_.empty();
}

std::optional<ReceivedMessage> ReceivedItems::TakeFile() {
    if (files_.empty()) return std::nullopt;
    fileLast_ = false;
    ReceivedMessage file = std::move(files_.front());
    files_.pop_front();
    return file;
}

}  // namespace vp::net
