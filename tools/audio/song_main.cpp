// kavun_song SOURCE.song OUTPUT.mp3|OUTPUT.wav [DESCRIPTOR.txt NAME_IN_GAME]
// Renders one song. With a descriptor path it also writes the music descriptor
// the game reads: the sound file's name as the game opens it, the start time,
// the loop restart time (milliseconds) and the looping play type.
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

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: kavun_song SOURCE.song OUTPUT.mp3|OUTPUT.wav [DESCRIPTOR.txt NAME_IN_GAME]\n");
    return 2;
  }
  std::string error;
  TextSource source;
  Song song;
  if (!source.Load(argv[1], &error) || !SongReader::Read(source, &song, &error)) {
    std::fprintf(stderr, "kavun_song: %s\n", error.c_str());
    return 1;
  }
  RenderedSong rendered = SongRenderer::Render(song);
  std::string output = argv[2];
  bool written;
  if (EndsWith(output, ".wav")) {
    written = WavFile::Write(output, rendered.samples, 2);
  } else {
    std::vector<unsigned char> mp3;
    if (!Mp3Encoder::Encode(rendered.samples, &mp3, &error)) {
      std::fprintf(stderr, "kavun_song: %s: %s\n", output.c_str(), error.c_str());
      return 1;
    }
    written = WriteBytes(output, std::string(mp3.begin(), mp3.end()));
  }
  if (!written) {
    std::fprintf(stderr, "kavun_song: cannot write %s\n", output.c_str());
    return 1;
  }
  if (argc == 5) {
    if (!rendered.loops) {
      std::fprintf(stderr, "kavun_song: %s has no loop, so it needs no descriptor\n", argv[1]);
      return 1;
    }
    std::string text = std::string("filename=") + argv[4] + "\nstarttime=0\nlooptime=" +
                       std::to_string(rendered.loopMs) + "\nplaytype=DX_PLAYTYPE_LOOP\n";
    if (!WriteBytes(argv[3], text)) {
      std::fprintf(stderr, "kavun_song: cannot write %s\n", argv[3]);
      return 1;
    }
  }
  return 0;
}
