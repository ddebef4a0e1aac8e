// The three formats of encrypted notes (".vcd" files and encrypted side notes). All ciphers work
// on bytes: the ANSI codes (system code page) of the text and of the key.
//
//   format 1  "VellumpadVcd1" CR LF, then for every text byte A one line (A xor K)^2 + 1 CR LF,
//             K being a numeric code.
//   format 2  "VellumpadVcd2" D E C CR LF: E = check offset + sum of the password's codes in
//             decimal, D the number of digits of E, C = XorWithKey(text, password).
//   format 3  "VellumpadVcd3" EncryptFormat3(text, password) CR LF: RC4 with the password, c
//             random filler bytes after the first 4c bytes when the text is longer than 5c
//             (c = half the password length rounded up), then RC4 again with a second key made
//             of the reversed password (longer than 4) and the key suffix.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "notes/secure_string.h"

namespace vp {

class SettingsStore;

inline constexpr std::string_view kVcdMarkerPrefix = "VellumpadVcd";  // 12 bytes
inline constexpr std::size_t kVcdMarkerLength = 13;                   // prefix + format digit

// Fills buffers with unpredictable bytes. The program uses the system's cryptographic generator
// (platform/system_random.h); tests use a seeded fake.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // False when the generator failed; the caller must not use the buffer then.
    virtual bool Fill(std::span<uint8_t> buffer) = 0;
};

// The two values files of one installation share: the format-3 key suffix and the format-2
// check offset. Both are settings so that they can be changed without a rebuild; files written
// with other values cannot be read.
struct CipherSettings {
    static constexpr std::string_view kDefaultKeySuffix = "q7Vx#2";
    static constexpr int64_t kDefaultCheckOffset = 3517;
    static constexpr std::wstring_view kKeySuffixValue = L"VcdKeySuffix";
    static constexpr std::wstring_view kCheckOffsetValue = L"VcdCheckOffset";

    std::string keySuffix{kDefaultKeySuffix};   // six printable ASCII characters
    int64_t checkOffset = kDefaultCheckOffset;  // 0 .. 99999999

    // Reads both values; a missing or unusable value gives the built-in default.
    static CipherSettings Load(SettingsStore& store);
};

// RC4 (ARCFOUR) as published: the key schedule over the key bytes taken cyclically, then each
// byte XORed with the next output byte. The key must not be empty.
void Rc4Apply(std::span<const uint8_t> key, std::string& bytes);

// Each byte of text XOR the byte of key at the same position, the key repeated as needed.
std::string XorWithKey(std::string_view text, std::span<const uint8_t> key);

// Half the key length rounded up: the filler count of format 3.
inline std::size_t Format3FillerCount(std::size_t keyLength) { return (keyLength + 1) / 2; }

// Format 3 without marker and line end. Empty on an empty text or when the random source fails.
std::string EncryptFormat3(std::string_view text, std::span<const uint8_t> key,
                           std::string_view keySuffix, RandomSource& random);
// The data as stored after the marker, with its CR LF (a missing CR LF is tolerated).
std::string DecryptFormat3(std::string_view data, std::span<const uint8_t> key,
                           std::string_view keySuffix);

// Whole files. Format 1 takes a numeric code; nullopt when the password of format 2 is too long
// for its check value or the random source of format 3 fails.
std::string BuildFormat1File(std::string_view text, int64_t code);
std::optional<std::string> BuildFormat2File(std::string_view text, std::span<const uint8_t> key,
                                            int64_t checkOffset);
std::optional<std::string> BuildFormat3File(std::string_view text, std::span<const uint8_t> key,
                                            std::string_view keySuffix, RandomSource& random);

enum class VcdError {
    None,
    NotEncrypted,   // no "VellumpadVcd" at the start (text 612)
    UnknownFormat,  // 13th character not 1, 2 or 3 (text 613)
    Truncated,      // the header ends early or a number is not a number (text 612)
    WrongCode,      // format 1: a character out of range (text 618)
    WrongPassword,  // format 2: the check value does not match (text 776)
};

// The format digit of a file's content: 1 to 3, or the error.
VcdError ReadVcdFormat(std::string_view file, int* format);

// Decrypts a whole file of a known format (see ReadVcdFormat); the text bytes or the error.
// Format 1 takes the code from the key's decimal digits.
VcdError DecryptFormat1File(std::string_view file, int64_t code, std::string* text);
VcdError DecryptFormat2File(std::string_view file, std::span<const uint8_t> key,
                            int64_t checkOffset, std::string* text);
std::string DecryptFormat3File(std::string_view file, std::span<const uint8_t> key,
                               std::string_view keySuffix);

// A numeric code as typed: digits only, 1 .. 2^31-1; nullopt otherwise.
std::optional<int64_t> ParseNumericCode(std::wstring_view typed);

// The remembered format of the last encrypted save (EncrSaveLastStr): 1 to 3, plus 16 while
// Save has marked that the next save-mode dialog should preselect it.
class EncrSaveMemory {
  public:
    int value() const { return value_; }
    void Remember(int format) {
        if (format >= 1 && format <= 3) value_ = format;
    }
    // Save of a ".vcd" file: the following Save As starts with the last format.
    void MarkForNextSave() {
        if (value_ >= 1 && value_ <= 3) value_ += 16;
    }
    // Save As: the format to preselect (0 for the default), taking the mark off.
    int TakePreselection() {
        if (value_ < 17 || value_ > 19) return 0;
        value_ -= 16;
        return value_;
    }

  private:
    int value_ = 0;
};

}  // namespace vp
