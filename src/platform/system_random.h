// The system's cryptographic random generator as a RandomSource.
#pragma once

#include "notes/note_cipher.h"

namespace vp::win {

class SystemRandom : public RandomSource {
  public:
    bool Fill(std::span<uint8_t> buffer) override;
};

}  // namespace vp::win
