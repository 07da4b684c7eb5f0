// Rendering songs: where the loop restarts, how the seam joins, the section
// levels and the loudness a piece is set to; and the reader's complaints.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "audio_constants.h"
#include "song_reader.h"
#include "song_renderer.h"
#include "text_source.h"

namespace fs = std::filesystem;

namespace {

// Reads a song from source text; false with the reader's message on a mistake.
bool ReadSong(const std::string& text, Song* song, std::string* error) {
  fs::path path = fs::temp_directory_path() / ("kavun_song_test_" + std::to_string(::getpid()) + ".song");
  std::ofstream(path) << text;
  TextSource source;
  bool ok = source.Load(path.string(), error) && SongReader::Read(source, song, error);
  fs::remove(path);
  return ok;
}

Song MustRead(const std::string& text) {
  Song song;
  std::string error;
  EXPECT_TRUE(ReadSong(text, &song, &error)) << error;
  return song;
}

// Two bars of intro and four of loop, with an echo and a room whose tails run
// past the loop's end.
const char* const LOOPING = R"(
tempo 150
meter 4
intro 2
loop 4
echo 0.75 0.4
reverb 0.8 0.5 0.4
loudness -16
instrument lead square duty=0.3 pwm=0.5,0.1 release=0.3 volume=0.3 echo=0.4 reverb=0.5
instrument pad saw voices=4 detune=12 attack=0.2 release=0.8 cutoff=1500 volume=0.1 reverb=0.5
instrument kick drum=kick volume=0.6
track lead o5 l8 c d e f g a b > c | < b a g f e d c < b | [> c4 e4 g4 > c4 < < |]4
track pad o3 (ceg)1 | (dfa)1 | (ceg)1 | (dfa)1 | (eg b)1 | (dgb)1 |
track kick l4 x x x x | x x x x | [x r x r |]4
)";

double Rms(const std::vector<float>& s, int64_t from, int64_t to) {
  double e = 0.0;
  for (int64_t t = from; t < to; ++t) e += s[2 * t] * s[2 * t] + s[2 * t + 1] * s[2 * t + 1];
  return std::sqrt(e / (2.0 * (to - from)));
}

}  // namespace

TEST(SongRenderer, TheLoopRestartsOnABarLineAndTheEndLeadsIntoIt) {
  Song song = MustRead(LOOPING);
  RenderedSong r = SongRenderer::Render(song);
  ASSERT_TRUE(r.loops);
  double framesPerBar = 60.0 / song.tempo * song.meter * SAMPLE_RATE;
  int64_t frames = static_cast<int64_t>(r.samples.size() / 2);

  // The descriptor's milliseconds give exactly the restart frame, which is a
  // bar line of the music (counted after the few frames of lead-in silence).
  EXPECT_EQ(r.loopFrame, static_cast<int64_t>(r.loopMs) * 441 / 10);
  EXPECT_GE(r.leadFrames, 0);
  EXPECT_LT(r.leadFrames, 441);
  EXPECT_GT(r.loopBar, song.introBars);
  EXPECT_EQ(r.loopFrame - r.leadFrames, std::llround(r.loopBar * framesPerBar));
  for (int64_t t = 0; t < r.leadFrames; ++t) EXPECT_EQ(r.samples[2 * t], 0.0f);

  // The file ends one loop after the restart, and what precedes the end is
  // exactly what precedes the restart: the jump continues the waveform.
  EXPECT_EQ(frames - r.loopFrame, std::llround((song.introBars + song.loopBars) * framesPerBar) -
                                      std::llround(song.introBars * framesPerBar));
  const int64_t window = 8192;
  ASSERT_GT(r.loopFrame, window);
  for (int64_t i = 1; i <= window; ++i) {
    ASSERT_EQ(r.samples[2 * (frames - i)], r.samples[2 * (r.loopFrame - i)]) << i;
    ASSERT_EQ(r.samples[2 * (frames - i) + 1], r.samples[2 * (r.loopFrame - i) + 1]) << i;
  }
}

TEST(SongRenderer, APieceIsSetToItsLoudnessUnderItsPeakCeiling) {
  // Loud, sparse drum hits over a quiet hum: scaled to -16 LUFS their peaks
  // would pass full scale, so the ceiling has to bend them.
  Song song = MustRead(R"(
tempo 120
intro 0
loop 4
loudness -16 -1.5
instrument hum sine volume=0.05
instrument kick drum=kick volume=1
track hum o4 [(ceg)1 |]4
track kick l1 [x |]4
)");
  RenderedSong r = SongRenderer::Render(song);
  EXPECT_NEAR(r.loudness.integrated, -16.0, 0.05);
  EXPECT_LE(r.loudness.truePeak, -1.5);
  EXPECT_EQ(r.loopFrame, 0);
}

TEST(SongRenderer, SectionsSetTheLevelOfTheMixAndMoveBetweenLevelsSmoothly) {
  Song song = MustRead(R"(
tempo 120
intro 0
loop 8
peak 0.5
section loud 4 0
section soft 4 -12
instrument hum sine attack=0.001 release=0.001 volume=0.5
track hum o4 q100 [c1 |]8
)");
  RenderedSong r = SongRenderer::Render(song);
  int64_t bar = 2 * SAMPLE_RATE;  // 120 bpm, 4 beats
  double loud = Rms(r.samples, bar, 3 * bar), soft = Rms(r.samples, 5 * bar, 7 * bar);
  EXPECT_NEAR(20.0 * std::log10(soft / loud), -12.0, 0.2);

  // The level glides over a beat at each change, also from the last section
  // round into the first.
  double framesPerBeat = SAMPLE_RATE / 2.0;
  double biggestStep = 0.0;
  for (int64_t t = 1; t < 8 * bar; ++t) {
    biggestStep = std::max(biggestStep, std::fabs(SongRenderer::SectionGain(song, framesPerBeat, t) -
                                                  SongRenderer::SectionGain(song, framesPerBeat, t - 1)));
  }
  EXPECT_LT(biggestStep, 1e-4);
  EXPECT_NEAR(SongRenderer::SectionGain(song, framesPerBeat, 0), std::pow(10.0, -12.0 / 20.0), 1e-6);
  EXPECT_NEAR(SongRenderer::SectionGain(song, framesPerBeat, bar), 1.0, 1e-9);
}

TEST(SongReader, MistakesInTheNewKeywordsAreNamed) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tempo 120\nloop 4\nsection a 3\ninstrument x sine\ntrack x [c1 |]4\n", "the sections last 3 bars, the loop 4"},
      {"tempo 120\nloop 4\nsection a 1.5\n", "section needs a name, whole bars"},
      {"tempo 120\nloop 4\nreverb 0.5 0.5\n", "bad 'reverb' line"},
      {"tempo 120\nloop 4\nloudness 3\n", "bad 'loudness' line"},
      {"tempo 120\nloop 4\nloudness -16 high\n", "bad true peak ceiling"},
      {"tempo 120\nloop 4\ninstrument x saw voices=20\n", "voices=20"},
      {"tempo 120\nloop 4\ninstrument x square pwm=3\n", "pwm=3"},
      {"tempo 120\nloop 4\ninstrument x drum=gong\n", "unknown drum 'gong'"},
  };
  for (const Case& c : cases) {
    Song song;
    std::string error;
    EXPECT_FALSE(ReadSong(c.text, &song, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}
