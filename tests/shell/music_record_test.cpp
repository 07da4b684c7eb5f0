// Music descriptors: how their lines are read (exact keys, values as they
// stand, unknown play types, later lines winning, Windows line ends), what
// a missing descriptor or sound leaves, restart / stop / resume, and music
// prepared ahead of a stage.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "shell/music_record.h"
#include "headless_platform.h"
#include "silent_wav.h"

namespace {

std::string Temp(const std::string& name) { return ::testing::TempDir() + "music_" + name; }

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A silent stereo WAV of the given length.
std::string WriteWav(const std::string& name, int frames) {
  std::string path = Temp(name);
  Write(path, SilentWav(frames));
  return path;
}

class MusicRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartHeadlessPlatform(), 0);
  }
  void TearDown() override { platform::Shutdown(); }

  // Loads a descriptor with these lines into a fresh record.
  MusicRecord Loaded(const std::string& lines) {
    std::string path = Temp("descriptor.txt");
    Write(path, lines);
    MusicRecord record;
    EXPECT_FALSE(record.Load(path));
    return record;
  }
};

TEST_F(MusicRecordTest, DescriptorLines) {
  struct Case {
    const char* lines;
    const char* fileName;
    int startTime, loopTime, playType;
  } cases[] = {
      {"filename=bgm\\stage01.mp3\nstarttime=1500\nlooptime=30000\nplaytype=DX_PLAYTYPE_LOOP\n", "bgm\\stage01.mp3", 1500,
       30000, 3},
      // A space before "=" makes another key; one after it belongs to the value.
      {"filename =a.mp3\nplaytype =DX_PLAYTYPE_LOOP\nfilename= b.mp3\n", " b.mp3", 0, 0, 0},
      {"playtype=DX_PLAYTYPE_BACK\nplaytype=LOOP\nplaytype=dx_playtype_loop\n", "", 0, 0, 1},
      {"playtype=DX_PLAYTYPE_LOOP\nplaytype=DX_PLAYTYPE_NORMAL\n", "", 0, 0, 0},
      {"starttime=5\nlooptime=9\nstarttime=7\nfilename=a\nfilename=b\n", "b", 7, 9, 0},
      {"starttime=soon\nlooptime=250ms\nno equals sign\nFILENAME=x\nvolume=3\n", "", 0, 250, 0},
      // Saved on Windows: the line ends do not become part of the values.
      {"filename=bgm\\a.mp3\r\nstarttime=12\r\nplaytype=DX_PLAYTYPE_LOOP\r\n", "bgm\\a.mp3", 12, 0, 3},
      // Times too large for an int are held to the largest (and smallest).
      {"starttime=99999999999\nlooptime=-99999999999\n", "", INT_MAX, INT_MIN, 0},
      {"starttime=2147483648\nlooptime=2147483647\n", "", INT_MAX, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    MusicRecord record = Loaded(c.lines);
    EXPECT_EQ(record.fileName, c.fileName) << c.lines;
    EXPECT_EQ(record.startTime, c.startTime) << c.lines;
    EXPECT_EQ(record.loopTime, c.loopTime) << c.lines;
    EXPECT_EQ(record.playType, c.playType) << c.lines;
    EXPECT_EQ(record.handle, -1) << c.lines;  // none of these sound files exist
  }
}

TEST_F(MusicRecordTest, AMissingDescriptorLeavesTheRecordResetAndSilent) {
  MusicRecord record = Loaded("filename=" + WriteWav("a.wav", 100) + "\nplaytype=DX_PLAYTYPE_LOOP\nstarttime=3\n");
  ASSERT_GT(record.handle, 0);
  EXPECT_FALSE(record.Load(""));  // an empty path changes nothing
  EXPECT_GT(record.handle, 0);
  EXPECT_TRUE(record.Load(Temp("no-such-descriptor.txt")));
  EXPECT_EQ(record.handle, 0);
  EXPECT_EQ(record.fileName, "");
  EXPECT_EQ(record.playType, 0);
  EXPECT_EQ(record.startTime, 0);
  record.Restart();
  EXPECT_FALSE(record.IsPlaying());
}

TEST_F(MusicRecordTest, RestartPlaysFromTheStartTimeAndResumeGoesOn) {
  std::string wav = WriteWav("long.wav", 44100 * 2);
  MusicRecord record = Loaded("filename=" + wav + "\nstarttime=1001\nlooptime=500\nplaytype=DX_PLAYTYPE_LOOP\n");
  record.Restart();
  EXPECT_TRUE(record.IsPlaying());
  EXPECT_EQ(platform::GetSoundPosition(record.handle), 44144);  // 1001 ms x 44.1, truncated
  platform::WaitMs(100);
  record.Stop();
  EXPECT_FALSE(record.IsPlaying());
  int stoppedAt = platform::GetSoundPosition(record.handle);
  EXPECT_GT(stoppedAt, 44144);
  record.Resume();
  EXPECT_TRUE(record.IsPlaying());
  EXPECT_EQ(platform::GetSoundPosition(record.handle), stoppedAt);
  record.Restart();
  EXPECT_EQ(platform::GetSoundPosition(record.handle), 44144);

  // Past the end a looped piece goes on from its loop time, not from its
  // start time: 1001 ms + 1100 ms of a 2000 ms piece is 101 ms past the
  // loop time of 500 ms.
  record.Restart();
  platform::WaitMs(1100);
  EXPECT_TRUE(record.IsPlaying());
  int looped = platform::GetSoundPosition(record.handle);
  EXPECT_GE(looped, 595 * 441 / 10);
  EXPECT_LE(looped, 607 * 441 / 10);

  // Loading the same descriptor again loads the sound afresh and lets the
  // old one go.
  int first = record.handle;
  EXPECT_FALSE(record.Load(Temp("descriptor.txt")));
  EXPECT_GT(record.handle, 0);
  EXPECT_NE(record.handle, first);
  EXPECT_EQ(platform::IsSoundPlaying(first), -1);
}

// A damaged descriptor's start or loop time far outside the track: the
// music plays from the track's start (and loops it whole), with no
// undefined conversion on the way (the sanitizer build checks float to int).
TEST_F(MusicRecordTest, TimesOutsideTheTrackPlayFromItsStart) {
  const std::string wav = WriteWav("short.wav", 4410);
  for (const char* times : {"starttime=2000000000\nlooptime=2000000000", "starttime=99999999999\nlooptime=99999999999",
                            "starttime=-2000000000\nlooptime=-5", "starttime=100\nlooptime=100000"}) {
    MusicRecord record = Loaded("filename=" + wav + "\n" + times + "\nplaytype=DX_PLAYTYPE_LOOP\n");
    record.Restart();
    EXPECT_TRUE(record.IsPlaying()) << times;
    const int position = platform::GetSoundPosition(record.handle);
    EXPECT_GE(position, 0) << times;
    EXPECT_LT(position, 4410) << times;
    platform::WaitMs(250);  // past the end of a 100 ms track: it loops
    EXPECT_TRUE(record.IsPlaying()) << times;
    EXPECT_LT(platform::GetSoundPosition(record.handle), 4410) << times;
  }
}

TEST_F(MusicRecordTest, ReadingADescriptorTouchesNoSound) {
  MusicRecord record = Loaded("filename=" + WriteWav("kept.wav", 100) + "\nplaytype=DX_PLAYTYPE_LOOP\n");
  const int handle = record.handle;
  record.Restart();
  Write(Temp("other.txt"), "filename=other.wav\nstarttime=40\n");
  EXPECT_FALSE(record.Read(Temp("other.txt")));
  EXPECT_EQ(record.fileName, "other.wav");
  EXPECT_EQ(record.startTime, 40);
  EXPECT_EQ(record.playType, 0);
  EXPECT_EQ(record.handle, handle);
  EXPECT_TRUE(record.IsPlaying());
  EXPECT_TRUE(record.Read(Temp("no-such-descriptor.txt")));
  EXPECT_EQ(record.fileName, "");
}

TEST_F(MusicRecordTest, EachStageHasItsBossMusic) {
  const struct {
    int stage;
    const char* descriptor;
  } cases[] = {{0, ""}, {1, "bgm\\boss01.txt"}, {2, "bgm\\boss02.txt"}, {3, "bgm\\boss03.txt"},
               {4, "bgm\\boss04.txt"}, {5, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(BossMusicDescriptor(c.stage), c.descriptor) << "stage " << c.stage;
}

// What a stage prepares loads in play without reading its sound file.
TEST_F(MusicRecordTest, PreparedMusicLoadsOnceDecodedWithoutItsSoundFile) {
  const std::string stageWav = WriteWav("prepared_stage.wav", 4410), bossWav = WriteWav("prepared_boss.wav", 2205);
  const std::string stage = Temp("prepared_stage.txt"), boss = Temp("prepared_boss.txt");
  Write(stage, "filename=" + stageWav + "\nplaytype=DX_PLAYTYPE_LOOP\n");
  Write(boss, "filename=" + bossWav + "\nplaytype=DX_PLAYTYPE_LOOP\n");
  PrepareMusic({stage, "", Temp("no-such-descriptor.txt"), boss});
  platform::WaitMs(2000);  // the stage's title card
  std::remove(stageWav.c_str());
  std::remove(bossWav.c_str());
  for (const std::string& descriptor : {stage, boss}) {
    MusicRecord record;
    EXPECT_FALSE(record.Load(descriptor)) << descriptor;
    EXPECT_GT(record.handle, 0) << descriptor;
    record.Restart();
    EXPECT_TRUE(record.IsPlaying()) << descriptor;
  }
  // The next stage's list lets them go.
  PrepareMusic({});
  platform::Flip();
  MusicRecord record;
  EXPECT_FALSE(record.Load(stage));
  EXPECT_EQ(record.handle, -1);
}

}  // namespace
