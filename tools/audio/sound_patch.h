#pragma once
#include <string>
#include <vector>

#include "state_variable_filter.h"
#include "text_source.h"
#include "waveform.h"

// One voice of a sound effect: an oscillator with its pitch path, envelope,
// filter and modulation. Several layers are mixed into one sound.
struct SoundLayer {
  Waveform wave = Waveform::SINE;
  float duty = 0.5f;
  double start = 0.0;
  double attack = 0.002, hold = 0.0, decay = 0.2, curve = 1.0;
  double pitchFrom = 440.0, pitchTo = 440.0;
  std::vector<double> notes;  // semitone steps over the pitch path
  double step = 0.08;
  double vibratoRate = 0.0, vibratoDepth = 0.0;
  double tremoloRate = 0.0, tremoloDepth = 0.0;
  FilterMode filter = FilterMode::NONE;
  double cutoffFrom = 1000.0, cutoffTo = 1000.0, q = 0.707;
  double drive = 0.0;
  double volume = 1.0;
  int repeats = 1;
  double interval = 0.1;
  double repeatFade = 1.0;  // volume factor from one repeat to the next
  double crackle = 0.0;
  double pan = 0.0;

  double Length() const { return attack + hold + decay; }
};

// A sound effect source: global settings and its layers.
class SoundPatch {
 public:
  bool Read(const TextSource& source, std::string* error);

  double length = 0.0;  // 0: as long as the longest layer
  double peak = 0.7;    // the finished sound is scaled to this peak
  unsigned seed = 1;
  double echoDelay = 0.0, echoFeedback = 0.0;
  std::vector<SoundLayer> layers;
};
