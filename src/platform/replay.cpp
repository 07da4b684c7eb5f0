/*
 * Turns replay text into a list of steps, plays those steps back one pump at a time, and writes
 * states and bindings as replay text. Load reads a file under a size limit and passes it to Parse,
 * which takes the header, then optional settings, then steps, with ParseStateToken filling each
 * step's state. The writing functions use the same token forms and field order that Parse reads,
 * so both sides must change together. During playback, Advance must be called before Current shows
 * a pump's state.
 */
#include "platform/replay.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Both lookups scan the table and take the first match, so a name or a code should appear in it
// once.
struct NamedKey {
  const char* name;
  int code;
};

// Scan codes of the keys a replay names; the digits and letters follow the
// rows of the keyboard.
const NamedKey kNamedKeys[] = {
    {"ESC", 1},    {"1", 2},      {"2", 3},     {"3", 4},      {"4", 5},     {"5", 6},   {"6", 7},
    {"7", 8},      {"8", 9},      {"9", 10},    {"0", 11},     {"Q", 16},    {"W", 17},  {"E", 18},
    {"R", 19},     {"T", 20},     {"Y", 21},    {"U", 22},     {"I", 23},    {"O", 24},  {"P", 25},
    {"ENTER", 28}, {"A", 30},     {"S", 31},    {"D", 32},     {"F", 33},    {"G", 34},  {"H", 35},
    {"J", 36},     {"K", 37},     {"L", 38},    {"Z", 44},     {"X", 45},    {"C", 46},  {"V", 47},
    {"B", 48},     {"N", 49},     {"M", 50},    {"SPACE", 57}, {"UP", 200},  {"LEFT", 203},
    {"RIGHT", 205}, {"DOWN", 208},
};

// Parses a whole decimal or 0x-hex integer into [lo, hi].
bool ParseInteger(const std::string& text, long long lo, long long hi, long long& out) {
  // A bare "0x" is too short to count as hex; it is read as decimal and refused at the x.
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = text.c_str() + (hex ? 2 : 0);
  // strtoll would skip leading blanks and read an empty string as 0, so both are refused first.
  if (*digits == '\0' || std::isspace(static_cast<unsigned char>(*digits))) return false;
  // strtoll reports overflow through errno but does not clear it on success, so an older error
  // would look like a failure here.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(digits, &end, hex ? 16 : 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Adds one token to the state, which is left untouched on false. Keys accumulate over a line,
// while a repeated pad, stick or hat token replaces the earlier value.
bool ParseStateToken(const std::string& token, DeviceState& state) {
  long long v = 0;
  auto value = [&](const char* prefix, long long lo, long long hi) {
    size_t n = std::char_traits<char>::length(prefix);
    return token.compare(0, n, prefix) == 0 && ParseInteger(token.substr(n), lo, hi, v);
  };
  if (token.rfind("pad=", 0) == 0) {
    if (!value("pad=", 0, UINT32_MAX)) return false;
    state.pad = static_cast<uint32_t>(v);
  } else if (token.rfind("rx=", 0) == 0) {
    if (!value("rx=", -1000, 1000)) return false;
    state.stickX = static_cast<int>(v);
  } else if (token.rfind("ry=", 0) == 0) {
    if (!value("ry=", -1000, 1000)) return false;
    state.stickY = static_cast<int>(v);
  } else if (token.rfind("pov=", 0) == 0) {
    if (!value("pov=", -1, 35999)) return false;
    state.pov = static_cast<int>(v);
  } else {
    int code = ReplayKeyFromToken(token);
    if (code < 0) return false;
    state.keys.set(static_cast<size_t>(code));
  }
  return true;
}

}  // namespace

std::string ReplayKeyToken(int scanCode) {
  for (const NamedKey& k : kNamedKeys)
    if (k.code == scanCode) return k.name;
  return std::to_string(scanCode);
}

int ReplayKeyFromToken(const std::string& token) {
  // Names go before numbers: "1" is the digit key, scan code 2, while "10" matches no name and is
  // taken as scan code 10.
  for (const NamedKey& k : kNamedKeys)
    if (token == k.name) return k.code;
  long long v = 0;
  // The digit test keeps out signs, which strtoll would accept.
  if (!token.empty() && token[0] >= '0' && token[0] <= '9' && ParseInteger(token, 0, 255, v))
    return static_cast<int>(v);
  return -1;
}

std::string ReplayStateTokens(const DeviceState& state) {
  std::string out;
  auto add = [&out](const std::string& t) {
    if (!out.empty()) out += ' ';
    out += t;
  };
  // Keys come out in scan code order, not in the order pressed: RIGHT (205) and X (45) held
  // together give "X RIGHT".
  for (int code = 0; code < 256; ++code)
    if (state.keys.test(static_cast<size_t>(code))) add(ReplayKeyToken(code));
  // Neutral values are left out, and Parse starts each step from a fresh DeviceState, so the
  // values tested here must match its defaults.
  if (state.pad != 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "pad=0x%x", state.pad);
    add(buf);
  }
  if (state.stickX != 0) add("rx=" + std::to_string(state.stickX));
  if (state.stickY != 0) add("ry=" + std::to_string(state.stickY));
  if (state.pov != -1) add("pov=" + std::to_string(state.pov));
  return out;
}

