// Random sources for tests: a seeded generator (repeatable filler bytes) and one that fails.
#pragma once

#include <random>

#include "notes/note_cipher.h"

namespace vp::test {

class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(uint32_t seed = 1) : engine_(seed) {}
    bool Fill(std::span<uint8_t> buffer) override {
        for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(engine_());
        ++calls;
        return true;
    }
    int calls = 0;

  private:
    std::mt19937 engine_;
};

class FailingRandom : public RandomSource {
  public:
    bool Fill(std::span<uint8_t>) override { return false; }
};

}  // namespace vp::test
