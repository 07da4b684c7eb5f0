// The trace stays valid JSON whatever the data files hold: strings are
// written as valid UTF-8, a byte that is not UTF-8 escaped as the character
// of its number, and a whole run on damaged files reads back line by line
// with a strict JSON reader.
#include "shell/trace_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "scene/game_sandbox.h"

namespace {

TEST(TraceWriterTest, StringsAreValidJsonWhateverTheirBytes) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"stage1_1", "\"stage1_1\""},
      {"a\"b\\c\n\x7f", "\"a\\\"b\\\\c\\u000a\\u007f\""},
      // Well-formed UTF-8 (a box text) stands as it is.
      {"\xe4\xb8\x8d\xe6\x98\x8e \xf0\x9f\x8e\xae", "\"\xe4\xb8\x8d\xe6\x98\x8e \xf0\x9f\x8e\xae\""},
      // Stray continuation, lone lead byte, sequence cut short by the end.
      {"\x80x\xc3", "\"\\u0080x\\u00c3\""},
      {"\xe4\xb8", "\"\\u00e4\\u00b8\""},
      // Overlong slash, a surrogate, past U+10FFFF, bytes never in UTF-8.
      {"\xc0\xaf", "\"\\u00c0\\u00af\""},
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
      {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
      {"\xfe\xff", "\"\\u00fe\\u00ff\""},
      // A lead byte followed by a good character keeps the character.
      {"\xe3" "\xe3\x81\x82", "\"\\u00e3\xe3\x81\x82\""},
  };
  for (const auto& c : cases) {
    const std::string json = JsonString(c.text);
    EXPECT_EQ(json, c.json);
    EXPECT_TRUE(nlohmann::json::accept(json)) << json;
  }
}

TEST(TraceWriterTest, ATraceOfDamagedFilesReadsBackAsStrictJson) {
  GameSandbox game("trace_damaged");
  game.CopyData("map");
  // Entries that are not UTF-8 in the first map's metadata: each is shown
  // in a box, whose text the trace copies.
  game.Write("map/stage1_1.txt", game.Read("map/stage1_1.txt") + " \xff\xfe\x80\xc3(bad)");
  ASSERT_EQ(game.Run("200\n", "", "--no-render --stage 1"), 0) << game.Read("out.txt");
  const std::vector<std::string> lines = game.Trace();
  ASSERT_FALSE(lines.empty());
  bool boxSeen = false;
  for (const std::string& line : lines) {
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    boxSeen = boxSeen || line.find("\\u00ff\\u00fe\\u0080\\u00c3(bad)") != std::string::npos;
  }
  EXPECT_TRUE(boxSeen);
}

// Story mode chosen on the title: while the first stage's title card shows,
// the title menu is gone and no map is open yet, so both are null; from the
// stage's first frame on, the map has its name.
TEST(TraceWriterTest, TheFirstTitleCardHasNoMenuAndNoMap) {
  GameSandbox game("trace_title_card");
  ASSERT_EQ(game.Run("30\n1 Z\n200\n", "", "--no-render"), 0) << game.Read("out.txt");
  bool cardSeen = false, stageSeen = false;
  for (const std::string& line : game.Trace()) {
    if (Field(line, "scene") != "3") continue;
    if (Field(line, "screen") == "\"stageTitle\"") {
      cardSeen = true;
      EXPECT_EQ(Field(line, "menu"), "null") << line;
      EXPECT_EQ(Field(line, "map"), "null") << line;
      EXPECT_EQ(Field(line, "lock"), "null") << line;
    } else if (cardSeen) {
      stageSeen = true;
      EXPECT_EQ(Field(line, "menu"), "null") << line;
      EXPECT_NE(Field(line, "map"), "null") << line;
      EXPECT_NE(Field(line, "map"), "\"\"") << line;
    }
  }
  EXPECT_TRUE(cardSeen);
  EXPECT_TRUE(stageSeen);
}

}  // namespace