std::string ReplayBindingsLine(const ReplayBindings& bindings) {
  std::string line = "keys " + std::to_string(bindings.device);
  for (int32_t code : bindings.codes) line += " " + std::to_string(code);
  for (uint8_t kind : bindings.kinds) line += " " + std::to_string(kind);
  return line + "\n";
}

std::optional<Replay> Replay::Parse(const std::string& text, std::string& error) {
  Replay replay;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool header = false;
  bool inSteps = false;
  auto fail = [&](const std::string& why) {
    error = "replay line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Checked before the carriage return is dropped, so that character counts towards the limit.
    if (line.size() > MAX_LINE) return fail("longer than " + std::to_string(MAX_LINE) + " characters");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    if (!header) {
      std::string version, extra;
      if (first != "kavun-replay" || !(words >> version) || version != "1" || (words >> extra))
        return fail("expected the header \"kavun-replay 1\"");
      header = true;
      continue;
    }
    // Settings are accepted only before the first step; after it these words reach the pump count
    // check and fail there. A repeated setting replaces the earlier one.
    if (!inSteps && (first == "seed" || first == "pads")) {
      std::string value, extra;
      long long v = 0;
      bool isSeed = first == "seed";
      if (!(words >> value) || (words >> extra) ||
          !ParseInteger(value, 0, isSeed ? UINT32_MAX : 16, v))
        return fail(isSeed ? "seed must be a number from 0 to 4294967295" : "pads must be a number from 0 to 16");
      if (isSeed)
        replay.seed = static_cast<uint32_t>(v);
      else
        replay.pads = static_cast<int>(v);
      continue;
    }
    if (!inSteps && first == "keys") {
      ReplayBindings bindings;
      long long values[1 + 2 * ReplayBindings::BUTTONS];
      std::string value, extra;
      for (long long& v : values) {
        // The position in the array tells what a number is: 0 is the device, 1 to 7 are codes and
        // 8 to 14 are kinds, which must fit a byte.
        const bool kind = &v >= values + 1 + ReplayBindings::BUTTONS;
        if (!(words >> value) || !ParseInteger(value, kind ? 0 : INT32_MIN, kind ? 255 : INT32_MAX, v))
          return fail("keys must be a device, seven codes and seven kinds (0-255)");
      }
      if (words >> extra) return fail("keys must be a device, seven codes and seven kinds (0-255)");
      bindings.device = static_cast<int32_t>(values[0]);
      for (int b = 0; b < ReplayBindings::BUTTONS; ++b) {
        bindings.codes[static_cast<size_t>(b)] = static_cast<int32_t>(values[1 + b]);
        bindings.kinds[static_cast<size_t>(b)] = static_cast<uint8_t>(values[1 + ReplayBindings::BUTTONS + b]);
      }
      replay.bindings = bindings;
      continue;
    }
    long long count = 0;
    // The lower bound of 1 refuses empty steps. Hex works here too: "0x10" means 16 pumps.
    if (first[0] < '0' || first[0] > '9' || !ParseInteger(first, 1, INT64_MAX, count))
      return fail("expected a pump count (a positive number), got \"" + first + "\"");
    inSteps = true;
    // Nothing carries over from the line before: a key held across two steps must be named in
    // both.
    Step step{count, {}};
    std::string token;
    while (words >> token)
      if (!ParseStateToken(token, step.state)) return fail("unknown input \"" + token + "\"");
    replay.steps.push_back(step);
  }
  if (!header) {
    lineNo = 1;
    return fail("expected the header \"kavun-replay 1\"");
  }
  return replay;
}

std::optional<Replay> Replay::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open replay " + path;
    return std::nullopt;
  }
  std::string text;
  // A short last read puts the stream in a failed state but still delivers bytes, so the loop goes
  // by gcount.
  char chunk[65536];
  // Reading stops one chunk past the limit: enough to tell a file too long.
  while (text.size() <= MAX_BYTES && file.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, static_cast<size_t>(file.gcount()));
  if (text.size() > MAX_BYTES) {
    error = "replay " + path + " is longer than " + std::to_string(MAX_BYTES) + " bytes";
    return std::nullopt;
  }
  return Parse(text, error);
}

bool Replay::Advance() {
  // With counts 2 and 1, the first two calls give step one, the third moves on to step two, and
  // the fourth returns false.
  while (index_ < steps.size() && usedInStep_ >= steps[index_].count) {
    ++index_;
    usedInStep_ = 0;
  }
  if (index_ >= steps.size()) {
    // Clearing the state releases whatever the last step held.
    current_ = DeviceState{};
    return false;
  }
  current_ = steps[index_].state;
  ++usedInStep_;
  return true;
}

}  // namespace platform
