#pragma once
#include <string>

#include "song.h"
#include "text_source.h"

// Reads a song source (content/music/*.song); the format is described in song_reader.cpp.
class SongReader {
 public:
  static bool Read(const TextSource& source, Song* song, std::string* error);

 private:
  static bool ReadInstrument(const SourceLine& line, Instrument* inst, std::string* error);
};
