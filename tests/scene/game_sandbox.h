// A private game folder for whole-game tests that read or write the game's
// settings files: a copy of the executable with the data folders linked
// beside it, since the game keeps config.dat and config.ini in the folder of
// its executable. Tests running side by side never share one.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class GameSandbox {
 public:
  explicit GameSandbox(const std::string& name)
      : folder_(::testing::TempDir() + "kavun_" + name + "_" + std::to_string(getpid())) {
    Shell("rm -rf '" + folder_ + "' && mkdir -p '" + folder_ + "' && cp '" + KAVUN_EXE + "' '" + folder_ + "/kavun'");
    for (const char* data : {"img", "snd", "bgm", "map", "chipset", "enemy.lua", "event.lua"})
      Shell("ln -s '" + std::string(KAVUN_GAME_DIR) + "/" + data + "' '" + folder_ + "/" + data + "'");
  }
  ~GameSandbox() { Shell("rm -rf '" + folder_ + "'"); }

  std::string Path(const std::string& file) const { return folder_ + "/" + file; }

  // Replaces the link to a data folder or script (map, chipset, img, bgm,
  // snd, enemy.lua ...) by a copy of its own, which a test may then damage.
  void CopyData(const std::string& name) const {
    Shell("rm -f '" + Path(name) + "' && cp -rL '" + std::string(KAVUN_GAME_DIR) + "/" + name + "' '" + Path(name) +
          "'");
  }

  // Runs the game headless on a replay (the text after its header line)
  // and returns its exit status; the trace is then in Trace(). Options are
  // added to the command line (--no-render for runs that look at no pixels).
  int Run(const std::string& steps, const std::string& replayHeader = "", const std::string& options = "") {
    Write("run.replay", "kavun-replay 1\n" + replayHeader + steps);
    std::string command = Path("kavun") + " --headless " + options + " --replay " + Path("run.replay") + " --trace " +
                          Path("trace.jsonl") + " > " + Path("out.txt") + " 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<std::string> Trace() const {
    std::vector<std::string> lines;
    std::istringstream in(Read("trace.jsonl"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  bool Exists(const std::string& file) const { return std::ifstream(Path(file)).good(); }
  std::string Read(const std::string& file) const {
    std::ifstream in(Path(file), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& file, const std::string& contents) const {
    std::ofstream(Path(file), std::ios::binary) << contents;
  }
  // Names of the files in the folder, to see that nothing stray is left.
  std::string Listing() const {
    std::string list = Path("listing.txt");
    Shell("ls -A '" + folder_ + "' | grep -v -e '^listing.txt$' > '" + list + "'");
    return Read("listing.txt");
  }

 protected:
  static void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

 private:
  std::string folder_;
};

// The value of a trace field as written (an object or list whole), or "".
inline std::string Field(const std::string& line, const std::string& name) {
  std::string key = "\"" + name + "\":";
  size_t at = line.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  int depth = 0;
  size_t end = at;
  for (; end < line.size(); ++end) {
    char c = line[end];
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) break;
  }
  return line.substr(at, end - at);
}

// The replay header line of the same bindings: a replay plays with the
// bindings it names (without one, with the default keys), whatever
// config.dat says.
inline std::string KeysLine(int device, const std::vector<int>& codes, const std::vector<int>& kinds = {}) {
  std::string line = "keys " + std::to_string(device);
  for (int code : codes) line += " " + std::to_string(code);
  for (size_t b = 0; b < 7; ++b) line += " " + std::to_string(b < kinds.size() ? kinds[b] : 0);
  return line + "\n";
}

// The bytes of a config.dat for one keyboard or pad binding set.
inline std::string ConfigBytes(int device, const std::vector<int>& codes, const std::vector<int>& kinds = {}) {
  std::string out;
  auto put = [&out](int v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  };
  put(device);
  for (int code : codes) put(code);
  for (size_t b = 0; b < 7; ++b) out += static_cast<char>(b < kinds.size() ? kinds[b] : 0);
  return out;
}
