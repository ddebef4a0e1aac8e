// Throughput of format 3 (two RC4 passes and the filler) on a 10 MB text, against a plain
// memory copy of the same bytes measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "notes/note_cipher.h"

namespace {

// Its bytes come from a Mersenne Twister seeded with 1, so the filler that encryption draws is the
// same on every run. Fill never reports failure.
class BenchRandom : public vp::RandomSource {
  public:
    bool Fill(std::span<uint8_t> buffer) override {
        for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(engine_());
        return true;
    }

  private:
    std::mt19937 engine_{1};
};

// Returns the shortest of `runs` wall times, in seconds. Starting at 1e30 means the first run
// always replaces it, so with zero runs the result is 1e30.
template <typename Work>
double BestSeconds(int runs, Work work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main() {
    constexpr std::size_t kSize = 10 * 1024 * 1024;
    std::string text(kSize, '\0');
    std::mt19937 engine(3);
    // Printable ASCII only: engine() % 95 is 0..94, so each character lies in 32..126.
    for (char& ch : text) ch = static_cast<char>(32 + engine() % 95);
    const std::string password = "correct horse battery";
    const vp::SecureBytes key(password.begin(), password.end());
    BenchRandom random;

    std::string copy(kSize, '\0');
    // Storing a byte of the copy into a volatile gives the memcpy an effect that must be kept, so
    // it stays inside the timed work.
    volatile char sink = 0;
    const double copySeconds = BestSeconds(7, [&] {
        std::memcpy(copy.data(), text.data(), kSize);
        sink = sink + copy[kSize / 2];
    });

    std::string cipher;
    // The last encryption's output is kept in cipher and becomes the input that the decryption
    // timing works on.
    const double encryptSeconds = BestSeconds(3, [&] {
        cipher = vp::EncryptFormat3(text, key, vp::CipherSettings::kDefaultKeySuffix, random);
    });
    std::string plain;
    const double decryptSeconds = BestSeconds(
        3, [&] { plain = vp::DecryptFormat3(cipher, key, vp::CipherSettings::kDefaultKeySuffix); });
    // The round trip is checked before anything is printed, so a cipher that breaks the text never
    // reports a speed.
    if (plain != text) {
        std::printf("format 3 round trip FAILED\n");
        return 1;
    }

    // With kSize at 10 MiB, mb is 10, so MB/s is 10 divided by the seconds. The ratio is encrypt
    // time over copy time: 40 ms against 4 ms prints 10.0x.
    const double mb = static_cast<double>(kSize) / (1024.0 * 1024.0);
    std::printf("memory copy   10 MB: %8.2f ms (%8.0f MB/s)\n", copySeconds * 1e3,
                mb / copySeconds);
    std::printf("format 3 encrypt   : %8.2f ms (%8.0f MB/s)  ratio %.1fx the copy\n",
                encryptSeconds * 1e3, mb / encryptSeconds, encryptSeconds / copySeconds);
    std::printf("format 3 decrypt   : %8.2f ms (%8.0f MB/s)  ratio %.1fx the copy\n",
                decryptSeconds * 1e3, mb / decryptSeconds, decryptSeconds / copySeconds);
    return 0;
}
