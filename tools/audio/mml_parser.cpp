#include "mml_parser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

// The note notation of song tracks. Spaces and line breaks do not matter.
//
//   c d e f g a b   a note, followed by "+" or "#" (sharp) or "-" (flat), then an
//                   optional length and dots: "c4" quarter, "e8." dotted eighth,
//                   "g2^8" a half tied to an eighth, "a12" a triplet eighth.
//                   Lengths are fractions of a 4-beat whole note: 1 2 4 8 16 32,
//                   and any other divisor (3 6 12 24) for triplets.
//   x               a drum hit (plays the current octave's C; toms use the pitch)
//   r               a rest, with a length like a note
//   (ceg)2          notes sounding together; "<" ">" inside affect only the chord
//   o4              set the octave (o4 c is middle C; o4 a is 440 Hz)
//   < >             one octave down, up
//   l8              default length for notes written without one
//   v80             velocity in percent (default 80)
//   q90             gate: the part of its length a note is held, in percent
//   k-2             transpose the notes that follow by semitones
//   [ ... ]3        play the enclosed part 3 times (default 2); may nest
//   $name           the text of "define name" (see song_reader.cpp)
//   |               bar line: a check that a bar ends here
//
// Every track of a song must last exactly the song's intro and loop bars.

namespace {

const int NOTE_OFFSETS[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g

}  // namespace

std::string MmlParser::Where() const {
  int bar = static_cast<int>(std::floor(beat_ / meter_ + 1e-9)) + 1;
  char buf[64];
  std::snprintf(buf, sizeof buf, "bar %d, beat %.3g", bar, beat_ - (bar - 1) * meter_ + 1);
  return buf;
}

bool MmlParser::Expand(const std::string& text, int depth, std::string* out, std::string* error) {
  if (depth > 8) {
    *error = "macros nest too deeply";
    return false;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') {
      out->push_back(text[i]);
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
    std::string name = text.substr(i + 1, j - i - 1);
    auto found = macros_.find(name);
    if (found == macros_.end()) {
      *error = "unknown macro $" + name;
      return false;
    }
    out->push_back(' ');
    if (!Expand(found->second, depth + 1, out, error)) return false;
    out->push_back(' ');
    i = j - 1;
  }
  return true;
}

int MmlParser::ReadInt(const std::string& text, size_t* at, int fallback) {
  size_t i = *at;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
  int v = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) v = v * 10 + (text[i++] - '0');
  *at = i;
  return negative ? -v : v;
}

double MmlParser::ReadLength(const std::string& text, size_t* at) {
  double total = 0.0;
  bool first = true;
  while (true) {
    int divisor = ReadInt(text, at, 0);
    double len = divisor > 0 ? 4.0 / divisor : defaultLength_;
    double dot = len / 2.0;
    while (*at < text.size() && text[*at] == '.') {
      len += dot;
      dot /= 2.0;
      ++*at;
    }
    total += len;
    (void)first;
    first = false;
    if (*at < text.size() && text[*at] == '^') {
      ++*at;
      continue;
    }
    return total;
  }
}

bool MmlParser::Run(const std::string& text, std::vector<NoteEvent>* events, std::string* error) {
  size_t i = 0;
  std::vector<std::pair<size_t, int>> repeats;  // (position after '[', passes left)
  while (i < text.size()) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '|') {
      double bars = beat_ / meter_;
      if (std::fabs(bars - std::round(bars)) > 1e-6) {
        *error = "bar line at " + Where() + " is not at the end of a bar";
        return false;
      }
      ++i;
    } else if (c == '[') {
      repeats.push_back({i + 1, -1});
      ++i;
    } else if (c == ']') {
      if (repeats.empty()) {
        *error = "']' without '[' at " + Where();
        return false;
      }
      ++i;
      int count = ReadInt(text, &i, 2);
      auto& top = repeats.back();
      if (top.second < 0) top.second = count - 1;
      if (top.second > 0) {
        --top.second;
        i = top.first;
      } else {
        repeats.pop_back();
      }
    } else if (c == 'o' || c == 'l' || c == 'v' || c == 'q' || c == 'k') {
      ++i;
      if (c == 'l') {
        defaultLength_ = ReadLength(text, &i);
        continue;
      }
      size_t before = i;
      int v = ReadInt(text, &i, 0);
      if (i == before) {
        *error = std::string("'") + c + "' needs a number at " + Where();
        return false;
      }
      if (c == 'o') octave_ = v;
      if (c == 'v') velocity_ = v / 100.0;
      if (c == 'q') gate_ = v / 100.0;
      if (c == 'k') transpose_ = v;
    } else if (c == '<') {
      --octave_;
      ++i;
    } else if (c == '>') {
      ++octave_;
      ++i;
    } else if (c == 'r') {
      ++i;
      beat_ += ReadLength(text, &i);
    } else if ((c >= 'a' && c <= 'g') || c == 'x' || c == '(') {
      std::vector<int> pitches;
      if (c == '(') {
        int saved = octave_;
        ++i;
        while (i < text.size() && text[i] != ')') {
          char n = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
          if (n == '<') --octave_;
          else if (n == '>') ++octave_;
          else if (n >= 'a' && n <= 'g') {
            int p = 12 * (octave_ + 1) + NOTE_OFFSETS[n - 'a'];
            while (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '#' || text[i + 1] == '-')) {
              p += text[i + 1] == '-' ? -1 : 1;
              ++i;
            }
            pitches.push_back(p + transpose_);
          } else if (!std::isspace(static_cast<unsigned char>(n))) {
            *error = std::string("unexpected '") + n + "' in a chord at " + Where();
            return false;
          }
          ++i;
        }
        if (i >= text.size()) {
          *error = "chord without ')' at " + Where();
          return false;
        }
        ++i;
        octave_ = saved;
      } else {
        int p = 12 * (octave_ + 1) + (c == 'x' ? 0 : NOTE_OFFSETS[c - 'a']);
        ++i;
        while (i < text.size() && (text[i] == '+' || text[i] == '#' || text[i] == '-')) {
          p += text[i] == '-' ? -1 : 1;
          ++i;
        }
        pitches.push_back(p + (c == 'x' ? 0 : transpose_));
      }
      double len = ReadLength(text, &i);
      for (int p : pitches) events->push_back({instrument_, beat_, len * gate_, p, velocity_});
      beat_ += len;
    } else {
      *error = std::string("unexpected '") + text[i] + "' at " + Where();
      return false;
    }
  }
  if (!repeats.empty()) {
    *error = "'[' without ']'";
    return false;
  }
  return true;
}

bool MmlParser::Parse(const std::string& text, int instrument, std::vector<NoteEvent>* events, double* beats,
                      std::string* error) {
  std::string expanded;
  if (!Expand(text, 0, &expanded, error)) return false;
  instrument_ = instrument;
  beat_ = 0.0;
  if (!Run(expanded, events, error)) return false;
  *beats = beat_;
  return true;
}
