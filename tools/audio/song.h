#pragma once
#include <string>
#include <vector>

#include "instrument.h"
#include "note_event.h"

// A parsed piece of music: its timing, instruments and every note.
class Song {
 public:
  double tempo = 120.0;  // beats per minute
  int meter = 4;         // beats per bar
  int introBars = 0;     // played once before the loop
  int loopBars = 0;      // 0: the piece plays once and ends
  double echoBeats = 0.75, echoFeedback = 0.35;
  double peak = 0.8;     // loudest sample of the finished piece
  std::vector<Instrument> instruments;
  std::vector<NoteEvent> events;

  double IntroBeats() const { return static_cast<double>(introBars) * meter; }
  double LoopBeats() const { return static_cast<double>(loopBars) * meter; }
  double TotalBeats() const { return IntroBeats() + LoopBeats(); }
  int FindInstrument(const std::string& name) const;
};
