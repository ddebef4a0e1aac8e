#include "notes/note_cipher.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "base/fresh_pages.h"
#include "core/settings_store.h"

namespace vp {

void SecureZero(void* data, std::size_t size) noexcept {
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int64_t kMaxCheckOffset = 99'999'999;
constexpr int64_t kMaxCheckValue = 999'999'999;  // E must fit in one digit D

bool IsUsableSuffix(std::wstring_view value) {
    if (value.size() != 6) return false;
    for (wchar_t ch : value)
        if (ch < 0x21 || ch > 0x7E) return false;
    return true;
}

std::optional<int64_t> ParseDigits(std::string_view digits, int64_t max) {
    if (digits.empty()) return std::nullopt;
    int64_t value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
        if (value > max) return std::nullopt;
    }
    return value;
}

// The second key of format 3.
SecureBytes SecondKey(std::span<const uint8_t> key, std::string_view keySuffix) {
    SecureBytes second;
    second.reserve(key.size() + keySuffix.size());
    if (key.size() > 4) second.assign(key.rbegin(), key.rend());
    second.insert(second.end(), keySuffix.begin(), keySuffix.end());
    return second;
}

int64_t KeyCodeSum(std::span<const uint8_t> key) {
    int64_t sum = 0;
    for (uint8_t code : key) sum += code;
    return sum;
}

}  // namespace

CipherSettings CipherSettings::Load(SettingsStore& store) {
    CipherSettings settings;
    std::wstring suffix = store.Get(kKeySuffixValue);
    if (IsUsableSuffix(suffix)) settings.keySuffix.assign(suffix.begin(), suffix.end());
    std::wstring offset = store.Get(kCheckOffsetValue);
    std::string narrow;
    for (wchar_t ch : offset) narrow.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    if (auto value = ParseDigits(narrow, kMaxCheckOffset)) settings.checkOffset = *value;
    return settings;
}

namespace {

// The RC4 key stream, applied in pieces so that format 3 can write straight into the buffer it
// returns: a 10 MB note then costs one allocation instead of four copies.
class Rc4Stream {
  public:
    explicit Rc4Stream(std::span<const uint8_t> key) {
        for (int i = 0; i < 256; ++i) state_[i] = static_cast<uint8_t>(i);
        uint8_t j = 0;
        for (std::size_t i = 0; i < 256; ++i) {
            j = static_cast<uint8_t>(j + state_[i] + key[i % key.size()]);
            std::swap(state_[i], state_[j]);
        }
    }
    ~Rc4Stream() { SecureZero(state_.data(), state_.size()); }
    Rc4Stream(const Rc4Stream&) = delete;
    Rc4Stream& operator=(const Rc4Stream&) = delete;

    // out[k] = in[k] XOR the next key byte; in and out may be the same bytes.
    void Apply(const char* in, char* out, std::size_t count) {
        uint8_t a = a_, b = b_;
        for (std::size_t k = 0; k < count; ++k) {
            a = static_cast<uint8_t>(a + 1);
            b = static_cast<uint8_t>(b + state_[a]);
            std::swap(state_[a], state_[b]);
            out[k] = static_cast<char>(static_cast<uint8_t>(in[k]) ^
                                       state_[static_cast<uint8_t>(state_[a] + state_[b])]);
        }
        a_ = a;
        b_ = b;
    }

    // out[k] = in[k] XOR the next key byte of both streams: the same bytes as one stream's
    // Apply followed by the other's. Each stream's next byte waits on its own previous swap, so
    // one stream alone leaves the processor idle most of the time; two independent streams in
    // one loop overlap and take little longer than one.
    static void ApplyBoth(Rc4Stream& x, Rc4Stream& y, const char* in, char* out,
                          std::size_t count) {
        uint8_t xa = x.a_, xb = x.b_, ya = y.a_, yb = y.b_;
        uint8_t* xs = x.state_.data();
        uint8_t* ys = y.state_.data();
        for (std::size_t k = 0; k < count; ++k) {
            xa = static_cast<uint8_t>(xa + 1);
            ya = static_cast<uint8_t>(ya + 1);
            const uint8_t xp = xs[xa];
            const uint8_t yp = ys[ya];
            xb = static_cast<uint8_t>(xb + xp);
            yb = static_cast<uint8_t>(yb + yp);
            const uint8_t xq = xs[xb];
            const uint8_t yq = ys[yb];
            xs[xa] = xq;
            xs[xb] = xp;
            ys[ya] = yq;
            ys[yb] = yp;
            out[k] =
                static_cast<char>(static_cast<uint8_t>(in[k]) ^ xs[static_cast<uint8_t>(xp + xq)] ^
                                  ys[static_cast<uint8_t>(yp + yq)]);
        }
        x.a_ = xa;
        x.b_ = xb;
        y.a_ = ya;
        y.b_ = yb;
    }

