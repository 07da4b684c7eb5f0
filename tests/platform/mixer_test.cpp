// Sound playback positions: loops, resumes and the three playbacks per sound.
#include <gtest/gtest.h>

#include <vector>

#include "platform/mixer.h"

namespace platform {
namespace {

// A sound whose left channel counts its frames 0, 1, 2... so the output
// shows which frame each playback is at.
Mixer::Pcm Ramp(int frames) {
  auto pcm = std::make_shared<std::vector<int16_t>>();
  for (int i = 0; i < frames; ++i) {
    pcm->push_back(static_cast<int16_t>(i));
    pcm->push_back(0);
  }
  return pcm;
}

std::vector<int> Left(Mixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  std::vector<int> left;
  for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<size_t>(i) * 2]);
  return left;
}

TEST(MixerTest, ALoopStartsAtItsPositionAndRestartsAtTheLoopPoint) {
  Mixer mixer;
  int id = mixer.AddSound(Ramp(10));
  mixer.SetLoopStart(id, 6);
  mixer.SetPosition(id, 3);
  mixer.Play(id, true, false);
  EXPECT_EQ(Left(mixer, 12), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 6, 7, 8, 9, 6}));
  EXPECT_TRUE(mixer.IsPlaying(id));
}

TEST(MixerTest, AStoppedSoundResumesWhereItStopped) {
  Mixer mixer;
  int id = mixer.AddSound(Ramp(10));
  mixer.Play(id, false, true);
  mixer.Mix(nullptr, 4);  // no output: playbacks still move on
  mixer.Stop(id);
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_EQ(mixer.Position(id), 4);
  mixer.Play(id, false, false);
  EXPECT_EQ(Left(mixer, 8), (std::vector<int>{4, 5, 6, 7, 8, 9, 0, 0}));
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_EQ(mixer.Position(id), 0);  // played out: the next resume starts over
}

TEST(MixerTest, AFourthPlaybackTakesOverTheOldest) {
  Mixer mixer;
  int id = mixer.AddSound(Ramp(100));
  for (int i = 0; i < 3; ++i) {
    mixer.Play(id, false, true);
    mixer.Mix(nullptr, 10);
  }
  // Playbacks at 30, 20 and 10; the one at 30 is replaced by a new one at 0.
  mixer.Play(id, false, true);
  EXPECT_EQ(Left(mixer, 1), (std::vector<int>{20 + 10 + 0}));
  EXPECT_EQ(mixer.RemainingFrames(id), 100 - 1);  // the newest has furthest to go
}

TEST(MixerTest, VolumeScalesAndLoudSumsClip) {
  Mixer mixer;
  auto loud = std::make_shared<std::vector<int16_t>>(std::vector<int16_t>{30000, -30000});
  int a = mixer.AddSound(loud);
  int b = mixer.AddSound(loud);
  mixer.Play(a, false, true);
  mixer.Play(b, false, true);
  std::vector<int16_t> out(2);
  mixer.Mix(out.data(), 1);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
  mixer.SetVolume(a, 0);
  mixer.SetVolume(b, 51);
  mixer.Play(a, false, true);
  mixer.Play(b, false, true);
  mixer.Mix(out.data(), 1);
  EXPECT_EQ(out[0], 6000);
}

}  // namespace
}  // namespace platform
