#pragma once
#include <string>

enum class Waveform { SINE, TRIANGLE, SAW, SQUARE, NOISE, CRUNCH, ORGAN };

// Reads a waveform name as written in sound and song sources; false when unknown.
bool ParseWaveform(const std::string& name, Waveform* out);
