#pragma once
#include <cstdint>

// Small xorshift generator: the same seed gives the same noise on every machine,
// which keeps the built sounds byte-identical from build to build.
class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

  uint32_t NextBits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  // Uniform in [-1, 1).
  float NextSigned() { return static_cast<float>(NextBits() >> 8) / 8388608.0f - 1.0f; }

  // Uniform in [0, 1).
  float NextUnit() { return static_cast<float>(NextBits() >> 8) / 16777216.0f; }

 private:
  uint32_t state_;
};
