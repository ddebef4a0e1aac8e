// The system services behind the calculation tools: digests through CNG (bcrypt), case
// mapping with the system's tables, the time zone's rules per year, and hashing a file in
// blocks.
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "tools/digest.h"
#include "tools/encodings.h"
#include "tools/unix_time.h"

namespace vp::win {

class CngDigestService : public tools::DigestService {
  public:
    std::unique_ptr<tools::Digest> Start(tools::DigestAlgorithm algorithm) const override;
};

class SystemCaseMapper : public tools::CaseMapper {
  public:
    std::wstring Upper(std::wstring_view text) const override;
    std::wstring Lower(std::wstring_view text) const override;
};

// The system's rules for the given year (GetTimeZoneInformationForYear), names cut at the
// first NUL.
tools::TimeZoneRule SystemZoneRule(int year);

// A file fed to the digest in blocks of 32768 bytes; nullopt when it cannot be read or the
// service fails. `cancel` stops it early (the window was closed).
std::optional<std::vector<uint8_t>> DigestOfFile(const tools::DigestService& service,
                                                 tools::DigestAlgorithm algorithm,
                                                 const std::wstring& path,
                                                 const std::atomic<bool>* cancel = nullptr);
std::optional<uint64_t> FileLength(const std::wstring& path);

// A path as the checksum box takes it: a name without a backslash is looked up in the
// Windows system folder. Empty when it names no file (or a folder).
std::wstring ResolveChecksumFile(const std::wstring& name);

}  // namespace vp::win
