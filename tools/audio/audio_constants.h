#pragma once

// Every sound and piece of music the game ships runs at the mixer's rate: the
// music descriptors turn milliseconds into sample positions at exactly this rate.
constexpr int SAMPLE_RATE = 44100;
constexpr double PI = 3.14159265358979323846;
