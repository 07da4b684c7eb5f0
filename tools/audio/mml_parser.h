#pragma once
#include <map>
#include <string>
#include <vector>

#include "note_event.h"

// Turns one track's note text into note events (the notation is described in
// mml_parser.cpp). Macros ("$name") are expanded from `macros` first.
class MmlParser {
 public:
  MmlParser(const std::map<std::string, std::string>& macros, int meter) : macros_(macros), meter_(meter) {}

  // Appends the track's notes to *events; returns its length in beats through
  // *beats. False with a message in *error on a mistake.
  bool Parse(const std::string& text, int instrument, std::vector<NoteEvent>* events, double* beats,
             std::string* error);

 private:
  bool Expand(const std::string& text, int depth, std::string* out, std::string* error);
  bool Run(const std::string& text, std::vector<NoteEvent>* events, std::string* error);
  double ReadLength(const std::string& text, size_t* at);
  int ReadInt(const std::string& text, size_t* at, int fallback);
  std::string Where() const;

  const std::map<std::string, std::string>& macros_;
  int meter_;
  int instrument_ = 0;
  double beat_ = 0.0;
  int octave_ = 4;
  int transpose_ = 0;
  double defaultLength_ = 1.0;
  double velocity_ = 0.8;
  double gate_ = 0.9;
};
