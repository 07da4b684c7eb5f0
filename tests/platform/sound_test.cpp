// Sound files through the platform: files asked for ahead load without the
// disk once a wait or the flips before it have decoded them, deferred sounds
// are decoded at a flip, a wait or their first play, files left out of the
// list are let go, and a file loaded again is read afresh only when it
// changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "headless_platform.h"
#include "platform/platform.h"
#include "platform/sound_file_decoder.h"
#include "silent_wav.h"

namespace platform {
namespace {

std::string Temp(const std::string& name) { return ::testing::TempDir() + "sound_" + name; }

// A silent stereo WAV lasting `ms` milliseconds.
std::string WriteWav(const std::string& name, int ms) {
  const std::string path = Temp(name);
  std::ofstream(path, std::ios::binary) << SilentWav(ms * 441 / 10);
  return path;
}

// How long the sound plays, in milliseconds of the virtual clock: playing
// it normally blocks until it ends.
int PlayedMs(int sound) {
  const int start = GetMilliseconds();
  if (PlaySound(sound, PLAY_NORMAL, true) != 0) return -1;
  return GetMilliseconds() - start;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartHeadlessPlatform(), 0); }
  void TearDown() override { Shutdown(); }
};

// A WAV with its header and no sound data is a silent sound: it loads, plays
// for no time and never counts as playing (the copy of its no samples must
// not touch a null buffer, which the sanitizer build checks).
TEST_F(SoundTest, AWavWithoutSoundDataIsSilent) {
  const std::string path = WriteWav("empty.wav", 0);
  const int sound = LoadSound(path);
  ASSERT_GT(sound, 0);
  EXPECT_EQ(PlayedMs(sound), 0);
  EXPECT_EQ(PlaySound(sound, PLAY_LOOP, true), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  EXPECT_EQ(SetSoundPosition(44100, sound), 0);
  EXPECT_EQ(PlaySound(sound, PLAY_BACK, false), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
}

TEST_F(SoundTest, FilesAskedForAheadLoadWithoutTheDiskOnceAWaitHasPassed) {
  const std::string stage = WriteWav("stage.wav", 300), boss = WriteWav("boss.wav", 200);
  ASSERT_EQ(PreloadSounds({stage, boss, ""}), 0);
  WaitMs(1);  // a blocking screen's pause: the files are decoded now
  std::remove(stage.c_str());
  std::remove(boss.c_str());
  const int stageSound = LoadSound(stage);
  ASSERT_GT(stageSound, 0);
  EXPECT_EQ(PlayedMs(stageSound), 300);
  EXPECT_EQ(PlayMusic(boss, PLAY_BACK), 0);
  EXPECT_EQ(IsMusicPlaying(), 1);
  EXPECT_EQ(TakeStartedSounds(), (std::vector<std::string>{stage, boss}));
}

// A deferred sound reads its file at the next wait or at its first play,
// not when it is loaded; a file gone by then plays as silence.
TEST_F(SoundTest, ADeferredSoundIsDecodedAtTheNextWaitOrItsFirstPlay) {
  EXPECT_EQ(LoadSoundDeferred(Temp("missing.wav")), -1);
  const std::string waited = WriteWav("waited.wav", 120), played = WriteWav("played.wav", 80),
                    gone = WriteWav("gone.wav", 60);
  const int goneSound = LoadSoundDeferred(gone);
  ASSERT_GT(goneSound, 0);
  std::remove(gone.c_str());
  EXPECT_EQ(PlayedMs(goneSound), 0);
  EXPECT_EQ(PlaySound(goneSound, PLAY_LOOP, true), 0);
  EXPECT_EQ(IsSoundPlaying(goneSound), 0);

  const int waitedSound = LoadSoundDeferred(waited);
  ASSERT_GT(waitedSound, 0);
  WaitMs(1);
  std::remove(waited.c_str());
  EXPECT_EQ(PlayedMs(waitedSound), 120);

  const int playedSound = LoadSoundDeferred(played);
  ASSERT_GT(playedSound, 0);
  EXPECT_EQ(PlayedMs(playedSound), 80);
}

// Before any wait, the flips decode ahead a piece each: the deferred sounds
// first, then a file asked for, read whole at one flip and decoded a slice
// a flip from then on.
TEST_F(SoundTest, FlipsDecodeAheadWhatNoWaitHasYet) {
  const std::string effect = WriteWav("flip_effect.wav", 90), tune = Temp("flip_tune.mp3");
  {
    std::ifstream from(std::string(KAVUN_GAME_DIR) + "/snd/jingle-100125-logo02-mp3.mp3", std::ios::binary);
    std::ofstream(tune, std::ios::binary) << from.rdbuf();
  }
  const Mixer::Pcm whole = DecodeSoundFile(tune);
  ASSERT_TRUE(whole && !whole->empty());
  const int effectSound = LoadSoundDeferred(effect);
  ASSERT_GT(effectSound, 0);
  PreloadSounds({tune});
  Flip();
  std::remove(effect.c_str());
  EXPECT_EQ(PlayedMs(effectSound), 90);
  Flip();
  std::remove(tune.c_str());
  const int tuneSound = LoadSound(tune);
  ASSERT_GT(tuneSound, 0);
  const int wholeMs = static_cast<int>(whole->size() / 2 * 1000 / Mixer::RATE);
  EXPECT_NEAR(PlayedMs(tuneSound), wholeMs, 20);
}

TEST_F(SoundTest, AFileAskedForIsDecodedWhenLoadedBeforeAnyWait) {
  const std::string tune = WriteWav("early.wav", 250);
  PreloadSounds({tune});
  const int sound = LoadSound(tune);
  ASSERT_GT(sound, 0);
  std::remove(tune.c_str());
  EXPECT_EQ(PlayedMs(LoadSound(tune)), 250);  // kept: asked for ahead
}

TEST_F(SoundTest, FilesLeftOutOfTheListAreLetGoAtTheNextFlip) {
  const std::string old = WriteWav("old.wav", 100), next = WriteWav("next.wav", 100);
  PreloadSounds({old});
  WaitMs(1);
  PreloadSounds({next});
  Flip();
  std::remove(old.c_str());
  EXPECT_EQ(LoadSound(old), -1);
}

TEST_F(SoundTest, ASoundLoadedAgainIsReadAfreshOnlyWhenItsFileChanged) {
  const std::string path = WriteWav("again.wav", 100);
  const int first = LoadSound(path);
  ASSERT_GT(first, 0);
  DeleteSound(first);
  // Let go of and loaded again before a flip, as a catalogue reload does.
  const int second = LoadSound(path);
  EXPECT_EQ(PlayedMs(second), 100);
  // Rewritten while loaded: the new length plays; the old handle keeps its own.
  WriteWav("again.wav", 400);
  EXPECT_EQ(PlayedMs(LoadSound(path)), 400);
  EXPECT_EQ(PlayedMs(second), 100);
  // Gone from the disk: no longer loads, asked for or not.
  std::remove(path.c_str());
  EXPECT_EQ(LoadSound(path), -1);
}

// Formats the converter cannot stretch (a 1 Hz WAV aborted it) and music
// longer than a quarter of an hour are refused as damaged sounds; the rest
// decode to the mixer's 44 100 Hz stereo.
TEST(SoundFileTest, RatesAndLengthsBeyondTheLimitsAreRefused) {
  const struct {
    const char* name;
    int frames, channels;
    uint32_t rate;
    int bits;
    size_t samples;  // decoded, stereo; 0: refused
  } cases[] = {
      {"1 Hz", 64, 1, 1, 8, 0},
      {"3999 Hz", 3999, 1, 3999, 8, 0},
      {"4000 Hz, a second", 4000, 1, 4000, 8, 44100 * 2},
      {"8000 Hz stereo, a second", 8000, 2, 8000, 16, 44100 * 2},
      {"nine channels", 441, 9, 44100, 16, 0},
      {"a second over 15 minutes", (15 * 60 + 1) * 4000, 1, 4000, 8, 0},
  };
  const std::string path = Temp("limits.wav");
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << SilentWav(c.frames, c.channels, c.rate, c.bits);
    Mixer::Pcm pcm = DecodeSoundFile(path);
    if (c.samples == 0) {
      EXPECT_FALSE(pcm) << c.name;
    } else {
      ASSERT_TRUE(pcm) << c.name;
      EXPECT_NEAR(static_cast<double>(pcm->size()), static_cast<double>(c.samples), 16) << c.name;
    }
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace platform
