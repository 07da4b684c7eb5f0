#pragma once
#include <string>
#include <vector>

// A hand-written source file split into lines of whitespace-separated words.
// "#" starts a comment that runs to the end of the line; blank lines vanish.
// Each line remembers its number so readers can point at mistakes.
struct SourceLine {
  int number;
  std::vector<std::string> words;
  std::string text;  // the line without its comment, for readers that parse free text
};

class TextSource {
 public:
  // False (with a message in *error) when the file cannot be read.
  bool Load(const std::string& path, std::string* error);
  const std::vector<SourceLine>& Lines() const { return lines_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::vector<SourceLine> lines_;
};
