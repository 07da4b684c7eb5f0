/*
 * Writes the state of the game as one line of JSON per WriteFrame call. Open comes first, since
 * WriteFrame does nothing without a file. Small helpers each return one finished JSON value, and
 * WriteFrame joins them in a fixed order, so the top-level keys are the same on every line and a
 * missing thing shows as null or an empty list. The values are read straight from the game's
 * shared state, so a line shows the moment of the call.
 */
#include "shell/trace_writer.h"

#include <cmath>

#include "map/map.h"
#include "input/input.h"
#include "input/option_screen.h"
#include "input/option_settings.h"
#include "platform/platform.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "player/attack.h"
#include "player/player.h"
#include "scene/ending.h"
#include "scene/shown_screen.h"
#include "map/map_data_endless.h"
#include "scene/endless_mode.h"
#include "scene/story_mode.h"
#include "scene/title_screen.h"
#include "shell/game_state.h"
#include "shell/music_record.h"

namespace {

// The length of the well-formed UTF-8 sequence starting at text[at], or 0
// when the bytes there are not one (a stray continuation byte, a sequence
// cut short, an overlong form, a surrogate, a code point past U+10FFFF).
size_t Utf8SequenceLength(const std::string& text, size_t at) {
  // Reads 0 past the end of the text. 0 lies below every range tested here, so a sequence cut
  // short fails like any other bad byte and needs no length check.
  const auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Only the second byte has a range that depends on the lead. E0 80 AF, an overlong "/", is
    // refused here because 0x80 is below 0xA0.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (size_t length = Utf8SequenceLength(text, i)) {
      out.append(text, i, length);
      // Steps over the whole sequence; going on by one byte would meet its continuation bytes
      // alone and escape them as damage.
      i += length;
    } else {
      // A byte of a damaged file's name or text that is not UTF-8: written
      // as the character of the same number, so the line stays valid UTF-8
      // and the byte can still be told.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
    }
  }
  return out + "\"";
}

