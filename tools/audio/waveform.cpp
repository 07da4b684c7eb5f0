/*
 * Looks a waveform name up in a fixed table by exact, case-sensitive comparison; an unknown name
 * leaves *out as it was.
 */
#include "waveform.h"

bool ParseWaveform(const std::string& name, Waveform* out) {
  struct Entry { const char* name; Waveform wave; };
  static const Entry entries[] = {
      {"sine", Waveform::SINE},     {"triangle", Waveform::TRIANGLE}, {"saw", Waveform::SAW},
      {"square", Waveform::SQUARE}, {"noise", Waveform::NOISE},       {"crunch", Waveform::CRUNCH},
      {"organ", Waveform::ORGAN},
  };
  for (const Entry& e : entries) {
    if (name == e.name) {
      *out = e.wave;
      return true;
    }
  }
  return false;
}
