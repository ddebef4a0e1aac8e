/*
 * Wraps Windows system services for the calculation tools: CNG hashing behind tools::Digest,
 * linguistic case mapping, the time zone rule of a given year, and file helpers.
 * CngDigestService::Start opens a CngDigest, which holds a provider and a hash handle; Add may be
 * called any number of times before one Finish. DigestOfFile drives that sequence over a file, one
 * 32768-byte block at a time, and can be cancelled between blocks.
 */
#include "platform/tool_services.h"

#include <bcrypt.h>

#include "platform/handles.h"

namespace vp::win {

namespace {

// Maps the tool's algorithm to a CNG algorithm name; a value outside the switch gives nullptr.
const wchar_t* AlgorithmId(tools::DigestAlgorithm algorithm) {
    switch (algorithm) {
        case tools::DigestAlgorithm::kMd2:
            return BCRYPT_MD2_ALGORITHM;
        case tools::DigestAlgorithm::kMd4:
            return BCRYPT_MD4_ALGORITHM;
        case tools::DigestAlgorithm::kMd5:
            return BCRYPT_MD5_ALGORITHM;
        case tools::DigestAlgorithm::kSha1:
            return BCRYPT_SHA1_ALGORITHM;
        case tools::DigestAlgorithm::kSha256:
            return BCRYPT_SHA256_ALGORITHM;
    }
    return nullptr;
}

class CngDigest : public tools::Digest {
  public:
    // The hash is destroyed before the provider that made it.
    ~CngDigest() override {
        if (hash_) BCryptDestroyHash(hash_);
        if (provider_) BCryptCloseAlgorithmProvider(provider_, 0);
    }
    // Opens the provider, reads the digest length into size_ for Finish, and creates a hash whose
    // object CNG allocates itself (null buffer, size 0).
    bool Open(const wchar_t* algorithm) {
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&provider_, algorithm, nullptr, 0)))
            return false;
        DWORD length = 0, written = 0;
        if (!BCRYPT_SUCCESS(BCryptGetProperty(provider_, BCRYPT_HASH_LENGTH,
                                              reinterpret_cast<PUCHAR>(&length), sizeof length,
                                              &written, 0)))
            return false;
        size_ = length;
        return BCRYPT_SUCCESS(BCryptCreateHash(provider_, &hash_, nullptr, 0, nullptr, 0, 0));
    }
    bool Add(std::string_view bytes) override {
        while (!bytes.empty()) {
            // BCryptHashData takes a ULONG length, so a larger view is fed in pieces of 2^30
            // bytes: 3 GiB takes three calls.
            ULONG piece = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<ULONG>(bytes.size());
            auto data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
            if (!BCRYPT_SUCCESS(BCryptHashData(hash_, data, piece, 0))) return false;
            bytes.remove_prefix(piece);
        }
        return true;
    }
    std::optional<std::vector<uint8_t>> Finish() override {
        // The result has the provider's digest length: 32 bytes for SHA-256, 16 for MD5.
        std::vector<uint8_t> value(size_);
        if (!BCRYPT_SUCCESS(BCryptFinishHash(hash_, value.data(), size_, 0))) return std::nullopt;
        return value;
    }

  private:
    BCRYPT_ALG_HANDLE provider_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
    ULONG size_ = 0;
};

// Measures first with a null buffer, then maps into a string of that size, since the result may
// differ in length from the input.
std::wstring Mapped(std::wstring_view text, DWORD flags) {
    // An empty view returns at once, without calling the system.
    if (text.empty()) return {};
    int length = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, text.data(),
                               static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr, 0);
    // When the system cannot measure, the text comes back unmapped.
    if (length <= 0) return std::wstring(text);
    std::wstring result(static_cast<size_t>(length), L'\0');
    LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, text.data(), static_cast<int>(text.size()),
                  result.data(), length, nullptr, nullptr, 0);
    return result;
}

