// The ending, reached the way a player reaches it: stage 4 started with
// --stage in the Priest's fixture room, the Priest beaten by its recorded
// replay (tests/data/replays/boss_priest.replay), then the ending played
// through: thirteen monster scenes with their captions between letterbox
// bars, four boss cards, the staff roll, a key press, the final results and
// the title. The fast-forward button halves the drawn frames; closing the
// window ends the game cleanly in every part.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scene/story_sandbox.h"

namespace {

// The Priest's fight, then this many pumps, holding `held` (e.g. "X").
std::string ThroughTheEnding(int pumps, const std::string& held, const std::string& after) {
  return RecordedReplay("boss_priest") + std::to_string(pumps) + (held.empty() ? "" : " " + held) + "\n" + after;
}

// The Priest's fixture room as stage 4, with the game's thirteen small
// maps the ending's monster scenes play on.
class EndingSandbox : public StorySandbox {
 public:
  explicit EndingSandbox(const std::string& name) : StorySandbox(name, "boss_priest", 600, {"boss_priest"}, 4) {
    Shell("cp '" + std::string(KAVUN_GAME_DIR) + "/map/'end[0-9]*.* '" + Path("map") + "/'");
  }
};

std::string Part(const std::string& line) { return Field(Field(line, "ending"), "part"); }

struct EndingRun {
  std::vector<std::string> captions;        // in the order first shown
  std::map<std::string, int> sceneFlips;    // flips of each monster scene and card, by caption and number
  std::vector<int> rollOrigins;
  int firstFlip = 0;                        // of the ending
  bool finalResults = false;
  bool backToTitle = false;
};

EndingRun Read(const std::vector<std::string>& trace) {
  EndingRun run;
  std::string shown;
  for (const std::string& line : trace) {
    const std::string part = Part(line);
    if (Field(line, "scene") == "6" && run.firstFlip == 0) run.firstFlip = std::stoi(Field(line, "f"));
    if (part == "\"scene\"" || part == "\"card\"") {
      const std::string ending = Field(line, "ending");
      const std::string key = Field(ending, "number") + Field(ending, "caption");
      if (key != shown) run.captions.push_back(Field(ending, "caption"));
      shown = key;
      ++run.sceneFlips[part + key];
    } else if (part == "\"roll\"") {
      run.rollOrigins.push_back(std::stoi(Field(Field(line, "ending"), "origin")));
    }
    if (Field(line, "screen") == "\"finalResults\"") run.finalResults = true;
    if (run.finalResults && Field(line, "scene") == "2") run.backToTitle = true;
  }
  return run;
}

TEST(EndingTest, BeatingThePriestPlaysTheWholeEndingThenTheResultsAndTheTitle) {
  EndingSandbox game("ending");
  ASSERT_EQ(game.Run(ThroughTheEnding(15000, "", "1 Z\n1500\n"), "", "--stage 4 --no-render"), 0);
  const std::vector<std::string> trace = game.Trace();
  const EndingRun run = Read(trace);
  ASSERT_GT(run.firstFlip, 0) << "the ending never came";
  const std::vector<std::string> expected = {
      "\"LOOPY\"",  "\"CUCU\"",       "\"GUGU\"",     "\"KUSA BOUZU\"", "\"PEND\"",          "\"IBEE\"",
      "\"BARLAS\"", "\"NEIBEE\"",     "\"YUKI BOUZU\"", "\"NALOOPY\"", "\"SHANGA\"",        "\"HONON\"",
      "\"GUGU\"",   "\"BARUMA\"",     "\"GUNBARLAS\"", "\"QUEEN CLUCHNE\"", "\"GUFA GUAS\""};
  EXPECT_EQ(run.captions, expected);
  // The roll: one pixel a flip from 480 until "AND YOU" (offset 4163)
  // reaches the middle of the screen.
  ASSERT_EQ(run.rollOrigins.size(), 4404u);
  EXPECT_EQ(run.rollOrigins.front(), 480);
  EXPECT_EQ(run.rollOrigins.back(), -3923);
  EXPECT_TRUE(run.finalResults);
  EXPECT_TRUE(run.backToTitle);
  // A monster scene: the bars open from the middle to 60 and 420, hold
  // there through the action and close again.
  std::vector<std::string> bars;
  for (const std::string& line : trace)
    if (Part(line) == "\"scene\"" && Field(Field(line, "ending"), "number") == "1")
      bars.push_back(Field(Field(line, "ending"), "letterbox"));
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars.front(), "[240,240]");
  EXPECT_EQ(bars[120], "[60,420]");
  EXPECT_EQ(bars.back(), "[240,240]");
}

