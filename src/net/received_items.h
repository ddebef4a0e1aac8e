// What has been received and not yet inserted or saved (`txtEntf`). Texts wait joined by CR LF
// until the user inserts them; files wait in the order they came until the user saves each:
// a newer file never throws away an older one that was not saved. A text and a file can wait side
// by side: a text arriving after an unsaved file neither mixes into the file's bytes nor throws the
// file away. The last arrival decides what the insert button does; once that is done the other one
// is next.
//
// What waits is bounded as one message is: a peer sending one large text after another must
// not pile them up until the memory runs out. A message that would take the waiting total past
// the limit is refused as a message past the limit would be.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>

#include "net/net_message.h"

namespace vp::net {

class ReceivedItems {
  public:
    // False, and nothing changes, when what waits would then pass the limit.
    bool Add(ReceivedMessage message);
    void SetLimit(uint64_t limitBytes) { limit_ = limitBytes; }
    // What waits, counted as the wire carried it: a text's characters (at least one byte each
    // in any code page), a file's bytes.
    uint64_t waitingBytes() const;

    bool empty() const { return !hasText_ && files_.empty(); }
    // True when the insert button saves a file, false when it inserts text.
    bool fileNext() const { return !files_.empty() && (fileLast_ || !hasText_); }

    // The waiting text, which is then forgotten.
    std::wstring TakeText();
    const std::wstring& text() const { return text_; }
    // The oldest waiting file, which is then forgotten.
    std::optional<ReceivedMessage> TakeFile();
    const ReceivedMessage* file() const { return files_.empty() ? nullptr : &files_.front(); }

  private:
    std::wstring text_;
    bool hasText_ = false;
    std::deque<ReceivedMessage> files_;
    bool fileLast_ = false;
    uint64_t limit_ = std::numeric_limits<uint64_t>::max();
};

}  // namespace vp::net
