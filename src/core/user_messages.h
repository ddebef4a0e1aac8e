// How portable code shows a message to the user without knowing about windows. The program
// shows message boxes (platform/), tests record what would have been shown.
#pragma once

#include <string>
#include <vector>

namespace vp {

enum class MessageKind { Error, Warning, Info, Question };

class UserMessages {
  public:
    virtual ~UserMessages() = default;
    // A message with an OK button; returns when the user has seen it.
    virtual void Show(const std::wstring& text, const std::wstring& caption, MessageKind kind) = 0;
};

// Records messages instead of showing them.
class RecordingMessages : public UserMessages {
  public:
    struct Entry {
        std::wstring text, caption;
        MessageKind kind;
    };
    void Show(const std::wstring& text, const std::wstring& caption, MessageKind kind) override {
        shown.push_back({text, caption, kind});
    }
    std::vector<Entry> shown;
};

}  // namespace vp