TEST(EndingTest, FastForwardHalvesTheDrawnFramesOfScenesCardsAndRoll) {
  EndingSandbox normal("ending_normal");
  EndingSandbox fast("ending_fast");
  ASSERT_EQ(normal.Run(ThroughTheEnding(15000, "", ""), "", "--stage 4 --no-render"), 0);
  ASSERT_EQ(fast.Run(ThroughTheEnding(15000, "X", ""), "", "--stage 4 --no-render"), 0);
  const EndingRun slow = Read(normal.Trace());
  const EndingRun quick = Read(fast.Trace());
  // The first scene is under way when the button is first held.
  for (const char* part : {"\"scene\"2\"CUCU\"", "\"card\"1\"BARUMA\""}) {
    SCOPED_TRACE(part);
    ASSERT_GT(slow.sceneFlips.at(part), 0);
    EXPECT_NEAR(quick.sceneFlips.at(part), slow.sceneFlips.at(part) / 2, 3);
  }
  EXPECT_NEAR(static_cast<double>(quick.rollOrigins.size()), 2202.0, 1.0);
}

// A boss picture that cannot be read is a picture of height 0: its card
// still shows its caption for as long, and the roll goes on as ever.
TEST(EndingTest, AMissingBossPictureLeavesItsCaptionAndTheRest) {
  EndingSandbox game("ending_no_picture");
  game.CopyData("img");
  ASSERT_EQ(std::remove(game.Path("img/ending_boss_03.png").c_str()), 0);
  ASSERT_EQ(game.Run(ThroughTheEnding(15000, "", "1 Z\n1500\n"), "", "--stage 4 --no-render"), 0);
  const EndingRun run = Read(game.Trace());
  ASSERT_EQ(run.sceneFlips.count("\"card\"3\"QUEEN CLUCHNE\""), 1u);
  EXPECT_EQ(run.sceneFlips.at("\"card\"3\"QUEEN CLUCHNE\""), run.sceneFlips.at("\"card\"2\"GUNBARLAS\""));
  EXPECT_EQ(run.rollOrigins.size(), 4404u);
  EXPECT_TRUE(run.finalResults);
  EXPECT_TRUE(run.backToTitle);
}

// The replay running out is the window closing: in a monster scene, a
// boss card, the roll and the wait for a key after it, the game ends at
// once with status 0 and no results.
TEST(EndingTest, ClosingTheWindowInAnyPartEndsTheGame) {
  struct Cut {
    int pumps;         // after the Priest's replay, whose last pumps already reach the ending
    const char* part;  // of the last frame drawn
    bool rollDone;     // waiting for a key after the whole roll
  };
  for (const Cut& cut : {Cut{200, "\"scene\"", false}, Cut{7700, "\"card\"", false}, Cut{10500, "\"roll\"", false},
                         Cut{15000, "\"roll\"", true}}) {
    SCOPED_TRACE(cut.pumps);
    EndingSandbox game("ending_close");
    ASSERT_EQ(game.Run(ThroughTheEnding(cut.pumps, "", ""), "", "--stage 4 --no-render"), 0);
    const std::vector<std::string> trace = game.Trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(Field(trace.back(), "scene"), "6");
    EXPECT_EQ(Part(trace.back()), cut.part);
    const EndingRun run = Read(trace);
    EXPECT_EQ(!run.rollOrigins.empty() && run.rollOrigins.back() == -3923, cut.rollDone);
    EXPECT_FALSE(run.finalResults);
  }
}

// A shot taken without rendering shows what a rendered run shows, even of a
// frame that keeps pixels drawn flips before: the captions and cards held
// still, the bars opening and closing.
TEST(EndingTest, ShotsWithoutRenderingMatchRenderedShots) {
  const std::string replay = ThroughTheEnding(8000, "", "");
  EndingSandbox probe("ending_shots_probe");
  ASSERT_EQ(probe.Run(replay, "", "--stage 4 --no-render"), 0);
  // The first, second and last flips of each scene and card shown, and
  // one a second into it.
  std::map<std::string, std::vector<int>> flipsOf;
  std::vector<std::string> order;
  for (const std::string& line : probe.Trace()) {
    const std::string part = Part(line);
    if (part != "\"scene\"" && part != "\"card\"") continue;
    const std::string key = part + Field(Field(line, "ending"), "number");
    if (!flipsOf.count(key)) order.push_back(key);
    flipsOf[key].push_back(std::stoi(Field(line, "f")));
  }
  ASSERT_TRUE(flipsOf.count("\"card\"1")) << "the run ends before the first card";
  std::string shots;
  for (const std::string& key : order) {
    const std::vector<int>& f = flipsOf[key];
    for (int flip : {f.front(), f[1], f[std::min<size_t>(60, f.size() - 1)], f.back()}) {
      shots += (shots.empty() ? "" : ",") + std::to_string(flip);
    }
  }
  EndingSandbox plain("ending_shots_plain");
  EndingSandbox drawn("ending_shots_drawn");
  ASSERT_EQ(plain.Run(replay, "", "--stage 4 --no-render --shots " + shots + " --shot-dir " + plain.Path("")), 0);
  ASSERT_EQ(drawn.Run(replay, "", "--stage 4 --shots " + shots + " --shot-dir " + drawn.Path("")), 0);
  std::stringstream list(shots);
  std::string flip;
  while (std::getline(list, flip, ',')) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", std::stoi(flip));
    const std::string a = plain.Read(name), b = drawn.Read(name);
    ASSERT_FALSE(b.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs without rendering";
  }
}

}  // namespace
