// Encrypted files come from anywhere (a mail, a stick, another program): every format's reader
// must take any bytes without a crash, and a side-note file that verifies must hold what was
// decrypted.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "base/cp1252_codec.h"
#include "notes/note_cipher.h"
#include "notes/vcd_file.h"

namespace {

class CountingRandom : public vp::RandomSource {
  public:
    bool Fill(std::span<uint8_t> buffer) override {
        for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(next_++);
        return true;
    }

  private:
    uint32_t next_ = 7;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first byte picks the password length, the rest is the file.
    const size_t keyLength = size ? data[0] % 12 : 0;
    const std::string_view key = input.substr(size ? 1 : 0, keyLength);
    const std::string_view file = input.substr(std::min(size, 1 + keyLength));
    const std::span<const uint8_t> keyBytes(reinterpret_cast<const uint8_t*>(key.data()),
                                            key.size());

    int format = 0;
    (void)vp::ReadVcdFormat(file, &format);
    std::string text;
    (void)vp::DecryptFormat1File(file, 1 + (size % 1000), &text);
    text.clear();
    (void)vp::DecryptFormat2File(file, keyBytes, vp::CipherSettings{}.checkOffset, &text);
    (void)vp::DecryptFormat3File(file, keyBytes, vp::CipherSettings{}.keySuffix);

    vp::Cp1252Codec codec;
    CountingRandom random;
    const vp::CipherContext cipher{codec, vp::CipherSettings{}, random};
    std::wstring password(key.begin(), key.end());
    if (password.empty()) password = L"x";
    (void)vp::DecryptSideNoteFile(file, vp::SecureWString(password), cipher);

    // What is written for a text comes back whole, whatever the text ends in.
    const std::wstring plain = codec.Decode(file.substr(0, 200));
    const std::string built = vp::BuildSideNoteFile(plain, vp::SecureWString(password), cipher);
    const vp::SideNoteDecryption back =
        vp::DecryptSideNoteFile(built, vp::SecureWString(password), cipher);
    if (!back.verified || back.text != plain) __builtin_trap();
    return 0;
}
