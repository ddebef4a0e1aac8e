// Files opened by Open, the command line, the command box or a drop hold any bytes: the text
// rules (UTF-16, line ends, non-text files) take them all without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/cp1252_codec.h"
#include "notes/note_files.h"

namespace {

class Answers : public vp::OpenQuestions {
  public:
    explicit Answers(bool yes) : yes_(yes) {}
    bool ConvertUnixLineEnds() override { return yes_; }
    bool ConvertMacLineEnds() override { return yes_; }
    void WarnNotText() override {}

  private:
    bool yes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vp::Cp1252Codec codec;
    for (bool yes : {true, false}) {
        Answers answers(yes);
        (void)vp::InterpretOpenedFile(bytes, codec, answers);
    }
    (void)vp::JoinDroppedLines(codec.Decode(bytes));
    return 0;
}
