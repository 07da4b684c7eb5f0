// A replay plays back with the key bindings it was recorded with, whatever
// the player's config.dat says: a recording notes them in its header, and
// a replay without them (made before they were recorded) means the default
// keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/game_sandbox.h"

namespace {

const std::string kJumpOnC = ConfigBytes(4096, {200, 208, 203, 205, 44, 46, 57});
const std::string kKeysJumpOnC = "keys 4096 200 208 203 205 44 46 57 0 0 0 0 0 0 0\n";
// Stage 1's title card, then a walk with C pressed twice on the way.
const std::string kSteps = "150\n30 RIGHT\n12 RIGHT C\n40 RIGHT\n12 RIGHT C\n40\n";

// Whether JUMP was ever held: the sixth of the held counts the trace shows.
bool Jumped(const std::vector<std::string>& trace) {
  for (const std::string& line : trace) {
    std::string held = Field(Field(line, "input"), "held");
    for (int comma = 0; comma < 5 && !held.empty(); ++comma) held = held.substr(held.find(',') + 1);
    if (!held.empty() && held[0] != '0') return true;
  }
  return false;
}

TEST(ReplayBindingsTest, AReplayPlaysWithItsOwnBindingsWhateverConfigDatSays) {
  // Recorded by a player with JUMP on C.
  GameSandbox recorder("bindings_record");
  ASSERT_EQ(recorder.Run(kSteps, kKeysJumpOnC, "--stage 1 --no-render --record " + recorder.Path("rec.replay")), 0);
  const std::vector<std::string> recorded = recorder.Trace();
  EXPECT_TRUE(Jumped(recorded));
  EXPECT_EQ(Field(Field(recorded.back(), "input"), "codes"), "[200,208,203,205,44,46,57]");
  std::string recording = recorder.Read("rec.replay");
  ASSERT_NE(recording.find("\n" + kKeysJumpOnC), std::string::npos) << recording;

  // Played where config.dat holds the defaults: the same run.
  GameSandbox player("bindings_play");
  player.Write("config.dat", ConfigBytes(4096, {200, 208, 203, 205, 44, 45, 57}));
  ASSERT_EQ(player.Run(recording.substr(recording.find('\n') + 1), "", "--stage 1 --no-render"), 0);
  EXPECT_EQ(player.Trace(), recorded);

  // A replay without bindings means the default keys, even where config.dat
  // binds JUMP to C: C does nothing, and config.dat is left as it was.
  GameSandbox old("bindings_old");
  old.Write("config.dat", kJumpOnC);
  ASSERT_EQ(old.Run(kSteps, "", "--stage 1 --no-render --record " + old.Path("rec.replay")), 0);
  EXPECT_FALSE(Jumped(old.Trace()));
  EXPECT_EQ(Field(Field(old.Trace().back(), "input"), "codes"), "[200,208,203,205,44,45,57]");
  EXPECT_EQ(old.Read("config.dat"), kJumpOnC);
  EXPECT_NE(old.Read("rec.replay").find("\nkeys 4096 200 208 203 205 44 45 57 0 0 0 0 0 0 0\n"), std::string::npos);
}

}  // namespace
