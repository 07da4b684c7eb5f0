#include "song_reader.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "mml_parser.h"

// Song sources (content/music/*.song). "#" starts a comment.
//
//   tempo 132               beats per minute
//   meter 4                 beats per bar
//   intro 2                 bars played once at the start
//   loop 16                 bars that repeat for ever after the intro (0 or
//                           absent: the piece plays once, like a jingle)
//   echo 0.75 0.35          echo delay in beats and its feedback
//   reverb 0.6 0.5 0.3      the room: size and damping (0..1) and its level
//   section NAME 8 -3       the loop's next part: its bars and the level (dB)
//                           of the whole mix in it; the sections, in order,
//                           fill the loop exactly (absent: one part at 0 dB)
//   loudness -16 -1.5       set the finished piece to this integrated loudness
//                           (LUFS); its true peak must stay under the second
//                           figure (dBTP, default -1.5)
//   peak 0.8                without a loudness: the loudest sample of the piece
//   instrument NAME WAVE key=value ...
//       WAVE: sine triangle saw square noise crunch organ fm, or drum=KIND with
//       KIND kick snare hat openhat clap tom crash shaker timpani ride thunder.
//       keys: duty attack decay sustain release (seconds / level), volume, pan
//       (-1..1), detune (cents, adds a second oscillator), voices (oscillators
//       spread over the detune), pwm=RATE,DEPTH (pulse width swing),
//       vibrato=RATE,SEMITONES[,DELAY], cutoff (Hz, low-pass), q, envcut
//       (octaves the filter opens at the attack), ratio,index (fm), echo and
//       reverb (send levels), length (drum length factor)
//   define NAME [notes]     the rest of the line and the following lines are
//                           the text of macro $NAME
//   track INSTRUMENT [notes]  the same for one track of notes
//
// Lines after "define" or "track" up to the next keyword are note text in the
// notation of mml_parser.cpp. Every track must last intro + loop bars exactly.

