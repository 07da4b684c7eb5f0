/*
 * Turns the argument list into a LaunchOptions in one pass from left to right, then checks the
 * options against each other. Options that take a value consume the next argument, and numbers go
 * through ParseNumber with a range of their own. The first problem ends parsing with a message in
 * error, and the options read before it stay set in out. The final checks run after the loop, so
 * the order of options on the command line does not matter.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/platform.h"

namespace {

// Accepts a decimal number only when the whole text is used up and it lies within lo to hi, so
// "12a" fails. On failure out keeps its old value.
bool ParseNumber(const std::string& text, long long lo, long long hi, long long& out) {
  // strtoll would read an empty text as 0 with nothing left over, and --seed would accept it.
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Whether two paths name one file (through links, or the same spelling when
// neither exists yet).
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  // An empty path means the option was not given; two absent options must not count as a clash.
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  // This holds only for files that exist; otherwise the comparison falls through to the spelling
  // below.
  if (fs::equivalent(a, b, error)) return true;
  // Resolves the part of the path that exists and tidies the rest, so "a/../b" and "b" in one
  // folder match before either file is created.
  const fs::path canonicalA = fs::weakly_canonical(a, error);
  if (error) return a == b;
  const fs::path canonicalB = fs::weakly_canonical(b, error);
  return error ? a == b : canonicalA == canonicalB;
}

}  // namespace

std::string HelpText() {
  return "usage: kavun [OPTION]...\n"
         "A 2D side-scrolling action platformer. Without options the game opens on its title.\n"
         "\n"
         "  --stage N          start story mode at stage N (1-4), skipping the title once\n"
         "  --headless         no window and no audio device; a virtual clock\n"
         "  --no-render        with --headless: draw only the flips --shots asks for\n"
         "  --replay FILE      device input from a replay file\n"
         "  --record FILE      write this run's device input as a replay\n"
         "  --seed N           seed the random generators (0-4294967295)\n"
         "  --frames N         end the run after N flips\n"
         "  --trace FILE       write one JSON object per flip (- for standard output)\n"
         "  --shots F1,F2,...  write the back buffer at those flips as DIR/frame-NNNNNN.png\n"
         "  --shot-dir DIR     the folder of --shots (default: the current folder)\n"
         "  --debug            write the developers' diagnostics (script errors, stack\n"
         "                     dumps) to standard error; so does KAVUN_DEBUG=1\n"
         "  --help             print this help and exit\n"
         "  --version          print the version and exit\n"
         "\n"
         "Exit status: 0 done, 2 a bad option or replay, 3 an asked-for output could not be written,\n"
         "4 no game data found.\n";
}

std::string VersionText() { return std::string("kavun ") + KAVUN_VERSION + "\n"; }

// Fields whose option is absent keep the value they came in with, so pass a freshly made
// LaunchOptions. When an option with a single value is repeated, the last one wins.
bool ParseCommandLine(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
  platform::PlatformOptions& p = out.platform;
  // Screenshots land where the game was started from unless told otherwise.
  p.shotDir = platform::AbsolutePath(".");
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Steps i past the value, so the loop does not read it as an option. The next argument is
    // taken whatever it looks like: "--replay --debug" names a file called "--debug".
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    // Parsing goes on after --help and --version, so a bad option later on the line still fails.
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--headless") {
      p.headless = true;
    } else if (arg == "--no-render") {
      p.noRender = true;
    } else if (arg == "--replay" || arg == "--record" || arg == "--trace" || arg == "--shot-dir") {
      if (!value(v)) return false;
      // "--trace -" is standard output (in a page: the browser's console).
      if (!(arg == "--trace" && v == "-")) v = platform::AbsolutePath(v);
      if (arg == "--replay") p.replayPath = v;
      if (arg == "--record") p.recordPath = v;
      if (arg == "--trace") out.tracePath = v;
      if (arg == "--shot-dir") p.shotDir = v;
    } else if (arg == "--seed" || arg == "--frames") {
      if (!value(v)) return false;
      bool seed = arg == "--seed";
      // The upper limits are the largest uint32_t and int, so the casts below lose nothing. Seed 0
      // is allowed, while --frames 0 is refused.
      if (!ParseNumber(v, seed ? 0 : 1, seed ? 4294967295LL : 2147483647LL, n)) {
        error = seed ? "--seed takes a number from 0 to 4294967295" : "--frames takes a positive number";
        return false;
      }
      if (seed)
        p.seed = static_cast<uint32_t>(n);
      else
        p.frames = static_cast<int>(n);
    } else if (arg == "--debug") {
      out.debug = true;
    } else if (arg == "--stage") {
      if (!value(v)) return false;
      if (!ParseNumber(v, 1, 4, n)) {
        error = "--stage takes a stage number from 1 to 4";
        return false;
      }
      out.startStage = static_cast<int>(n);
    } else if (arg == "--shots") {
      if (!value(v)) return false;
      std::istringstream list(v);
      std::string item;
      // "3,,5" fails on its empty middle item, but a trailing comma as in "3," yields no further
      // item and passes.
      while (std::getline(list, item, ',')) {
        if (!ParseNumber(item, 1, 2147483647LL, n)) {
          error = "--shots takes flip numbers separated by commas";
          return false;
        }
        // Flips accumulate, so a second --shots adds to the first.
        p.shots.insert(static_cast<int>(n));
      }
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  if (p.noRender && !p.headless) {
    error = "--no-render needs --headless";
    return false;
  }
  // Writing over the replay being read would lose it; two outputs in one
  // file would mix them.
  const struct {
    // References to the strings in out, which outlives this table; the three rows cover every
    // pairing of the three paths.
    const std::string& first;
    const std::string& second;
    const char* names;
  } pairs[] = {{p.replayPath, p.recordPath, "--replay and --record"},
               {p.replayPath, out.tracePath, "--replay and --trace"},
               {p.recordPath, out.tracePath, "--record and --trace"}};
  for (const auto& pair : pairs)
    if (SameFile(pair.first, pair.second)) {
      error = std::string(pair.names) + " name the same file " + pair.first;
      return false;
    }
  return true;
}
