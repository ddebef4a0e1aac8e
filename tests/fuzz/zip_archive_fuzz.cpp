// An export package's archive comes from another computer, or from anyone who hands the user a
// file: the reader must take any bytes without a crash and without setting aside what a header
// merely claims, and whatever it hands out must be exactly what the headers promise.
#include <cstddef>
#include <cstdint>
#include <string>

#include "transfer/import_package.h"
#include "transfer/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Limits small enough that a claimed size beyond them is refused in the directory, and
    // the default ones, under which extraction itself must stay bounded.
    const vp::ZipReader::Limits small{
        .maxEntrySize = 1 << 20, .maxTotalSize = 4 << 20, .maxEntries = 64};
    for (const vp::ZipReader& reader : {vp::ZipReader(input, small), vp::ZipReader(input)}) {
        if (reader.error() != vp::ZipError::None && !reader.entries().empty()) __builtin_trap();
        vp::ZipWriter again;
        for (const vp::ZipEntryInfo& entry : reader.entries()) {
            vp::ZipError error;
            const auto bytes = reader.Extract(entry, &error);
            if (!bytes) {
                if (error == vp::ZipError::None) __builtin_trap();
                continue;
            }
            if (bytes->size() != entry.size || vp::ZipCrc32(*bytes) != entry.crc) __builtin_trap();
            if (!again.Add(entry.name, *bytes)) __builtin_trap();
        }
        // What was read whole is written and read back the same.
        const std::string rewritten = again.Finish();
        const vp::ZipReader back(rewritten);
        if (back.error() != vp::ZipError::None) __builtin_trap();
        if (back.entries().size() != again.entryCount()) __builtin_trap();
    }
    // The importer's whole reading of a package holding these bytes as its archive.
    (void)vp::LoadImportPackage(std::string("MZ\0Vpc01.01.2024 10:00|PC|", 27) +
                                std::string(input));
    return 0;
}
