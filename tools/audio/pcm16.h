#pragma once
#include <cmath>
#include <cstdint>

// Float sample to signed 16-bit, clipped and rounded the same way everywhere.
inline int16_t ToPcm16(float s) {
  if (s > 1.0f) s = 1.0f;
  if (s < -1.0f) s = -1.0f;
  return static_cast<int16_t>(std::lround(s * 32767.0f));
}