  private:
    std::array<uint8_t, 256> state_;
    uint8_t a_ = 0, b_ = 0;
};

// Format 3 of text appended to out. False (out unchanged) when the random source fails.
bool AppendFormat3(std::string& out, std::string_view text, std::span<const uint8_t> key,
                   std::string_view keySuffix, RandomSource& random) {
    const std::size_t fillers = Format3FillerCount(key.size());
    const bool withFiller = 5 * fillers < text.size();
    const std::size_t base = out.size();
    const std::size_t head = withFiller ? 4 * fillers : text.size();
    ResizeFresh(out, base + text.size() + (withFiller ? fillers : 0));
    char* cipher = out.data() + base;
    // Both passes run together: the second key runs over every byte written, the filler too.
    Rc4Stream first(key);
    const SecureBytes secondKey = SecondKey(key, keySuffix);
    Rc4Stream second(secondKey);
    Rc4Stream::ApplyBoth(first, second, text.data(), cipher, head);
    if (withFiller) {
        // Codes 65..121 drawn uniformly: 57 values, bytes at or above 4 * 57 are thrown away.
        char* filler = cipher + head;
        std::size_t drawn = 0;
        std::array<uint8_t, 64> pool{};
        std::size_t used = pool.size();
        while (drawn < fillers) {
            if (used == pool.size()) {
                if (!random.Fill(pool)) {
                    SecureZero(cipher, out.size() - base);
                    out.resize(base);
                    return false;
                }
                used = 0;
            }
            const uint8_t byte = pool[used++];
            if (byte < 4 * 57) filler[drawn++] = static_cast<char>(65 + byte % 57);
        }
        SecureZero(pool.data(), pool.size());
        second.Apply(filler, filler, fillers);
        Rc4Stream::ApplyBoth(first, second, text.data() + head, filler + fillers,
                             text.size() - head);
    }
    return true;
}

}  // namespace

void Rc4Apply(std::span<const uint8_t> key, std::string& bytes) {
    if (key.empty()) return;  // callers refuse empty passwords; never divide by zero here
    Rc4Stream(key).Apply(bytes.data(), bytes.data(), bytes.size());
}

std::string XorWithKey(std::string_view text, std::span<const uint8_t> key) {
    std::string result(text);
    if (key.empty()) return result;
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<char>(static_cast<uint8_t>(result[i]) ^ key[i % key.size()]);
    return result;
}

std::string EncryptFormat3(std::string_view text, std::span<const uint8_t> key,
                           std::string_view keySuffix, RandomSource& random) {
    std::string data;
    if (text.empty() || key.empty()) return data;
    AppendFormat3(data, text, key, keySuffix, random);
    return data;
}

std::string DecryptFormat3(std::string_view data, std::span<const uint8_t> key,
                           std::string_view keySuffix) {
    // The stored line ends in CR LF. A file that lost it (cut short, or edited) keeps all of its
    // bytes rather than two of the ciphertext.
    if (data.ends_with(kLineEnd)) data.remove_suffix(kLineEnd.size());
    if (data.empty() || key.empty()) return {};
    const std::size_t fillers = Format3FillerCount(key.size());
    const bool withFiller = 5 * fillers < data.size();
    const std::size_t head = withFiller ? 4 * fillers : data.size();
    std::string result;
    ResizeFresh(result, data.size() - (withFiller ? fillers : 0));
    // Both keys in one pass. The second key runs over the filler too; its plain bytes are
    // dropped on the way.
    Rc4Stream first(key);
    const SecureBytes secondKey = SecondKey(key, keySuffix);
    Rc4Stream second(secondKey);
    Rc4Stream::ApplyBoth(first, second, data.data(), result.data(), head);
    if (withFiller) {
        std::array<char, 64> dropped;
        for (std::size_t done = 0; done < fillers;) {
            const std::size_t count = std::min(dropped.size(), fillers - done);
            second.Apply(data.data() + head + done, dropped.data(), count);
            done += count;
        }
        SecureZero(dropped.data(), dropped.size());
        Rc4Stream::ApplyBoth(first, second, data.data() + head + fillers, result.data() + head,
                             result.size() - head);
    }
    return result;
}

std::string BuildFormat1File(std::string_view text, int64_t code) {
    std::string file = "VellumpadVcd1\r\n";
    for (char ch : text) {
        int64_t mixed = static_cast<uint8_t>(ch) ^ code;
        file += std::to_string(mixed * mixed + 1);
        file += kLineEnd;
    }
    return file;
}

