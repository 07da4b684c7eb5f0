#include "song_renderer.h"

#include <algorithm>
#include <cmath>

#include "audio_constants.h"
#include "drum_voice.h"
#include "note_voice.h"
#include "reverb.h"
#include "soft_clipper.h"
#include "voice_outputs.h"

namespace {

// The intro's buffer must hold its last notes' releases, echoes and room.
constexpr int64_t TAIL_FRAMES = 8 * SAMPLE_RATE;
// The restart point sits at least this far past the intro's last sound, so that
// the stretch just before it is pure loop, identical to the stretch before the end.
constexpr int64_t CLEAN_LEAD_FRAMES = 8192;
// Below the quietest 16-bit step: what counts as silence when ending the intro's tail.
constexpr float SILENCE = 1.0f / 65536.0f;

// First millisecond value at or after `frame` whose sample position is
// unambiguous: ms ending in 5 puts floor(ms * 44.1) half a sample away from any
// rounding edge, however the player's code multiplies it out.
int LoopMsAtOrAfter(int64_t frame) {
  int ms = 5;
  while (static_cast<int64_t>(ms) * 441 / 10 < frame) ms += 10;
  return ms;
}

int64_t BarFrame(const Song& song, double framesPerBeat, int bar) {
  return std::llround(static_cast<double>(bar) * song.meter * framesPerBeat);
}

}  // namespace

void SongRenderer::RenderEvents(const Song& song, bool loopPart, double framesPerBeat, StereoBuffer& dry,
                                StereoBuffer& echo, StereoBuffer& room) {
  double introBeats = song.IntroBeats();
  uint32_t seed = 12345;
  VoiceOutputs out{dry, echo, room};
  for (const NoteEvent& e : song.events) {
    ++seed;
    bool inLoop = e.startBeat >= introBeats - 1e-9;
    if (inLoop != loopPart) continue;
    const Instrument& inst = song.instruments[e.instrument];
    double beat = loopPart ? e.startBeat - introBeats : e.startBeat;
    int64_t start = static_cast<int64_t>(std::llround(beat * framesPerBeat));
    int64_t held = std::max<int64_t>(1, std::llround(e.lengthBeats * framesPerBeat));
    if (inst.drum != DrumKind::NONE) {
      DrumVoice::Render(inst, e.pitch, e.velocity, start, seed, out);
    } else {
      NoteVoice::Render(inst, e.pitch, e.velocity, start, held, seed, out);
    }
  }
}

void SongRenderer::ApplyEcho(StereoBuffer& send, int64_t delay, double feedback, StereoBuffer& dry) {
  // wet[t] = send[t - d] + feedback * wet[t - d]. On a circular buffer the sum is
  // run over two laps (more on a loop shorter than eight echoes) so the
  // echoes of the loop's end settle into its start.
  int64_t n = send.Frames();
  int laps = send.Circular() ? 1 + static_cast<int>(std::ceil(8.0 * delay / n)) : 1;
  std::vector<float> left(n, 0.0f), right(n, 0.0f);
  for (int lap = 0; lap < laps; ++lap) {
    for (int64_t t = 0; t < n; ++t) {
      int64_t from = t - delay;
      float l = 0.0f, r = 0.0f;
      if (from >= 0 || send.Circular()) {
        int64_t w = ((from % n) + n) % n;
        // Cross the echo between the sides for width.
        l = static_cast<float>(send.Right(from) + feedback * right[w]);
        r = static_cast<float>(send.Left(from) + feedback * left[w]);
      }
      left[t] = l;
      right[t] = r;
    }
  }
  for (int64_t t = 0; t < n; ++t) dry.Add(t, left[t], right[t]);
}

double SongRenderer::SectionGain(const Song& song, double framesPerBeat, int64_t frame) {
  if (song.sections.empty()) return 1.0;
  size_t count = song.sections.size();
  int bar = 0;
  for (size_t i = 0; i < count; ++i) {
    int64_t start = BarFrame(song, framesPerBeat, bar);
    bar += song.sections[i].bars;
    if (frame >= BarFrame(song, framesPerBeat, bar) && i + 1 < count) continue;
    double to = song.sections[i].gainDb;
    double from = song.sections[(i + count - 1) % count].gainDb;
    double x = std::clamp(static_cast<double>(frame - start) / framesPerBeat, 0.0, 1.0);
    double db = from + (to - from) * x * x * (3.0 - 2.0 * x);
    return std::pow(10.0, db / 20.0);
  }
  return 1.0;
}

void SongRenderer::RenderPart(const Song& song, bool loopPart, double framesPerBeat, StereoBuffer& mix) {
  StereoBuffer echo(mix.Frames(), mix.Circular()), room(mix.Frames(), mix.Circular());
  RenderEvents(song, loopPart, framesPerBeat, mix, echo, room);
  int64_t echoDelay = std::llround(song.echoBeats * framesPerBeat);
  if (echoDelay > 0) ApplyEcho(echo, echoDelay, song.echoFeedback, mix);
  if (song.roomLevel > 0.0) Reverb(song.roomSize, song.roomDamping, song.roomLevel).Apply(room, mix);
  if (loopPart && !song.sections.empty()) {
    for (int64_t t = 0; t < mix.Frames(); ++t) mix.Scale(t, static_cast<float>(SectionGain(song, framesPerBeat, t)));
  }
}

