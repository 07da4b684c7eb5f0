#pragma once

// One note (or drum hit) of a song, placed in beats from the song's start.
struct NoteEvent {
  int instrument;
  double startBeat;
  double lengthBeats;  // how long the key is held (after the gate)
  int pitch;           // MIDI note number, 69 = A 440 Hz
  double velocity;     // 0..1
};