std::optional<std::string> BuildFormat2File(std::string_view text, std::span<const uint8_t> key,
                                            int64_t checkOffset) {
    if (key.empty()) return std::nullopt;
    const int64_t check = checkOffset + KeyCodeSum(key);
    if (check < 0 || check > kMaxCheckValue) return std::nullopt;
    const std::string checkText = std::to_string(check);
    std::string file = "VellumpadVcd2";
    file += static_cast<char>('0' + checkText.size());
    file += checkText;
    file += XorWithKey(text, key);
    file += kLineEnd;
    return file;
}

std::optional<std::string> BuildFormat3File(std::string_view text, std::span<const uint8_t> key,
                                            std::string_view keySuffix, RandomSource& random) {
    if (key.empty()) return std::nullopt;
    std::string file;
    file.reserve(kVcdMarkerLength + text.size() + Format3FillerCount(key.size()) + kLineEnd.size());
    file = "VellumpadVcd3";
    if (!text.empty() && !AppendFormat3(file, text, key, keySuffix, random)) return std::nullopt;
    file += kLineEnd;
    return file;
}

VcdError ReadVcdFormat(std::string_view file, int* format) {
    if (!file.starts_with(kVcdMarkerPrefix)) return VcdError::NotEncrypted;
    if (file.size() < kVcdMarkerLength) return VcdError::UnknownFormat;
    const char digit = file[kVcdMarkerPrefix.size()];
    if (digit < '1' || digit > '3') return VcdError::UnknownFormat;
    *format = digit - '0';
    return VcdError::None;
}

VcdError DecryptFormat1File(std::string_view file, int64_t code, std::string* text) {
    // The marker is the first field: up to the first comma or line end.
    std::size_t start = file.find_first_of(",\r\n");
    if (start == std::string_view::npos) start = file.size();
    std::string result;
    while (start < file.size()) {
        std::size_t end = file.find_first_of(",\r\n", start);
        if (end == std::string_view::npos) end = file.size();
        std::string_view field = file.substr(start, end - start);
        start = end + 1;
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
            field.remove_prefix(1);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
            field.remove_suffix(1);
        if (field.empty()) continue;  // the line break after a CR, a blank line
        // A number with more digits than any valid one is out of range, not malformed.
        bool digitsOnly = field.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digitsOnly) return VcdError::Truncated;
        auto number = ParseDigits(field, int64_t{1} << 52);
        if (!number || *number < 1) return VcdError::WrongCode;
        const int64_t root = std::llround(std::sqrt(static_cast<double>(*number - 1)));
        const int64_t value = root ^ code;
        if (value < 0 || value > 255) return VcdError::WrongCode;
        result.push_back(static_cast<char>(value));
    }
    *text = std::move(result);
    return VcdError::None;
}

VcdError DecryptFormat2File(std::string_view file, std::span<const uint8_t> key,
                            int64_t checkOffset, std::string* text) {
    if (file.size() < kVcdMarkerLength + 1) return VcdError::Truncated;
    const char digitCount = file[kVcdMarkerLength];
    if (digitCount < '1' || digitCount > '9') return VcdError::Truncated;
    const std::size_t length = static_cast<std::size_t>(digitCount - '0');
    if (file.size() < kVcdMarkerLength + 1 + length) return VcdError::Truncated;
    auto check = ParseDigits(file.substr(kVcdMarkerLength + 1, length), kMaxCheckValue);
    if (!check) return VcdError::Truncated;
    if (*check - KeyCodeSum(key) != checkOffset || key.empty()) return VcdError::WrongPassword;
    std::string result = XorWithKey(file.substr(kVcdMarkerLength + 1 + length), key);
    // The last two characters are the line's CR LF, XORed along with the text.
    result.resize(result.size() >= 2 ? result.size() - 2 : 0);
    *text = std::move(result);
    return VcdError::None;
}

std::string DecryptFormat3File(std::string_view file, std::span<const uint8_t> key,
                               std::string_view keySuffix) {
    if (file.size() <= kVcdMarkerLength) return {};
    return DecryptFormat3(file.substr(kVcdMarkerLength), key, keySuffix);
}

std::optional<int64_t> ParseNumericCode(std::wstring_view typed) {
    if (typed.empty() || typed.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (wchar_t ch : typed) {
        if (ch < L'0' || ch > L'9') return std::nullopt;
        value = value * 10 + (ch - L'0');
    }
    if (value < 1 || value > 0x7FFFFFFF) return std::nullopt;
    return value;
}

}  // namespace vp
