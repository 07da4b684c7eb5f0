// The game in a window as a player hears it: stage 1's replay played with
// SDL's disk audio driver, which writes every sample the sound card would
// get to a file. Over the stage's music, its jingles and the torches' fire,
// no sample sits on full scale.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "scene/game_sandbox.h"

namespace {

TEST(DiskAudioTest, AStageOfPlayNeverClips) {
  GameSandbox game("disk_audio");
  const std::string replay = std::string(KAVUN_TEST_DATA) + "/replays/stage1.replay";
  // The title card's jingle, the stage's music and the first throw: five
  // seconds of a real-time window (where a mixer without headroom and
  // limiter had 86 samples on full scale).
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                              game.Path("audio.raw") + "' '" + game.Path("kavun") + "' --stage 1 --frames 300 --replay '" +
                              replay + "' > '" + game.Path("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.Read("out.txt");

  const std::string raw = game.Read("audio.raw");
  ASSERT_GT(raw.size(), 44100u * 4 * 3) << "less than three seconds of sound came out";
  size_t clipped = 0, loud = 0;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    const int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
    if (sample >= 32767 || sample <= -32767) ++clipped;
    if (sample >= 8000 || sample <= -8000) ++loud;
  }
  EXPECT_GT(loud, 0u) << "the run was silent: nothing was heard, so nothing was checked";
  EXPECT_EQ(clipped, 0u);
}

}  // namespace
