/*
 * Runs small INI texts through ReadIni and checks two things: the entries its callback receives,
 * in order, and the number it returns. ReadAll joins each callback's arguments into one string, so
 * a whole read compares as a vector, and a new rule needs only a new row.
 */
#include "shell/ini_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Read {
  std::vector<std::string> entries;  // "section|key|value"
  // 0 when no line was bad, else the first bad line counted from 1: in "ok=1\nnot an entry" it is
  // 2.
  int firstBad = 0;
};

Read ReadAll(const std::string& text) {
  Read read;
  read.firstBad = ReadIni(text, [&](const std::string& section, const std::string& key, const std::string& value) {
    read.entries.push_back(section + "|" + key + "|" + value);
  });
  return read;
}

struct Case {
  const char* what;
  // A std::string, since a C string would end at the zero byte one row holds.
  std::string text;
  std::vector<std::string> entries;
  int firstBad;
};

// The rules players' kavun.ini files were written to; each row is one rule.
TEST(IniReaderTest, ReadsEachRuleOfTheFile) {
  // In the long row, "k=" and 197 v's make 199 bytes; "x=y" after them is expected as an entry of
  // its own.
  const Case cases[] = {
      {"spaces around key and value", " a  =  b c \r\n", {"|a|b c"}, 0},
      {"colon as the sign", "a: 1\n", {"|a|1"}, 0},
      {"comment lines", "; x\n# y\n   ; z\n\na=1", {"|a|1"}, 0},
      {"inline comment needs a space", "a = b ; c\nd = e;f\n", {"|a|b", "|d|e;f"}, 0},
      {"section kept as written", "[ s ]x\nk=v\n", {" s |k|v"}, 0},
      {"section cut to 49 bytes", "[" + std::string(60, 's') + "]\nk=v", {std::string(49, 's') + "|k|v"}, 0},
      {"continuation repeats the key", "k = 1\n  2 ; kept\n[s]\n  3\n", {"|k|1", "|k|2 ; kept"}, 4},
      {"byte order mark skipped", "\xEF\xBB\xBFk=v", {"|k|v"}, 0},
      {"first bad line counted, the rest read", "ok=1\nnot an entry\n[open\nb=2", {"|ok|1", "|b|2"}, 2},
      {"comment before the sign is bad", "k ; = v\n", {}, 1},
      {"stops at a zero byte", std::string("a=1\n", 4) + std::string(1, '\0') + "b=2", {"|a|1"}, 0},
      {"long line read in pieces", "k=" + std::string(197, 'v') + "x=y\n", {"|k|" + std::string(197, 'v'), "|x|y"}, 0},
  };
  for (const Case& c : cases) {
    const Read read = ReadAll(c.text);
    EXPECT_EQ(read.entries, c.entries) << c.what;
    EXPECT_EQ(read.firstBad, c.firstBad) << c.what;
  }
}

}  // namespace
