/*
 * Finds an instrument's index by name; the first match wins.
 */
#include "song.h"

int Song::FindInstrument(const std::string& name) const {
  for (size_t i = 0; i < instruments.size(); ++i) {
    if (instruments[i].name == name) return static_cast<int>(i);
  }
  return -1;
}
