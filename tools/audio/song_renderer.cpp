#include "song_renderer.h"

#include <algorithm>
#include <cmath>

#include "audio_constants.h"
#include "drum_voice.h"
#include "note_voice.h"
#include "stereo_buffer.h"

namespace {

// The intro's buffer must hold its last notes' releases and echoes.
constexpr int64_t TAIL_FRAMES = 6 * SAMPLE_RATE;
// The restart point sits this far past the intro's last sound, so that the
// stretch just before it is pure loop, identical to the stretch before the end.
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

}  // namespace

void SongRenderer::RenderEvents(const Song& song, bool loopPart, double framesPerBeat, int64_t offsetFrames,
                                StereoBuffer& dry, StereoBuffer& send) {
  double introBeats = song.IntroBeats();
  uint32_t seed = 12345;
  for (const NoteEvent& e : song.events) {
    ++seed;
    bool inLoop = e.startBeat >= introBeats - 1e-9;
    if (inLoop != loopPart) continue;
    const Instrument& inst = song.instruments[e.instrument];
    double beat = loopPart ? e.startBeat - introBeats : e.startBeat;
    int64_t start = static_cast<int64_t>(std::llround(beat * framesPerBeat)) + offsetFrames;
    int64_t held = std::max<int64_t>(1, std::llround(e.lengthBeats * framesPerBeat));
    if (inst.drum != DrumKind::NONE) {
      DrumVoice::Render(inst, e.pitch, e.velocity, start, seed, dry, send);
    } else {
      NoteVoice::Render(inst, e.pitch, e.velocity, start, held, seed, dry, send);
    }
  }
}

void SongRenderer::ApplyEcho(StereoBuffer& send, int64_t delay, double feedback, StereoBuffer& dry) {
  // wet[t] = send[t - d] + feedback * wet[t - d]. On a circular buffer the sum is
  // run over several laps so the echoes of the loop's end settle into its start.
  int64_t n = send.Frames();
  int laps = send.Circular() ? 1 + static_cast<int>(std::ceil(8.0 * delay / n)) + 2 : 1;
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

RenderedSong SongRenderer::Render(const Song& song) {
  RenderedSong result;
  double framesPerBeat = 60.0 / song.tempo * SAMPLE_RATE;
  int64_t introFrames = std::llround(song.IntroBeats() * framesPerBeat);
  int64_t loopFrames = std::llround(song.LoopBeats() * framesPerBeat);
  int64_t echoDelay = std::llround(song.echoBeats * framesPerBeat);
  result.loops = loopFrames > 0;

  StereoBuffer intro(introFrames + TAIL_FRAMES, false);
  StereoBuffer introSend(introFrames + TAIL_FRAMES, false);
  RenderEvents(song, false, framesPerBeat, 0, intro, introSend);
  if (echoDelay > 0) ApplyEcho(introSend, echoDelay, song.echoFeedback, intro);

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
    StereoBuffer loopSend(loopFrames, true);
    RenderEvents(song, true, framesPerBeat, 0, loop, loopSend);
    if (echoDelay > 0) ApplyEcho(loopSend, echoDelay, song.echoFeedback, loop);
    if (song.introBars == 0) {
      result.loopFrame = 0;
      result.loopMs = 0;
    } else {
      result.loopMs = LoopMsAtOrAfter(std::max(introEnd, introFrames) + CLEAN_LEAD_FRAMES);
      result.loopFrame = static_cast<int64_t>(result.loopMs) * 441 / 10;
    }
    total = result.loopFrame + loopFrames;
    result.samples.assign(2 * total, 0.0f);
    for (int64_t t = 0; t < total; ++t) {
      float l = t < intro.Frames() ? intro.Left(t) : 0.0f;
      float r = t < intro.Frames() ? intro.Right(t) : 0.0f;
      if (t >= introFrames) {
        l += loop.Left(t - introFrames);
        r += loop.Right(t - introFrames);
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

  float peak = 0.0f;
  for (float s : result.samples) peak = std::max(peak, std::fabs(s));
  if (peak > 0.0f) {
    float scale = static_cast<float>(song.peak) / peak;
    for (float& s : result.samples) s *= scale;
  }
  return result;
}