namespace {

const char* const KEYWORDS[] = {"tempo",    "meter",    "intro",      "loop",   "echo",  "reverb",
                                "section",  "loudness", "peak",       "instrument", "define", "track"};

bool IsKeyword(const std::string& w) {
  for (const char* k : KEYWORDS) {
    if (w == k) return true;
  }
  return false;
}

bool ToNumber(const std::string& text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

bool ParseDrum(const std::string& name, DrumKind* out) {
  static const std::map<std::string, DrumKind> kinds = {
      {"kick", DrumKind::KICK}, {"snare", DrumKind::SNARE}, {"hat", DrumKind::HAT},
      {"openhat", DrumKind::OPEN_HAT}, {"clap", DrumKind::CLAP}, {"tom", DrumKind::TOM},
      {"crash", DrumKind::CRASH}, {"shaker", DrumKind::SHAKER}, {"timpani", DrumKind::TIMPANI},
      {"ride", DrumKind::RIDE}, {"thunder", DrumKind::THUNDER}};
  auto found = kinds.find(name);
  if (found == kinds.end()) return false;
  *out = found->second;
  return true;
}

}  // namespace

bool SongReader::ReadInstrument(const SourceLine& line, Instrument* inst, std::string* error) {
  if (line.words.size() < 3) {
    *error = "instrument needs a name and a wave";
    return false;
  }
  inst->name = line.words[1];
  for (size_t i = 2; i < line.words.size(); ++i) {
    const std::string& w = line.words[i];
    size_t eq = w.find('=');
    if (eq == std::string::npos) {
      if (w == "fm") {
        inst->wave = Waveform::SINE;
        inst->fmRatio = 2.0;
        inst->fmIndex = 1.0;
      } else if (!ParseWaveform(w, &inst->wave)) {
        *error = "unknown wave '" + w + "'";
        return false;
      }
      continue;
    }
    std::string key = w.substr(0, eq), value = w.substr(eq + 1);
    if (key == "drum") {
      if (!ParseDrum(value, &inst->drum)) {
        *error = "unknown drum '" + value + "'";
        return false;
      }
      continue;
    }
    std::vector<double> v;
    std::stringstream parts(value);
    std::string part;
    while (std::getline(parts, part, ',')) {
      double d;
      if (!ToNumber(part, &d)) {
        *error = "'" + w + "' is not a number";
        return false;
      }
      v.push_back(d);
    }
    if (v.empty()) {
      *error = "'" + w + "' has no value";
      return false;
    }
    if (key == "duty") inst->duty = static_cast<float>(v[0]);
    else if (key == "attack") inst->attack = v[0];
    else if (key == "decay") inst->decay = v[0];
    else if (key == "sustain") inst->sustain = v[0];
    else if (key == "release") inst->release = v[0];
    else if (key == "volume") inst->volume = v[0];
    else if (key == "pan") inst->pan = v[0];
    else if (key == "detune") inst->detuneCents = v[0];
    else if (key == "voices" && v[0] >= 1 && v[0] <= 8) inst->voices = static_cast<int>(v[0]);
    else if (key == "pwm" && v.size() == 2) {
      inst->pwmRate = v[0];
      inst->pwmDepth = v[1];
    }
    else if (key == "vibrato") {
      inst->vibratoRate = v[0];
      inst->vibratoDepth = v.size() > 1 ? v[1] : 0.2;
      inst->vibratoDelay = v.size() > 2 ? v[2] : 0.0;
    } else if (key == "cutoff") inst->cutoff = v[0];
    else if (key == "q") inst->q = v[0];
    else if (key == "envcut") inst->envCutoff = v[0];
    else if (key == "ratio") inst->fmRatio = v[0];
    else if (key == "index") inst->fmIndex = v[0];
    else if (key == "echo") inst->echo = v[0];
    else if (key == "reverb") inst->reverb = v[0];
    else if (key == "length") inst->drumDecay = v[0];
    else {
      *error = "unknown or out-of-range instrument key '" + w + "'";
      return false;
    }
  }
  return true;
}

bool SongReader::Read(const TextSource& source, Song* song, std::string* error) {
  std::map<std::string, std::string> macros;
  struct Track {
    std::string instrument;
    int line;
    std::string text;
  };
  std::vector<Track> tracks;
  std::string* body = nullptr;  // the macro or track that bare lines belong to
  for (const SourceLine& line : source.Lines()) {
    const std::string& key = line.words[0];
    std::string why;
    if (!IsKeyword(key)) {
      if (!body) {
        *error = source.Path() + ":" + std::to_string(line.number) + ": note text outside a track or define";
        return false;
      }
      body->append(line.text).push_back(' ');
      continue;
    }
    body = nullptr;
    double n = 0.0;
    bool numberOk = line.words.size() >= 2 && ToNumber(line.words[1], &n);
    if (key == "tempo" && numberOk) song->tempo = n;
    else if (key == "meter" && numberOk) song->meter = static_cast<int>(n);
    else if (key == "intro" && numberOk) song->introBars = static_cast<int>(n);
    else if (key == "loop" && numberOk) song->loopBars = static_cast<int>(n);
    else if (key == "peak" && numberOk) song->peak = n;
    else if (key == "loudness" && numberOk && n < 0.0 && line.words.size() <= 3) {
      song->loudness = n;
      if (line.words.size() == 3 && !ToNumber(line.words[2], &song->truePeakCeiling)) why = "bad true peak ceiling";
    } else if (key == "reverb" && numberOk && line.words.size() == 4) {
      song->roomSize = n;
      if (!ToNumber(line.words[2], &song->roomDamping) || !ToNumber(line.words[3], &song->roomLevel)) {
        why = "reverb needs size, damping and level";
      }
    } else if (key == "section" && line.words.size() >= 3 && line.words.size() <= 4) {
      SongSection section{line.words[1], 0, 0.0};
      double bars = 0.0;
      if (!ToNumber(line.words[2], &bars) || bars < 1 || bars > 10000 || bars != std::floor(bars) ||
          (line.words.size() == 4 && !ToNumber(line.words[3], &section.gainDb))) {
        why = "section needs a name, whole bars and a level in dB";
      }
      section.bars = static_cast<int>(bars);
      song->sections.push_back(section);
    } else if (key == "echo" && numberOk && line.words.size() == 3) {
      song->echoBeats = n;
      if (!ToNumber(line.words[2], &song->echoFeedback)) why = "echo feedback is not a number";
    } else if (key == "instrument") {
      Instrument inst;
      if (ReadInstrument(line, &inst, &why)) song->instruments.push_back(inst);
    } else if ((key == "define" || key == "track") && line.words.size() >= 2) {
      if (key == "define") {
        body = &macros[line.words[1]];
      } else {
        tracks.push_back({line.words[1], line.number, ""});
        body = &tracks.back().text;
      }
      // Note text may start on the same line, after the name.
      size_t at = line.text.find(line.words[1], line.text.find(key) + key.size()) + line.words[1].size();
      body->append(line.text.substr(at)).push_back(' ');
    } else {
      why = "bad '" + key + "' line";
    }
    if (!why.empty()) {
      *error = source.Path() + ":" + std::to_string(line.number) + ": " + why;
      return false;
    }
  }
  if (song->tempo <= 0.0 || song->meter <= 0 || song->TotalBeats() <= 0.0) {
    *error = source.Path() + ": needs a tempo, a meter and some bars";
    return false;
  }
  if (!song->sections.empty()) {
    int bars = 0;
    for (const SongSection& s : song->sections) bars += s.bars;
    if (bars != song->loopBars) {
      *error = source.Path() + ": the sections last " + std::to_string(bars) + " bars, the loop " +
               std::to_string(song->loopBars);
      return false;
    }
  }
  for (const Track& t : tracks) {
    int inst = song->FindInstrument(t.instrument);
    std::string where = source.Path() + ": track " + t.instrument + " (line " + std::to_string(t.line) + "): ";
    if (inst < 0) {
      *error = where + "unknown instrument";
      return false;
    }
    MmlParser parser(macros, song->meter);
    double beats = 0.0;
    std::string why;
    if (!parser.Parse(t.text, inst, &song->events, &beats, &why)) {
      *error = where + why;
      return false;
    }
    if (std::fabs(beats - song->TotalBeats()) > 1e-6) {
      std::ostringstream msg;
      msg << where << "lasts " << beats / song->meter << " bars, the song has " << song->TotalBeats() / song->meter;
      *error = msg.str();
      return false;
    }
  }
  return true;
}