// Copies a SYSTEMTIME transition field by field; wDay goes to both week and day, so the reader
// picks the meaning by whether year is 0.
tools::ZoneTransition Transition(const SYSTEMTIME& time) {
    tools::ZoneTransition change;
    change.year = time.wYear;
    change.month = time.wMonth;
    change.dayOfWeek = time.wDayOfWeek;
    change.week = time.wDay;  // the week in the day-in-month form
    change.day = time.wDay;
    change.hour = time.wHour;
    change.minute = time.wMinute;
    change.second = time.wSecond;
    change.milliseconds = time.wMilliseconds;
    return change;
}

// Stops at the first NUL or at capacity, whichever comes first, so a name that fills its array
// without a terminator is still read within bounds.
std::wstring Name(const WCHAR* name, size_t capacity) {
    size_t length = 0;
    while (length < capacity && name[length]) ++length;
    return std::wstring(name, length);
}

}  // namespace

std::unique_ptr<tools::Digest> CngDigestService::Start(tools::DigestAlgorithm algorithm) const {
    auto digest = std::make_unique<CngDigest>();
    if (!digest->Open(AlgorithmId(algorithm))) return nullptr;
    return digest;
}

std::wstring SystemCaseMapper::Upper(std::wstring_view text) const {
    return Mapped(text, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING);
}

std::wstring SystemCaseMapper::Lower(std::wstring_view text) const {
    return Mapped(text, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING);
}

tools::TimeZoneRule SystemZoneRule(int year) {
    TIME_ZONE_INFORMATION info{};
    DYNAMIC_TIME_ZONE_INFORMATION dynamic{};
    // The year's rules come from the dynamic zone; if either call fails, GetTimeZoneInformation
    // gives the current rules instead, and only when that fails too is a default rule returned.
    bool got = GetDynamicTimeZoneInformation(&dynamic) != TIME_ZONE_ID_INVALID &&
               GetTimeZoneInformationForYear(static_cast<USHORT>(year), &dynamic, &info);
    if (!got && GetTimeZoneInformation(&info) == TIME_ZONE_ID_INVALID) return {};
    tools::TimeZoneRule rule;
    rule.bias = info.Bias;
    rule.standardBias = info.StandardBias;
    rule.daylightBias = info.DaylightBias;
    rule.standardDate = Transition(info.StandardDate);
    rule.daylightDate = Transition(info.DaylightDate);
    rule.standardName = Name(info.StandardName, std::size(info.StandardName));
    rule.daylightName = Name(info.DaylightName, std::size(info.DaylightName));
    return rule;
}

std::optional<std::vector<uint8_t>> DigestOfFile(const tools::DigestService& service,
                                                 tools::DigestAlgorithm algorithm,
                                                 const std::wstring& path,
                                                 const std::atomic<bool>* cancel) {
    // Write sharing lets a file that another program still has open for writing be hashed.
    UniqueKernelHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return std::nullopt;
    auto digest = service.Start(algorithm);
    if (!digest) return std::nullopt;
    std::vector<char> block(32768);
    for (;;) {
        // Cancellation is checked before each block, so it takes effect within one block's read.
        if (cancel && cancel->load()) return std::nullopt;
        DWORD read = 0;
        if (!ReadFile(file.get(), block.data(), static_cast<DWORD>(block.size()), &read, nullptr))
            return std::nullopt;
        // Zero bytes read means the end of the file.
        if (read == 0) break;
        if (!digest->Add(std::string_view(block.data(), read))) return std::nullopt;
    }
    return digest->Finish();
}

std::optional<uint64_t> FileLength(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // The two 32-bit halves combine: high 1, low 16 give 4294967312.
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring ResolveChecksumFile(const std::wstring& name) {
    std::wstring path = name;
    // Only a backslash counts as a folder separator; a name with a slash is used as it stands.
    if (!path.empty() && path.find(L'\\') == std::wstring::npos) {
        wchar_t system[MAX_PATH] = {};
        UINT length = GetSystemDirectoryW(system, MAX_PATH);
        // GetSystemDirectoryW returns the needed size when the buffer is too small, so only 0 <
        // length < MAX_PATH is used; otherwise the bare name stays and is resolved against the
        // current folder.
        if (length > 0 && length < MAX_PATH) path = std::wstring(system, length) + L"\\" + name;
    }
    DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return path;
}

}  // namespace vp::win
