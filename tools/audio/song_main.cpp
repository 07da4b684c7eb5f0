// kavun_song SOURCE.song OUTPUT.mp3|OUTPUT.wav [DESCRIPTOR.txt NAME_IN_GAME]
// kavun_song --report SOURCE.song
// Renders one song. With a descriptor path it also writes the music descriptor
// the game reads: the sound file's name as the game opens it, the start time,
// the loop restart time (milliseconds) and the looping play type. --report
// renders it without writing anything and prints its timing, sections and
// loudness.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mp3_encoder.h"
#include "song.h"
#include "song_reader.h"
#include "song_renderer.h"
#include "text_source.h"
#include "wav_file.h"

namespace {

// The size test must come first: for a shorter string the subtraction would wrap around and
// compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  // Binary mode keeps MP3 bytes and the descriptor's line ends from being translated on Windows.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so the file is closed even after a short write. It also flushes, so a full
  // disk may show up only here.
  return std::fclose(f) == 0 && ok;
}

void PrintReport(const Song& song, const RenderedSong& r) {
  // Seconds in a bar: at tempo 120 with 4 beats, 60 / 120 * 4 = 2.
  double bar = 60.0 / song.tempo * song.meter;
  double frames = static_cast<double>(r.samples.size() / 2);
  std::printf("tempo %g, %d beats a bar (%.3f s a bar)\n", song.tempo, song.meter, bar);
  std::printf("length %.1f s\n", frames / 44100.0);
  std::printf("intro bars 1-%d (%.1f s)\n", song.introBars, song.introBars * bar);
  if (r.loops) {
    std::printf("loop point %d ms, the start of bar %d\n", r.loopMs, r.loopBar + 1);
    std::printf("loop %d bars (%.1f s)\n", song.loopBars, song.loopBars * bar);
    // Bars are counted from 1 in the report. With an intro of 2 and two sections of 8, the ranges
    // are 3-10 and 11-18.
    int from = song.introBars + 1;
    for (const SongSection& s : song.sections) {
      std::printf("  section %-8s bars %d-%d (%.1f s) at %+.1f dB\n", s.name.c_str(), from, from + s.bars - 1,
                  s.bars * bar, s.gainDb);
      from += s.bars;
    }
  }
  std::printf("loudness %.1f LUFS, range %.1f LU, true peak %.1f dBTP\n", r.loudness.integrated, r.loudness.range,
              r.loudness.truePeak);
}

bool ReadSong(const char* path, Song* song) {
  std::string error;
  TextSource source;
  // Read runs only if Load succeeded, so `error` holds the message of the step that failed.
  if (source.Load(path, &error) && SongReader::Read(source, song, &error)) return true;
  std::fprintf(stderr, "kavun_song: %s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before the general argument count, because SOURCE and OUTPUT also make an argc of 3.
  if (argc == 3 && std::string(argv[1]) == "--report") {
    Song song;
    if (!ReadSong(argv[2], &song)) return 1;
    PrintReport(song, SongRenderer::Render(song));
    return 0;
  }
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr,
                 "usage: kavun_song SOURCE.song OUTPUT.mp3|OUTPUT.wav [DESCRIPTOR.txt NAME_IN_GAME]\n"
                 "       kavun_song --report SOURCE.song\n");
    return 2;
  }
  Song song;
  if (!ReadSong(argv[1], &song)) return 1;
  std::string error;
  RenderedSong rendered = SongRenderer::Render(song);
  // A loudness of 0 means the piece is set by its peak, so the ceiling applies only to negative
  // values. With a ceiling of -1.5, a true peak of -1.2 is refused. The test comes before any
  // output is opened, so a refused song leaves existing files as they were.
  if (song.loudness < 0.0 && rendered.loudness.truePeak > song.truePeakCeiling) {
    std::fprintf(stderr, "kavun_song: %s: at %g LUFS its true peak is %.2f dBTP, over the ceiling of %g dBTP: "
                 "soften the loudest hits or lower the loudness\n", argv[1], song.loudness, rendered.loudness.truePeak,
                 song.truePeakCeiling);
    return 1;
  }
  std::string output = argv[2];
  bool written;
  // The match is exact and case-sensitive; any other ending is encoded as MP3.
  if (EndsWith(output, ".wav")) {
    written = WavFile::Write(output, rendered.samples, 2);
  } else {
    std::vector<unsigned char> mp3;
    if (!Mp3Encoder::Encode(rendered.samples, &mp3, &error)) {
      std::fprintf(stderr, "kavun_song: %s: %s\n", output.c_str(), error.c_str());
      return 1;
    }
    // Built from a range, the string keeps zero bytes, and its size is the full length of the
    // stream.
    written = WriteBytes(output, std::string(mp3.begin(), mp3.end()));
  }
  if (!written) {
    std::fprintf(stderr, "kavun_song: cannot write %s\n", output.c_str());
    return 1;
  }
  // The sound file is already written by now, so it stays on disk if the descriptor is refused or
  // cannot be written.
  if (argc == 5) {
    if (!rendered.loops) {
      std::fprintf(stderr, "kavun_song: %s has no loop, so it needs no descriptor\n", argv[1]);
      return 1;
    }
    // Playback starts at 0, so the intro is heard once; looptime is where each repeat picks up.
    std::string text = std::string("filename=") + argv[4] + "\nstarttime=0\nlooptime=" +
                       std::to_string(rendered.loopMs) + "\nplaytype=DX_PLAYTYPE_LOOP\n";
    if (!WriteBytes(argv[3], text)) {
      std::fprintf(stderr, "kavun_song: cannot write %s\n", argv[3]);
      return 1;
    }
  }
  return 0;
}
