// The settings file of an export package is read on another computer before anything there is
// changed: any bytes must be read without a crash, and what is read must be written and read
// back unchanged, so an import applies exactly what the file says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/reg_file.h"
#include "transfer/transfer_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    vp::RegParseError error;
    auto parsed = vp::ParseRegFile(input, &error);
    if (!parsed) return 0;
    const std::string written = vp::WriteRegFile(*parsed);
    const auto again = vp::ParseRegFile(written);
    if (!again || vp::WriteRegFile(*again) != written) __builtin_trap();

    (void)vp::FindKeyOutside(*parsed, vp::kRegFileRoot);
    vp::RegFile moved = *parsed;
    (void)vp::RewriteNotesFolder(moved, L"D:\\Notes");
    vp::KeepThisComputersValues(moved, &*parsed);
    (void)vp::WriteRegFile(moved);
    return 0;
}
