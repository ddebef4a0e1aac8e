// The command box and the command line are set by other programs and by the shell: any text
// parses without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/command_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes a character, as the box holds UTF-16 text.
    std::wstring text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(wchar_t(data[i] | data[i + 1] << 8));
    (void)vp::ParseBoxCommand(text);
    (void)vp::SecondStartCommand(text);
    (void)vp::ParseOpenRequest(text);
    (void)vp::ParseStartCommandLine(text);
    (void)vp::StripSurroundingQuotes(text);
    // The same bytes as ANSI characters: the common case of the box.
    const std::wstring ansi(data, data + size);
    (void)vp::ParseBoxCommand(ansi);
    (void)vp::ParseStartCommandLine(ansi);
    return 0;
}
