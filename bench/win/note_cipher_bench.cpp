// Throughput of format 3 (two RC4 passes and the filler) on a 10 MB text, against two bare RC4
// passes over the same bytes written as a tight loop here: a byte-serial cipher's own limit.
// Built for Windows only: the format sizes its output as the program does, with the platform's
// page bringer installed.
#include <array>
#include <cstring>
#include <cstdio>
#include <random>
#include <string>

#include "../bench_timing.h"
#include "base/fresh_pages.h"
#include "notes/note_cipher.h"
#include "platform/fresh_pages.h"

namespace {

class BenchRandom : public vp::RandomSource {
  public:
    bool Fill(std::span<uint8_t> buffer) override {
        bytes_.Fill(buffer);
        return true;
    }

  private:
    vp::bench::SeededBytes bytes_{1};
};

// The textbook cipher: key schedule, then one XOR per byte.
void BareRc4(const std::string& key, std::string& bytes) {
    std::array<uint8_t, 256> s;
    for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
    uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<uint8_t>(j + s[i] + static_cast<uint8_t>(key[i % key.size()]));
        std::swap(s[i], s[j]);
    }
    uint8_t a = 0, b = 0;
    for (char& byte : bytes) {
        a = static_cast<uint8_t>(a + 1);
        b = static_cast<uint8_t>(b + s[a]);
        std::swap(s[a], s[b]);
        byte = static_cast<char>(byte ^ s[static_cast<uint8_t>(s[a] + s[b])]);
    }
}

}  // namespace

int main() {
    vp::SetPageBringer(&vp::win::BringInPages);  // as the program does at start
    constexpr std::size_t kSize = 10 * 1024 * 1024;
    constexpr double kGoal = 1.5;
    std::string text(kSize, '\0');
    std::mt19937 engine(3);
    for (char& ch : text) ch = static_cast<char>(32 + engine() % 95);
    const std::string password = "correct horse battery";
    const vp::SecureBytes key(password.begin(), password.end());
    BenchRandom random;

    std::string bare;
    volatile char sink = 0;
    const double bareSeconds = vp::bench::BestSeconds(5, [&] {
        bare = text;
        BareRc4(password, bare);
        BareRc4("yrettab esroh tcerroc", bare);
        sink = sink + bare[kSize / 2];
    });

    // The same two passes writing into a buffer of their own, as format 3 must (it returns the
    // file's bytes), sized the same way: bringing in new pages is part of any such function's
    // cost. On a machine where that is dear (a virtual machine's page faults) it shows here, and
    // the ratio against this line is what the format itself adds.
    const double freshSeconds = vp::bench::BestSeconds(5, [&] {
        std::string out;
        vp::ResizeFresh(out, kSize);
        std::memcpy(out.data(), text.data(), kSize);
        BareRc4(password, out);
        BareRc4("yrettab esroh tcerroc", out);
        sink = sink + out[kSize / 2];
    });

    std::string file;
    const double encryptSeconds = vp::bench::BestSeconds(5, [&] {
        file = *vp::BuildFormat3File(text, key, vp::CipherSettings::kDefaultKeySuffix, random);
    });
    std::string plain;
    const double decryptSeconds = vp::bench::BestSeconds(5, [&] {
        plain = vp::DecryptFormat3File(file, key, vp::CipherSettings::kDefaultKeySuffix);
    });
    if (plain != text) {
        std::printf("format 3 round trip FAILED\n");
        return 1;
    }

    const double mb = static_cast<double>(kSize) / (1024.0 * 1024.0);
    std::printf("10 MB: bare RC4 x2 %.0f MB/s, format 3 encrypt %.0f MB/s, decrypt %.0f MB/s\n",
                mb / bareSeconds, mb / encryptSeconds, mb / decryptSeconds);
    // A missed goal is printed; it does not fail the run.
    vp::bench::PrintRatio("format 3 file, encrypt 10 MB", encryptSeconds * 1e3,
                          "two bare RC4 passes", bareSeconds * 1e3, kGoal);
    vp::bench::PrintRatio("format 3 file, decrypt 10 MB", decryptSeconds * 1e3,
                          "two bare RC4 passes", bareSeconds * 1e3, kGoal);
    vp::bench::PrintRatio("format 3 file, encrypt 10 MB", encryptSeconds * 1e3,
                          "the passes into new memory", freshSeconds * 1e3, 0);
    vp::bench::PrintRatio("format 3 file, decrypt 10 MB", decryptSeconds * 1e3,
                          "the passes into new memory", freshSeconds * 1e3, 0);
    return 0;
}
