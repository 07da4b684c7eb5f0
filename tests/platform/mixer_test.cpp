// Sound playback positions (loops, resumes and the three playbacks per
// sound), the two volumes, and the limiter that keeps loud sums from clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/mixer.h"
#include "platform/sound_file_decoder.h"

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

TEST(MixerTest, VolumeScalesAndLoudSumsStayUnderTheCeiling) {
  Mixer mixer;
  auto loud = std::make_shared<std::vector<int16_t>>(std::vector<int16_t>{30000, -30000});
  int a = mixer.AddSound(loud);
  int b = mixer.AddSound(loud);
  mixer.Play(a, false, true);
  mixer.Play(b, false, true);
  std::vector<int16_t> out(2);
  mixer.Mix(out.data(), 1);
  EXPECT_GT(out[0], Mixer::LIMIT_KNEE);
  EXPECT_LE(out[0], Mixer::LIMIT_CEILING);
  EXPECT_EQ(out[1], -out[0]) << "the limiter bends both ways alike";
  mixer.SetVolume(a, 0);
  mixer.SetVolume(b, 51);
  mixer.Play(a, false, true);
  mixer.Play(b, false, true);
  mixer.Mix(out.data(), 1);
  EXPECT_EQ(out[0], 6000) << "below the knee a sum passes untouched";
}

TEST(MixerTest, MusicAndEffectsFollowTheirOwnGains) {
  Mixer mixer;
  auto level = std::make_shared<std::vector<int16_t>>(std::vector<int16_t>{10000, 10000, 10000, 10000});
  int music = mixer.AddSound(level, true);
  int effect = mixer.AddSound(level, false);
  mixer.Play(music, true, true);
  mixer.Play(effect, true, true);
  const struct {
    float music, effects;
    int expected;
  } cases[] = {{1.0f, 1.0f, 20000}, {0.5f, 1.0f, 15000}, {1.0f, 0.0f, 10000}, {0.0f, 0.0f, 0}, {0.25f, 0.5f, 7500}};
  for (const auto& c : cases) {
    mixer.SetGroupGains(c.music, c.effects);
    EXPECT_EQ(Left(mixer, 1)[0], c.expected) << "music " << c.music << ", effects " << c.effects;
  }
}

// The loudest moment of play: the last boss's music with its flash, the
// explosions, a torch's fire and a hit over it, at the game's full volume.
// The plain sum of those samples clips; what the mixer gives out never sits
// on full scale, not even for one sample.
TEST(MixerTest, EffectsOverLoudMusicNeverClip) {
  const std::string game = KAVUN_GAME_DIR;
  Mixer::Pcm music = DecodeSoundFile(game + "/bgm/boss04.mp3");
  ASSERT_TRUE(music && !music->empty());
  std::vector<Mixer::Pcm> effects;
  for (const char* name : {"snd/光系＿フラッシュ.wav", "snd/炎系＿爆発2.wav", "snd/炎系＿火柱が走る.wav", "snd/fire01.wav",
                           "snd/tm2_shoot003.wav", "snd/地系＿岩.wav"}) {
    effects.push_back(DecodeSoundFile(game + "/" + name));
    ASSERT_TRUE(effects.back() && !effects.back()->empty()) << name;
  }

  constexpr int SECONDS = 6, BLOCK = 1024;
  Mixer mixer;
  mixer.SetGroupGains(Mixer::HEADROOM, Mixer::HEADROOM);
  int m = mixer.AddSound(music, true);
  mixer.Play(m, true, true);
  std::vector<int> ids;
  for (const Mixer::Pcm& pcm : effects) ids.push_back(mixer.AddSound(pcm));

  std::vector<int16_t> out(BLOCK * 2);
  int64_t mixed = 0, rawClipped = 0, clipped = 0, peak = 0;
  for (int block = 0; mixed < Mixer::RATE * SECONDS; ++block) {
    // Every effect starts again every few blocks, three at a time at most.
    for (size_t i = 0; i < ids.size(); ++i)
      if (block % 7 == static_cast<int>(i)) mixer.Play(ids[i], false, true);
    mixer.Mix(out.data(), BLOCK);
    for (int16_t sample : out) {
      if (sample >= 32767 || sample <= -32767) ++clipped;
      peak = std::max<int64_t>(peak, sample < 0 ? -sample : sample);
    }
    mixed += BLOCK;
  }
  // The same moment summed plainly, to show the fixture is loud enough.
  for (int64_t i = 0; i < static_cast<int64_t>(music->size()) && i < Mixer::RATE * 2; ++i) {
    int64_t sum = static_cast<int64_t>((*music)[static_cast<size_t>(i)]) * 4 / 5;
    for (const Mixer::Pcm& pcm : effects)
      if (i < static_cast<int64_t>(pcm->size())) sum += static_cast<int64_t>((*pcm)[static_cast<size_t>(i)]) * 4 / 5;
    if (sum > 32767 || sum < -32768) ++rawClipped;
  }
  EXPECT_GT(rawClipped, 0) << "the fixture is not loud enough to clip unlimited";
  EXPECT_EQ(clipped, 0);
  EXPECT_LE(peak, Mixer::LIMIT_CEILING);
}

}  // namespace
}  // namespace platform