// JSON has no NaN or infinity, so these become null. Nine significant digits are enough to read
// back the same float: 0.1f is written as 0.100000001.
std::string JsonFloat(float value) {
  if (!std::isfinite(value)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  return buf;
}

namespace {

const char* Bool(bool b) { return b ? "true" : "false"; }

// Works on any container with size() and an index whose elements std::to_string takes. Two
// elements 3 and 5 give [3,5], an empty one gives [].
template <typename List>
std::string JsonInts(const List& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

std::string MenuField() {
  // A menu killed by its scene's end lingers until the next sprite pass
  // (the story's first title card is drawn before one): it no longer shows.
  if (shownTitleScreen && shownTitleScreen->alive) return std::to_string(shownTitleScreen->selected);
  // The title menu comes first: the option cursor is written only when no live title screen is
  // shown.
  if (shownOptionScreen && shownOptionScreen->alive) return std::to_string(shownOptionScreen->cursor);
  return "null";
}

// Tests only the pointer, not alive as MenuField does, so a killed screen is still described while
// the pointer is set. creditsSetting is a global; the other values come from the screen.
std::string OptionsField() {
  if (!shownOptionScreen) return "null";
  const OptionSettings& settings = shownOptionScreen->settings;
  const KeyConfig& config = settings.keyConfig;
  return "{\"scale\":" + JsonFloat(static_cast<float>(settings.windowScale)) +
         ",\"creditsSetting\":" + std::to_string(creditsSetting) + ",\"device\":" + std::to_string(config.device) +
         ",\"codes\":" + JsonInts(config.codes) + ",\"kinds\":" + JsonInts(config.kinds) +
         ",\"capturing\":" + JsonInts(shownOptionScreen->capturing) + "}";
}

// Null at the same times as OptionsField. moreCursor is a separate position from the cursor that
// MenuField writes.
std::string MoreOptionsField() {
  if (!shownOptionScreen) return "null";
  const PlayerSettings& player = shownOptionScreen->settings.player;
  return "{\"page\":" + std::to_string(shownOptionScreen->page) +
         ",\"cursor\":" + std::to_string(shownOptionScreen->moreCursor) +
         ",\"musicVolume\":" + std::to_string(player.musicVolume) +
         ",\"effectsVolume\":" + std::to_string(player.effectsVolume) +
         ",\"integerScaling\":" + Bool(player.integerScaling) + ",\"reduceFlashing\":" + Bool(player.reduceFlashing) +
         "}";
}

// Null until an input is watched. The pointer is not owned, so the Input must outlive the writing;
// RunGame declares it before the trace. Only the first key configuration and the first set of held
// buttons are written, and both must exist.
std::string InputField(const Input* input) {
  if (!input) return "null";
  const KeyConfig& config = input->keyConfigs[0];
  return "{\"device\":" + std::to_string(config.device) + ",\"codes\":" + JsonInts(config.codes) +
         ",\"kinds\":" + JsonInts(config.kinds) + ",\"held\":" + JsonInts(input->held[0]) + "}";
}

std::string PlayerField() {
  if (playerList.empty()) return "null";
  // Only the first listed player is described. Its position and facing come from the globals
  // playerPos and playerFacingRight, the rest from the object itself.
  const Player& p = **playerList.begin();
  return "{\"x\":" + JsonFloat(playerPos.first) + ",\"y\":" + JsonFloat(playerPos.second) +
         ",\"vx\":" + JsonFloat(p.vx) + ",\"vy\":" + JsonFloat(p.vy) + ",\"state\":" + std::to_string(p.state) +
         ",\"life\":" + std::to_string(p.life) + ",\"power\":" + std::to_string(p.power) +
         ",\"invincible\":" + std::to_string(p.invincible) + ",\"onGround\":" + Bool(p.onGround) +
         ",\"facingRight\":" + Bool(playerFacingRight) + "}";
}

std::string EnemiesField() {
  std::string out = "[";
  // out holds just "[" before the first enemy, so a size above 1 means a comma is due. One enemy
  // of kind 3 at (10, 20) with life 2 gives [[3,10,20,2]].
  for (const Enemy* e : enemyList)
    out += (out.size() > 1 ? ",[" : "[") + std::to_string(e->kind) + "," + JsonFloat(e->x) + "," + JsonFloat(e->y) +
           "," + std::to_string(e->life) + "]";
  return out + "]";
}

// Same form as EnemiesField but with three numbers per entry: kind, x and y.
std::string AttacksField() {
  std::string out = "[";
  for (const Attack* a : attackList)
    out += (out.size() > 1 ? ",[" : "[") + std::to_string(a->kind) + "," + JsonFloat(a->x) + "," + JsonFloat(a->y) + "]";
  return out + "]";
}

std::string ItemsField() {
  std::string out = "[";
  for (const Item* i : itemList)
    out += (out.size() > 1 ? ",[" : "[") + std::to_string(i->kind) + "," + JsonFloat(i->x) + "," + JsonFloat(i->y) + "]";
  return out + "]";
}

// What the ending shows, or null outside it.
std::string EndingField() {
  // "number" and "caption" are shared by scenes and cards, so a reader has to look at "part" to
  // tell them apart.
  const EndingProgress& e = endingProgress;
  switch (e.part) {
    case EndingProgress::SCENE:
      return "{\"part\":\"scene\",\"number\":" + std::to_string(e.number) + ",\"caption\":" + JsonString(e.caption) +
             ",\"letterbox\":[" + std::to_string(e.top) + "," + std::to_string(e.bottom) + "]}";
    case EndingProgress::CARD:
      return "{\"part\":\"card\",\"number\":" + std::to_string(e.number) + ",\"caption\":" + JsonString(e.caption) + "}";
    case EndingProgress::ROLL:
      return "{\"part\":\"roll\",\"origin\":" + std::to_string(e.origin) + "}";
    default:
      return "null";
  }
}

// The volume of a music slot's sound, or null before its first load.
std::string MusicVolume(const MusicRecord& music) {
  // A handle of 0 (nothing loaded) or -1 (failed load) and a negative answer from the platform all
  // end as null, while a volume of 0 is written as 0.
  int volume = music.handle > 0 ? platform::GetSoundVolume(music.handle) : -1;
  return volume >= 0 ? std::to_string(volume) : std::string("null");
}

std::string MusicEntry(const MusicRecord& music) {
  // MusicRecord::Load stores the path before it reads the file, so a descriptor that could not be
  // opened is still named here, with false beside it. JsonString doubles the backslash:
  // ["bgm\\boss02.txt",true].
  std::string name = music.descriptor.empty() ? "null" : JsonString(music.descriptor);
  return "[" + name + "," + Bool(music.IsPlaying()) + "]";
}

std::string RunField() {
  const EndlessMode* run = runningEndless;
  if (!run) return "null";
  // -1 stays when there is no map or its data is not a MapDataEndless; the cast then gives null.
  int blocks = -1;
  if (currentMap)
    if (const auto* endless = dynamic_cast<const MapDataEndless*>(currentMap->data.get()))
      blocks = static_cast<int>(endless->lastBlock);
  const EndlessSpawner& spawner = run->spawner;
  return std::string("{\"ready\":") + Bool(run->ready) + ",\"distance\":" + std::to_string(run->runDistance) +
         ",\"best\":" + std::to_string(run->bestDistance) + ",\"level\":" + std::to_string(run->level) +
         ",\"section\":" + std::to_string(run->section) + ",\"leftLimit\":" + std::to_string(run->leftLimit) +
         ",\"safePoint\":[" + JsonFloat(run->safePoint.first) + "," + JsonFloat(run->safePoint.second) + "]" +
         ",\"countdown\":" + std::to_string(spawner.countdown) + ",\"interval\":[" +
         std::to_string(spawner.minInterval) + "," + std::to_string(spawner.maxInterval) + "]" +
         ",\"spawned\":" + std::to_string(spawner.lastKind) + ",\"blocks\":" + std::to_string(blocks) +
         ",\"held\":" + std::to_string(currentMap ? currentMap->spawned.size() : 0) + "}";
}

}  // namespace

// Standard output is not this object's to close. After a failed write file_ is already null, so
// nothing is closed twice.
TraceWriter::~TraceWriter() {
  if (file_ && file_ != stdout) std::fclose(file_);
}

bool TraceWriter::Open(const std::string& path) {
  path_ = path;
  // "-" means standard output. Binary mode keeps each "\n" a single byte on Windows too, so traces
  // from different systems can be compared byte for byte. path_ is kept for the message of a later
  // failed write.
  file_ = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void TraceWriter::WriteFrame() {
  if (!file_) return;
  std::string line = "{\"f\":" + std::to_string(platform::FlipCount());
  line += ",\"ms\":" + std::to_string(platform::GetMilliseconds());
  line += ",\"scene\":" + std::to_string(scene_);
  line += ",\"scroll\":[" + std::to_string(scrollX) + "," + std::to_string(scrollY) + "]";
  // Stage and lives belong to the running story and are null outside one; the globals below are
  // written in any scene.
  line += ",\"stage\":" + (runningStory ? std::to_string(runningStory->stage) : std::string("null"));
  line += ",\"stageState\":" + std::to_string(stageState);
  line += ",\"timeLeft\":" + std::to_string(timeLeft);
  line += ",\"timeLimit\":" + std::to_string(timeLimit);
  line += ",\"credits\":" + std::to_string(credits);
  line += ",\"lives\":" + (runningStory ? std::to_string(runningStory->lives) : std::string("null"));
  // The std::string is needed because Bool returns a char pointer, and two of those cannot be
  // added.
  line += std::string(",\"bossDying\":") + Bool(bossDying);
  line += std::string(",\"endless\":") + Bool(endlessMode);
  // A story map has no name until its stage file opens it (during the
  // first title card): no map is in play yet. The endless road is one map
  // of no name from its start.
  if (currentMap && (!currentMap->name.empty() || endlessMode))
    line += ",\"map\":" + JsonString(currentMap->name) + ",\"lock\":" + std::to_string(currentMap->lock);
  else
    line += ",\"map\":null,\"lock\":null";
  line += ",\"player\":" + PlayerField();
  line += ",\"enemies\":" + EnemiesField() + ",\"attacks\":" + AttacksField() + ",\"items\":" + ItemsField();
  // Effects are only counted, not listed one by one.
  line += ",\"effects\":" + std::to_string(effectList.size());
  line += ",\"sounds\":[";
  bool first = true;
  for (const std::string& name : platform::TakeStartedSounds()) {
    line += (first ? "" : ",") + JsonString(name);
    first = false;
  }
  line += "],\"music\":{\"stage\":" + MusicEntry(stageMusic) + ",\"boss\":" + MusicEntry(bossMusic) + "}";
  line += ",\"boxes\":[";
  // Set again for the second list: left false by the sounds, it would put a comma before the first
  // box and break the JSON.
  first = true;
  for (const auto& box : platform::TakeShownBoxes()) {
    line += (first ? "[" : ",[") + JsonString(box.first) + "," + JsonString(box.second) + "]";
    first = false;
  }
  line += "]";
  line += ",\"menu\":" + MenuField();
  line += ",\"options\":" + OptionsField();
  line += ",\"input\":" + InputField(input_);
  line += ",\"window\":" + JsonFloat(static_cast<float>(appliedWindowScale));
  const char* screen = BlockingScreenName(shownScreen);
  line += ",\"screen\":" + (screen ? JsonString(screen) : std::string("null"));
  // 0 is a real choice; only a negative value means there is none.
  line += ",\"choice\":" + (shownChoice >= 0 ? std::to_string(shownChoice) : std::string("null"));
  line += ",\"volume\":{\"stage\":" + MusicVolume(stageMusic) + ",\"boss\":" + MusicVolume(bossMusic) + "}";
  line += ",\"ending\":" + EndingField();
  line += ",\"run\":" + RunField();
  line += ",\"records\":[" + std::to_string(highRecord) + "," + std::to_string(lastRecord) + "]";
  line += ",\"moreOptions\":" + MoreOptionsField();
  line += ",\"pumps\":" + std::to_string(platform::PumpCount());
  line += ",\"times\":{\"stages\":[";
  for (size_t i = 0; i < stageTimes.size(); ++i) line += (i ? "," : "") + std::to_string(stageTimes[i]);
  line += "],\"total\":" + std::to_string(totalTime) + "}";
  // Asks only for a map, not for its name, so it can be a number on a line where "map" is null.
  line += ",\"mapTime\":" + (currentMap ? std::to_string(currentMap->frame) : std::string("null"));
  line += "}\n";
  // The line goes out in one piece and is flushed each frame, so frames already written survive a
  // crash of the game. The flush is tested as well because a full disk may show only when the
  // buffer is emptied.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    if (file_ != stdout) std::fclose(file_);
    // Makes later calls return at the top, so the failure is reported once and the destructor
    // leaves the closed file alone.
    file_ = nullptr;
    platform::FailOutput("cannot write trace " + path_);
  }
}
