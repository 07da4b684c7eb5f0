/*
 * Walks the text piece by piece and hands each entry to take as soon as it is found. The current
 * section and the last key are carried from piece to piece: they tell where an entry belongs and
 * whether an indented line continues one. A single search finds both the separators and the inline
 * comments.
 */
#include "shell/ini_reader.h"

#include <cstring>

namespace {

// Pieces of a line longer than this are read as lines of their own.
constexpr size_t MAX_LINE = 199;
constexpr size_t MAX_SECTION = 49;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string Trim(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsSpace(s[begin])) ++begin;
  while (end > begin && IsSpace(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Where the first of stops is, or an inline comment (";" after a space)
// starts, or the end.
size_t FindStopOrComment(const std::string& s, size_t from, const char* stops) {
  // False at the start, so a ";" right at from is no comment: "k=;x" has the value ";x".
  bool afterSpace = false;
  for (size_t i = from; i < s.size(); ++i) {
    if (std::strchr(stops, s[i]) != nullptr && s[i] != '\0') return i;
    if (afterSpace && s[i] == ';') return i;
    afterSpace = IsSpace(s[i]);
  }
  return s.size();
}

}  // namespace

int ReadIni(const std::string& whole, const IniEntryHandler& take) {
  const std::string text = whole.substr(0, whole.find('\0'));
  std::string section, lastKey;
  int lineNumber = 0, firstBad = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = at;
    while (end < text.size() && end - at < MAX_LINE && text[end] != '\n') ++end;
    // The line end is taken only while there is room: a line of exactly 199 bytes leaves its "\n"
    // to be a blank piece with a number of its own.
    if (end < text.size() && text[end] == '\n' && end - at < MAX_LINE) ++end;
    std::string raw = text.substr(at, end - at);
    at = end;
    ++lineNumber;
    if (lineNumber == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    const bool indented = !raw.empty() && IsSpace(raw[0]);
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // Tested before "[", so an indented "[x]" after an entry is a value and opens no section.
    if (!lastKey.empty() && indented) {
      take(section, lastKey, line);
    } else if (line[0] == '[') {
      const size_t close = FindStopOrComment(line, 1, "]");
      if (close < line.size() && line[close] == ']') {
        section = line.substr(1, close - 1).substr(0, MAX_SECTION);
        lastKey.clear();
      } else if (firstBad == 0) {
        firstBad = lineNumber;
      }
    } else {
      const size_t sign = FindStopOrComment(line, 0, "=:");
      if (sign < line.size() && (line[sign] == '=' || line[sign] == ':')) {
        const std::string key = Trim(line.substr(0, sign));
        // In "k = v ; note" sign is 2 and the comment starts at 6, so the 3 bytes between them are
        // trimmed to "v".
        const std::string value = Trim(line.substr(sign + 1, FindStopOrComment(line, sign + 1, "") - sign - 1));
        lastKey = key.substr(0, MAX_SECTION);
        take(section, key, value);
      } else if (firstBad == 0) {
        firstBad = lineNumber;
      }
    }
  }
  return firstBad;
}
