/*
 * Takes one setting from ini text, reading line by line without regard to sections.
 */
#include "shell/archive_key.h"

#include <fstream>
#include <sstream>

namespace {

std::string Trimmed(const std::string& text) {
  // The file is read in binary, so a CRLF line still ends in '\r' here.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::string ParseArchiveKey(const std::string& text) {
  std::istringstream in(text);
  std::string key;
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || Trimmed(line.substr(0, eq)) != "archive_key") continue;
    // The loop goes on, so the last matching line wins.
    key = Trimmed(line.substr(eq + 1));
  }
  return key;
}

std::string ReadArchiveKey(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return ParseArchiveKey(text.str());
}
