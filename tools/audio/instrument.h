#pragma once
#include <string>

#include "waveform.h"

enum class DrumKind { NONE, KICK, SNARE, HAT, OPEN_HAT, CLAP, TOM, CRASH, SHAKER, TIMPANI, RIDE, THUNDER };

// How one instrument of a song sounds. Tonal instruments are an oscillator
// (optionally a stack of detuned copies, or frequency-modulated) through a
// filter and an ADSR envelope; drums are fixed recipes with a few knobs.
struct Instrument {
  std::string name;
  Waveform wave = Waveform::SQUARE;
  DrumKind drum = DrumKind::NONE;
  float duty = 0.5f;
  double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.08;
  double volume = 0.5, pan = 0.0;
  double detuneCents = 0.0;
  int voices = 0;            // oscillators spread over the detune; 0: two when detuned, else one
  double pwmRate = 0.0, pwmDepth = 0.0;  // pulse width swinging around `duty`
  double vibratoRate = 0.0, vibratoDepth = 0.0, vibratoDelay = 0.0;
  double cutoff = 0.0;       // 0: no filter
  double q = 0.707;
  double envCutoff = 0.0;    // octaves the cutoff opens at the note's start, closing with the decay
  double fmRatio = 0.0, fmIndex = 0.0;  // sine modulator; its depth fades with the decay
  double echo = 0.0;         // send to the song's echo
  double reverb = 0.0;       // send to the song's room
  double drumDecay = 1.0;    // drum length factor
};
