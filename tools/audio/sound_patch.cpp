#include "sound_patch.h"

#include <cstdlib>

// Sound effect sources (content/sfx/*.sfx). One keyword per line followed by
// its numbers; "#" comments. Times are in seconds, pitches and cutoffs in Hz.
//
// Whole-sound settings (before the first "layer"):
//   length S           total length; default the end of the longest layer
//   peak P             loudest sample of the finished sound, 0..1 (default 0.7)
//   seed N             noise seed
//   echo DELAY FEEDBACK  a fading repeat of the whole sound
//
// "layer" starts a voice; the keywords after it set that voice:
//   wave sine|triangle|saw|square|noise|crunch    duty D (square width)
//   start S            when the layer begins
//   attack S  hold S  decay S  curve C   envelope: rise, stay, fall (C > 1
//                      falls faster at first, like a struck object)
//   pitch F0 [F1]      exponential glide from F0 to F1 over the layer
//   notes N...  step S semitone steps on top of the pitch, S seconds each
//   vibrato RATE SEMITONES     tremolo RATE DEPTH
//   lowpass|highpass|bandpass F0 [F1]    q Q   filter with a cutoff glide
//   drive D            tanh saturation
//   volume V  pan P    level and stereo position (-1 left … 1 right)
//   repeat N INTERVAL [FADE]   play the layer N times (steps, rattles)
//   crackle RATE       random bursts, RATE per second (thunder, fire)

namespace {

bool Numbers(const SourceLine& line, size_t min, size_t max, std::vector<double>* out, std::string* error) {
  size_t n = line.words.size() - 1;
  if (n < min || n > max) {
    *error = "line " + std::to_string(line.number) + ": '" + line.words[0] + "' takes " + std::to_string(min) +
             (max > min ? " to " + std::to_string(max) : std::string()) + " numbers";
    return false;
  }
  out->clear();
  for (size_t i = 1; i < line.words.size(); ++i) {
    char* end = nullptr;
    double v = std::strtod(line.words[i].c_str(), &end);
    if (*end != '\0') {
      *error = "line " + std::to_string(line.number) + ": '" + line.words[i] + "' is not a number";
      return false;
    }
    out->push_back(v);
  }
  return true;
}

}  // namespace

bool SoundPatch::Read(const TextSource& source, std::string* error) {
  std::string why;
  std::vector<double> v;
  SoundLayer* layer = nullptr;
  for (const SourceLine& line : source.Lines()) {
    const std::string& key = line.words[0];
    bool ok = true;
    if (key == "layer") {
      layers.emplace_back();
      layer = &layers.back();
      continue;
    }
    if (key == "length") {
      ok = Numbers(line, 1, 1, &v, &why) && ((length = v[0]), true);
    } else if (key == "peak") {
      ok = Numbers(line, 1, 1, &v, &why) && ((peak = v[0]), true);
    } else if (key == "seed") {
      ok = Numbers(line, 1, 1, &v, &why) && ((seed = static_cast<unsigned>(v[0])), true);
    } else if (key == "echo") {
      ok = Numbers(line, 2, 2, &v, &why) && ((echoDelay = v[0]), (echoFeedback = v[1]), true);
    } else if (!layer) {
      why = "line " + std::to_string(line.number) + ": '" + key + "' outside a layer";
      ok = false;
    } else if (key == "wave") {
      ok = line.words.size() == 2 && ParseWaveform(line.words[1], &layer->wave);
      if (!ok) why = "line " + std::to_string(line.number) + ": unknown wave";
    } else if (key == "duty") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->duty = static_cast<float>(v[0])), true);
    } else if (key == "start") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->start = v[0]), true);
    } else if (key == "attack") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->attack = v[0]), true);
    } else if (key == "hold") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->hold = v[0]), true);
    } else if (key == "decay") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->decay = v[0]), true);
    } else if (key == "curve") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->curve = v[0]), true);
    } else if (key == "pitch") {
      ok = Numbers(line, 1, 2, &v, &why) && ((layer->pitchFrom = v[0]), (layer->pitchTo = v.back()), true);
    } else if (key == "notes") {
      ok = Numbers(line, 1, 64, &v, &why) && ((layer->notes = v), true);
    } else if (key == "step") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->step = v[0]), true);
    } else if (key == "vibrato") {
      ok = Numbers(line, 2, 2, &v, &why) && ((layer->vibratoRate = v[0]), (layer->vibratoDepth = v[1]), true);
    } else if (key == "tremolo") {
      ok = Numbers(line, 2, 2, &v, &why) && ((layer->tremoloRate = v[0]), (layer->tremoloDepth = v[1]), true);
    } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
      layer->filter = key == "lowpass" ? FilterMode::LOWPASS
                      : key == "highpass" ? FilterMode::HIGHPASS
                                          : FilterMode::BANDPASS;
      ok = Numbers(line, 1, 2, &v, &why) && ((layer->cutoffFrom = v[0]), (layer->cutoffTo = v.back()), true);
    } else if (key == "q") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->q = v[0]), true);
    } else if (key == "drive") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->drive = v[0]), true);
    } else if (key == "volume") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->volume = v[0]), true);
    } else if (key == "pan") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->pan = v[0]), true);
    } else if (key == "repeat") {
      ok = Numbers(line, 2, 3, &v, &why) &&
           ((layer->repeats = static_cast<int>(v[0])), (layer->interval = v[1]),
            (layer->repeatFade = v.size() > 2 ? v[2] : 1.0), true);
    } else if (key == "crackle") {
      ok = Numbers(line, 1, 1, &v, &why) && ((layer->crackle = v[0]), true);
    } else {
      why = "line " + std::to_string(line.number) + ": unknown keyword '" + key + "'";
      ok = false;
    }
    if (!ok) {
      *error = source.Path() + ": " + why;
      return false;
    }
  }
  if (layers.empty()) {
    *error = source.Path() + ": no layer";
    return false;
  }
  return true;
}