void SongRenderer::SetLoudness(const Song& song, std::vector<float>& samples) {
  // Scale to the loudness, round the peaks off under the ceiling, and measure
  // again: the rounding takes a little loudness away, so a few passes settle it.
  double ceiling = std::pow(10.0, (song.truePeakCeiling - 0.5) / 20.0);
  SoftClipper clipper(ceiling * std::pow(10.0, -3.0 / 20.0), ceiling);
  double measured = LoudnessMeter::Integrated(samples);
  if (measured <= -69.0) return;
  double scale = std::pow(10.0, (song.loudness - measured) / 20.0);
  std::vector<float> shaped(samples.size());
  for (int pass = 0; pass < 4; ++pass) {
    for (size_t i = 0; i < samples.size(); ++i) shaped[i] = clipper.Process(static_cast<float>(samples[i] * scale));
    double now = LoudnessMeter::Integrated(shaped);
    if (std::fabs(now - song.loudness) < 0.02) break;
    scale *= std::pow(10.0, (song.loudness - now) / 20.0);
  }
  samples.swap(shaped);
}

RenderedSong SongRenderer::Render(const Song& song) {
  RenderedSong result;
  double framesPerBeat = 60.0 / song.tempo * SAMPLE_RATE;
  int64_t introFrames = BarFrame(song, framesPerBeat, song.introBars);
  int64_t loopFrames = BarFrame(song, framesPerBeat, song.introBars + song.loopBars) - introFrames;
  result.loops = song.loopBars > 0;

  StereoBuffer intro(introFrames + TAIL_FRAMES, false);
  RenderPart(song, false, framesPerBeat, intro);

  int64_t introEnd = 0;  // first frame after which the intro is silent
  for (int64_t t = intro.Frames() - 1; t >= 0; --t) {
    if (std::fabs(intro.Left(t)) > SILENCE || std::fabs(intro.Right(t)) > SILENCE) {
      introEnd = t + 1;
      break;
    }
  }

  int64_t total;
  if (result.loops) {
    StereoBuffer loop(loopFrames, true);
    RenderPart(song, true, framesPerBeat, loop);
    if (song.introBars > 0) {
      // The first bar line with only the loop sounding for a while before it;
      // a few milliseconds of silence at the start put it on a whole millisecond.
      int bar = song.introBars + 1;
      while (BarFrame(song, framesPerBeat, bar) < std::max(introEnd, introFrames) + CLEAN_LEAD_FRAMES) ++bar;
      int64_t barFrame = BarFrame(song, framesPerBeat, bar);
      result.loopMs = LoopMsAtOrAfter(barFrame);
      result.loopFrame = static_cast<int64_t>(result.loopMs) * 441 / 10;
      result.loopBar = bar;
      result.leadFrames = result.loopFrame - barFrame;
    }
    total = result.loopFrame + loopFrames;
    result.samples.assign(2 * total, 0.0f);
    for (int64_t t = result.leadFrames; t < total; ++t) {
      // The intro's tail ends where it fell silent: after that the file is
      // the loop alone, exactly as before the end.
      int64_t m = t - result.leadFrames;  // frames into the music
      float l = m < introEnd ? intro.Left(m) : 0.0f;
      float r = m < introEnd ? intro.Right(m) : 0.0f;
      if (m >= introFrames) {
        l += loop.Left(m - introFrames);
        r += loop.Right(m - introFrames);
      }
      result.samples[2 * t] = l;
      result.samples[2 * t + 1] = r;
    }
  } else {
    // A piece that plays once ends when its last notes have faded to -50 dB of
    // its peak; the game waits for some jingles to finish, so no long silence.
    float loudest = 0.0f;
    for (int64_t t = 0; t < intro.Frames(); ++t) loudest = std::max({loudest, std::fabs(intro.Left(t)), std::fabs(intro.Right(t))});
    int64_t audibleEnd = introFrames;
    for (int64_t t = intro.Frames() - 1; t >= introFrames; --t) {
      if (std::fabs(intro.Left(t)) > loudest * 0.003f || std::fabs(intro.Right(t)) > loudest * 0.003f) {
        audibleEnd = t + 1;
        break;
      }
    }
    int64_t fade = SAMPLE_RATE / 8;
    total = audibleEnd + fade;
    result.samples.assign(2 * total, 0.0f);
    for (int64_t t = 0; t < total && t < intro.Frames(); ++t) {
      float gain = t < audibleEnd ? 1.0f : static_cast<float>(total - t) / fade;
      result.samples[2 * t] = intro.Left(t) * gain;
      result.samples[2 * t + 1] = intro.Right(t) * gain;
    }
  }

  if (song.loudness < 0.0) {
    SetLoudness(song, result.samples);
  } else {
    float peak = 0.0f;
    for (float s : result.samples) peak = std::max(peak, std::fabs(s));
    float scale = peak > 0.0f ? static_cast<float>(song.peak) / peak : 1.0f;
    for (float& s : result.samples) s *= scale;
  }
  result.loudness = LoudnessMeter::Measure(result.samples);
  return result;
}
