// The game's sounds and music as the build leaves them in the game folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "loudness_meter.h"
#include "platform/sound_file_decoder.h"

namespace fs = std::filesystem;

namespace {

struct ManifestEntry {
  std::string kind;  // "sfx" or "song"
  std::string source, output, descriptor;
};

std::vector<ManifestEntry> ReadManifest() {
  std::vector<ManifestEntry> entries;
  std::ifstream in(AUDIO_MANIFEST);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, '\t')) fields.push_back(f);
    fields.resize(4);
    entries.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return entries;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// A canonical 16-bit PCM WAV at 44 100 Hz whose data fills the file.
std::string WavProblem(const std::string& b) {
  if (b.size() < 46 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE") || b.compare(12, 4, "fmt ")) return "not RIFF/WAVE";
  if (U32(b, 4) != b.size() - 8) return "RIFF size wrong";
  uint16_t channels = U16(b, 22);
  if (U16(b, 20) != 1 || (channels != 1 && channels != 2)) return "not PCM mono/stereo";
  if (U32(b, 24) != 44100 || U16(b, 34) != 16) return "not 44100 Hz 16-bit";
  if (U16(b, 32) != channels * 2 || U32(b, 28) != 44100u * channels * 2) return "block align or byte rate wrong";
  if (b.compare(36, 4, "data") || U32(b, 40) != b.size() - 44 || U32(b, 40) == 0) return "data chunk wrong";
  return "";
}

// MPEG-1 Layer III frames at 44 100 Hz that tile the whole file, the first
// being the Info frame that tells decoders the encoder delay and padding.
std::string Mp3Problem(const std::string& b) {
  static const int KBPS[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  size_t at = 0;
  int frames = 0;
  while (at + 4 <= b.size()) {
    auto h = [&](size_t i) { return static_cast<uint8_t>(b[at + i]); };
    if (h(0) != 0xFF || (h(1) & 0xFE) != 0xFA) return "no MPEG-1 Layer III frame sync at byte " + std::to_string(at);
    int rate = KBPS[h(2) >> 4];
    if (rate == 0 || ((h(2) >> 2) & 3) != 0) return "bad bit rate or not 44100 Hz at byte " + std::to_string(at);
    size_t length = 144000u * rate / 44100 + ((h(2) >> 1) & 1);
    if (frames == 0 && b.substr(at + 4, length - 4).find("Info") == std::string::npos) return "no Info frame";
    at += length;
    ++frames;
  }
  if (at != b.size()) return "last frame cut short";
  return frames > 10 ? "" : "too few frames";
}

struct Descriptor {
  std::map<std::string, std::string> values;
  // As the game reads it: split at the first "=", value as it stands.
  explicit Descriptor(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      size_t eq = line.find('=');
      if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
};

// Decodes a sound the way the game loads it: 16-bit stereo at 44 100 Hz.
std::vector<int16_t> LoadAsTheGameDoes(const fs::path& path) {
  platform::Mixer::Pcm pcm = platform::DecodeSoundFile(path.string());
  return pcm ? *pcm : std::vector<int16_t>{};
}

const fs::path GAME_DIR = KAVUN_GAME_DIR;

// The timing lines of a song source: beats a minute, beats a bar, intro bars.
struct SongTiming {
  double tempo = 0.0;
  int meter = 4;
  int intro = 0;
  double FramesPerBar() const { return 60.0 / tempo * meter * 44100.0; }
};

SongTiming ReadTiming(const std::string& sourcePath) {
  SongTiming timing;
  std::ifstream in(sourcePath);
  std::string key;
  while (in >> key) {
    if (key == "tempo") in >> timing.tempo;
    else if (key == "meter") in >> timing.meter;
    else if (key == "intro") in >> timing.intro;
    std::getline(in, key);
  }
  return timing;
}

// The source a built file was rendered from, by its path in the game folder.
std::string SourceOf(const fs::path& output) {
  for (const ManifestEntry& e : ReadManifest()) {
    if (fs::u8path(e.output) == output) return e.source;
  }
  return "";
}

// Interleaved 16-bit stereo to the floats the loudness meter reads.
std::vector<float> ToFloats(const std::vector<int16_t>& pcm) {
  std::vector<float> out(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) out[i] = pcm[i] / 32768.0f;
  return out;
}

struct LoopingPiece {
  const char* name;
  double minimumLoopSeconds;
  bool needsRange;  // stage and endless pieces breathe: quiet and loud sections
};

const LoopingPiece LOOPING_PIECES[] = {
    {"stage01", 90, true}, {"stage02", 90, true}, {"stage03", 90, true}, {"stage04", 90, true},
    {"endless", 120, true}, {"boss01", 60, false}, {"boss02", 60, false}, {"boss03", 60, false},
    {"boss04", 60, false},
};

}  // namespace

// Every sound and piece of music the game opens, by its name in the game folder.
TEST(AudioData, EveryFileTheGameOpensIsAValidFileOfItsFormat) {
  const char* const names[] = {
      "snd/戦闘＿溜め.wav", "snd/武器＿剣.wav", "snd/tm2_fire003.wav", "snd/tm2_shoot003.wav",
      "snd/tm2_slash001.wav", "snd/pyoro36.wav", "snd/cursor32.wav", "snd/pi.wav",
      "snd/カーソル（固い）2.wav", "snd/アイテム＿アイテム使用.wav", "snd/arrow00.wav", "snd/bosu16.wav",
      "snd/fire01.wav", "snd/fire02.wav", "snd/足で＿逃げる.wav", "snd/boss01_walk_01.wav",
      "snd/boss01_walk_02.wav", "snd/雷系＿小さい雷.wav", "snd/魔物＿モンスター攻撃2.wav", "snd/風系＿かまいたち.wav",
      "snd/そのほか＿風を切る.wav", "snd/精神系＿精神波.wav", "snd/魔物＿かみつく2.wav", "snd/トラップ（とらばさみ）.wav",
      "snd/移動＿ワープ2.wav", "snd/魔法＿魔法2.wav", "snd/変化＿どろんと変身.wav", "snd/魔法＿魔法.wav",
      "snd/魔法＿魔法の矢.wav", "snd/bougyohansha.wav", "snd/変化＿分裂.wav", "snd/地系＿岩.wav",
      "snd/炎系＿火柱が走る.wav", "snd/cursor19.wav", "snd/光系＿フラッシュ.wav", "snd/炎系＿爆発2.wav",
      "snd/アイテム＿アイテム獲得小（拾う）.wav", "snd/byoro06.wav", "snd/loss01.wav", "snd/cursor12.wav",
      "snd/jingle-100125-get02-mp3.mp3", "snd/jingle-100125-logo02-mp3.mp3", "snd/jingle-090129-sleap01-mp3.mp3",
      "snd/ayashii07-chinjyuunomori_cut1.mp3", "snd/tanoshii26-131031-nandainoitteme-mp3_cut2.mp3",
      "bgm/yasashii04-070324-rengajikinomachinami-mp3.mp3", "bgm/tanoshii21-110124-mukautokorotekinashi-mp3.mp3",
      "bgm/yasashii02-061201-tsuchiijiri-mp3.mp3", "bgm/stage01.mp3", "bgm/stage02.mp3", "bgm/stage03.mp3",
      "bgm/stage04.mp3", "bgm/endless.mp3", "bgm/boss01.mp3", "bgm/boss02.mp3", "bgm/boss03.mp3", "bgm/boss04.mp3",
  };
  for (const char* name : names) {
    fs::path path = GAME_DIR / fs::u8path(name);
    std::string bytes = ReadBytes(path);
    std::string ext = path.extension().string();
    std::string problem = bytes.empty() ? "missing" : ext == ".wav" ? WavProblem(bytes) : Mp3Problem(bytes);
    EXPECT_EQ(problem, "") << name;
  }
}

TEST(AudioData, RenderingTheSourcesAgainGivesTheSameBytes) {
  fs::path dir = fs::temp_directory_path() / ("kavun_audio_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<ManifestEntry> entries = ReadManifest();
  ASSERT_GT(entries.size(), 40u);
  for (const ManifestEntry& e : entries) {
    fs::path out = dir / fs::u8path(e.output).filename();
    fs::path desc = dir / "descriptor.txt";
    std::string command = e.kind == "sfx" ? std::string(KAVUN_SFX) + " '" + e.source + "' '" + out.string() + "'"
                                          : std::string(KAVUN_SONG) + " '" + e.source + "' '" + out.string() + "'";
    if (!e.descriptor.empty()) {
      std::string original = Descriptor(e.descriptor).values["filename"];
      command += " '" + desc.string() + "' '" + original + "'";
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(ReadBytes(out) == ReadBytes(fs::u8path(e.output))) << e.output;
    if (!e.descriptor.empty()) {
      EXPECT_EQ(ReadBytes(desc), ReadBytes(e.descriptor)) << e.descriptor;
    }
  }
  fs::remove_all(dir);
}

// The stage and boss music: each descriptor names its file the way the game
// writes paths, plays looped, and restarts on a bar line at a point where the
// music is the same as just before the end, so the jump back is inaudible.
TEST(AudioData, MusicDescriptorsLoopWithoutASeamOnABarLine) {
  for (const LoopingPiece& piece : LOOPING_PIECES) {
    std::string name = piece.name;
    SCOPED_TRACE(name);
    Descriptor d(GAME_DIR / "bgm" / (name + ".txt"));
    EXPECT_EQ(d.values["filename"], std::string("bgm\\") + name + ".mp3");
    EXPECT_EQ(d.values["playtype"], "DX_PLAYTYPE_LOOP");
    int start = std::atoi(d.values["starttime"].c_str());
    int loop = std::atoi(d.values["looptime"].c_str());
    EXPECT_EQ(d.values["starttime"], std::to_string(start));
    EXPECT_EQ(d.values["looptime"], std::to_string(loop));

    std::string file = d.values["filename"];
    for (char& c : file) c = c == '\\' ? '/' : c;
    std::vector<int16_t> pcm = LoadAsTheGameDoes(GAME_DIR / file);
    ASSERT_FALSE(pcm.empty()) << file;
    int64_t frames = static_cast<int64_t>(pcm.size() / 2);
    int64_t loopFrame = static_cast<int64_t>(loop) * 44100 / 1000;  // as the mixer turns it into samples
    EXPECT_GE(start, 0);
    EXPECT_LT(start, loop);
    EXPECT_LT(loopFrame, frames);
    EXPECT_GE(frames - loopFrame, piece.minimumLoopSeconds * 44100) << "the looped part is too short";

    // The restart lies on the piece's bar grid: a bar line after the intro,
    // give or take the lead-in of under 10 ms that puts it on a whole millisecond.
    SongTiming timing = ReadTiming(SourceOf(GAME_DIR / file));
    ASSERT_GT(timing.tempo, 0.0);
    double bars = static_cast<double>(loopFrame) / timing.FramesPerBar();
    int bar = static_cast<int>(std::floor(bars));
    EXPECT_GT(bar, timing.intro);
    EXPECT_LT(loopFrame - std::llround(bar * timing.FramesPerBar()), 442) << "not on a bar line: bar " << bars;

    // The frames before the end and before the restart point must match (up to
    // the encoder's noise): then what follows the jump is what would follow the end.
    const int64_t window = 4096;
    ASSERT_GT(loopFrame, window);
    double diff = 0.0, level = 0.0;
    for (int64_t i = 0; i < 2 * window; ++i) {
      double a = pcm[2 * (frames - window) + i], b = pcm[2 * (loopFrame - window) + i];
      diff += (a - b) * (a - b);
      level += a * a;
    }
    EXPECT_GT(level, 0.0);
    EXPECT_LT(std::sqrt(diff / level), 0.25);

    // Across the seam the waveform moves on like the music: the step from the
    // last sample to the restart sample is no bigger than the steps the piece
    // itself takes nine times in ten (a restart a millisecond off, or a tail
    // cut short, jumps by several times that).
    for (int c = 0; c < 2; ++c) {
      std::vector<int> steps;
      for (int64_t t = loopFrame + 1; t < frames; ++t) steps.push_back(std::abs(pcm[2 * t + c] - pcm[2 * (t - 1) + c]));
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 9 / 10, steps.end());
      int typical = steps[steps.size() * 9 / 10];
      EXPECT_LE(std::abs(pcm[2 * loopFrame + c] - pcm[2 * (frames - 1) + c]), typical) << "channel " << c;
    }
  }
}

// Every piece of music as the game plays it, measured like a broadcast meter:
// one loudness for the whole soundtrack, peaks with headroom, and stage and
// endless pieces that rise and fall.
TEST(AudioData, TheSoundtrackSharesOneLoudnessWithHeadroomAndDynamics) {
  const double TARGET = -16.0;
  for (const ManifestEntry& e : ReadManifest()) {
    if (e.kind != "song") continue;
    fs::path path = fs::u8path(e.output);
    SCOPED_TRACE(path.filename().string());
    std::vector<int16_t> pcm = LoadAsTheGameDoes(path);
    ASSERT_FALSE(pcm.empty());
    LoudnessReading r = LoudnessMeter::Measure(ToFloats(pcm));
    EXPECT_NEAR(r.integrated, TARGET, 1.0);
    EXPECT_LE(r.truePeak, -1.0);
    for (const LoopingPiece& piece : LOOPING_PIECES) {
      if (piece.needsRange && path.stem() == piece.name) {
        EXPECT_GE(r.range, 3.0);
      }
    }
  }
}
