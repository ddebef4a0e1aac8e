// What has been received and not yet inserted or saved (`txtEntf`). Texts wait until the user
// inserts them; files wait in the order they came until the user saves each: a newer file never
// throws away an older one that was not saved. A text and a file can wait side by side: a text
// arriving after an unsaved file neither mixes into the file's bytes nor throws the file away.
// The last arrival decides what the insert button does; once that is done the other one is next.
//
// Texts from one sender are inserted joined by CR LF, as they came. Texts from several senders
// are inserted as one block for each sender, in the order the senders were first heard from,
// each under a line naming the sender: the user must see which computer said what, and a peer
// must not be able to slip its words into another's text.
//
// What waits is bounded as one message is: a peer sending one large text after another must
// not pile them up until the memory runs out. A message that would take the waiting total past
// the limit is refused as a message past the limit would be.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "net/net_message.h"

namespace vp::net {

// The line above a sender's block, for the sender's address ("192.168.1.5"; empty when unknown).
using SenderLine = std::function<std::wstring(const std::wstring& sender)>;

class ReceivedItems {
  public:
    // False, and nothing changes, when what waits would then pass the limit.
    bool Add(ReceivedMessage message, const std::wstring& sender = {});
    void SetLimit(uint64_t limitBytes) { limit_ = limitBytes; }
    // What waits, counted as the wire carried it: a text's characters (at least one byte each
    // in any code page) and the line breaks between texts, a file's bytes.
    uint64_t waitingBytes() const;

    bool empty() const { return texts_.empty() && files_.empty(); }
    // True when the insert button saves a file, false when it inserts text.
    bool fileNext() const { return !files_.empty() && (fileLast_ || texts_.empty()); }

    // The waiting texts as the note gets them: one sender's texts joined by CR LF; several
    // senders' blocks each under `senderLine`, a blank line between the blocks.
    std::wstring TextToInsert(const SenderLine& senderLine) const;
    // The waiting texts are forgotten (once inserted).
    void ForgetTexts();
    // The oldest waiting file, which is then forgotten.
    std::optional<ReceivedMessage> TakeFile();
    const ReceivedMessage* file() const { return files_.empty() ? nullptr : &files_.front(); }

  private:
    struct SenderTexts {
        std::wstring sender;
        std::wstring text;  // the sender's texts joined by CR LF
    };
    std::vector<SenderTexts> texts_;  // in the order the senders were first heard from
    uint64_t textBytes_ = 0;
    std::deque<ReceivedMessage> files_;
    bool fileLast_ = false;
    uint64_t limit_ = std::numeric_limits<uint64_t>::max();
};

}  // namespace vp::net
