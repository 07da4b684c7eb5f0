/*
 * Splits a text file into numbered lines of words; a line loses its comment and a trailing
 * carriage return, and is kept only if a word remains.
 */
#include "text_source.h"

#include <fstream>
#include <sstream>

bool TextSource::Load(const std::string& path, std::string* error) {
  path_ = path;
  lines_.clear();
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot open";
    return false;
  }
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before lines are dropped, so numbers match the file.
    ++number;
    size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.erase(hash);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream words(raw);
    SourceLine line{number, {}, raw};
    std::string w;
    while (words >> w) line.words.push_back(w);
    if (!line.words.empty()) lines_.push_back(line);
  }
  return true;
}
