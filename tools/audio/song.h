#pragma once
#include <string>
#include <vector>

#include "instrument.h"
#include "note_event.h"

// One part of a piece's loop (verse, chorus, bridge): its length and the level
// the whole mix plays at while it lasts.
struct SongSection {
  std::string name;
  int bars = 0;
  double gainDb = 0.0;
};

// A parsed piece of music: its timing, instruments and every note.
class Song {
 public:
  double tempo = 120.0;  // beats per minute
  int meter = 4;         // beats per bar
  int introBars = 0;     // played once before the loop
  int loopBars = 0;      // 0: the piece plays once and ends
  double echoBeats = 0.75, echoFeedback = 0.35;
  double roomSize = 0.0, roomDamping = 0.5, roomLevel = 0.0;  // the reverb; level 0: none
  double peak = 0.8;     // loudest sample of the finished piece (without a loudness)
  double loudness = 0.0;          // LUFS the finished piece is set to; 0: set by its peak instead
  double truePeakCeiling = -1.5;  // dBTP a piece set by loudness must stay under
  std::vector<SongSection> sections;  // the loop's parts in order; empty: one part
  std::vector<Instrument> instruments;
  std::vector<NoteEvent> events;

  double IntroBeats() const { return static_cast<double>(introBars) * meter; }
  double LoopBeats() const { return static_cast<double>(loopBars) * meter; }
  double TotalBeats() const { return IntroBeats() + LoopBeats(); }
  int FindInstrument(const std::string& name) const;
};
