// Message digests as the tools see them; the program computes them with the system's
// cryptography (platform/cng_digest.h), never with its own code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vp::tools {

enum class DigestAlgorithm { kMd2, kMd4, kMd5, kSha1, kSha256 };

class Digest {
  public:
    virtual ~Digest() = default;
    virtual bool Add(std::string_view bytes) = 0;
    // The digest; nullopt when the service failed at any step.
    virtual std::optional<std::vector<uint8_t>> Finish() = 0;
};

class DigestService {
  public:
    virtual ~DigestService() = default;
    // nullptr when the system does not offer the algorithm.
    virtual std::unique_ptr<Digest> Start(DigestAlgorithm algorithm) const = 0;

    std::optional<std::vector<uint8_t>> Of(DigestAlgorithm algorithm,
                                           std::string_view bytes) const {
        auto digest = Start(algorithm);
        if (!digest || !digest->Add(bytes)) return std::nullopt;
        return digest->Finish();
    }
};

}  // namespace vp::tools
