// kavun_bot: plays a boss fight by searching it move by move, and writes
// the input it played as a replay file (see the README's "Replay files").
//
//   kavun_bot --game DIR --prefix FILE --boss KIND --out FILE [--stage N]
//             [--lookahead N]
//
// The game runs headless from the game folder DIR (a copy whose stage file
// may open a fixture room), from stage N's title card, or from the title
// with --stage 0 (a prefix that plays the game from its start). The prefix
// replay is played first: the title card and the walk to the boss's
// entrance. From then on, every chunk of a
// few frames is chosen among a handful of moves (walk, jump, throw and their
// mixes) by trying each: the game process forks, the copy plays the move,
// then each move again, then a look-ahead of standing still, and reports how
// the fight stands at the end (the boss weaker, the player healthier). The
// game is deterministic, so the chosen moves replay the same fight; a hit
// the search did not see coming sends it back a few chunks, to a copy of the
// game kept waiting there, to choose again with a longer look-ahead.
//
// This does what tools/replay/boss_search.py does, in one process and
// without replaying the fight from its start for every try: a fight the
// script takes hours over takes minutes here.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "enemy/enemy.h"
#include "platform/platform.h"
#include "platform/replay.h"
#include "platform/replay_recorder.h"
#include "player/player.h"
#include "scene/story_mode.h"
#include "shell/command_line.h"
#include "shell/game_state.h"
#include "shell/run_game.h"

namespace {

using platform::DeviceState;

constexpr int KEY_Z = 44, KEY_X = 45, KEY_LEFT = 203, KEY_RIGHT = 205;
constexpr int CHUNK = 15;
// Pumps played on after the boss's death: its effect, the clear, the results.
constexpr int AFTER_WIN = 900;
// A hit sends the search back to the start of the chunk this many chunks
// before the one it was taken in, once per place.
constexpr int BACKTRACK = 3;
constexpr int KEEP_CHECKPOINTS = BACKTRACK + 1;
constexpr double WON = 1e9;

struct Settings {
  std::string game, prefix, out;
  int boss = 0;
  int stage = 4;
  int lookahead = 45;
};

Settings settings;

// One chunk: the pumps of a move.
using Chunk = std::vector<DeviceState>;

Chunk MakeChunk(int direction, bool jump, bool attack) {
  Chunk chunk(CHUNK);
  for (int i = 0; i < CHUNK; ++i) {
    if (direction) chunk[static_cast<size_t>(i)].keys.set(direction);
    if (jump) chunk[static_cast<size_t>(i)].keys.set(KEY_X);
  }
  if (attack) chunk[0].keys.set(KEY_Z);
  return chunk;
}

std::vector<Chunk> Candidates() {
  std::vector<Chunk> out;
  for (int direction : {0, KEY_LEFT, KEY_RIGHT})
    for (bool jump : {false, true})
      for (bool attack : {true, false}) out.push_back(MakeChunk(direction, jump, attack));
  return out;
}

const Enemy* Boss() {
  for (const Enemy* e : enemyList)
    if (e->kind == settings.boss) return e;
  return nullptr;
}

const Player* ThePlayer() { return playerList.empty() ? nullptr : *playerList.begin(); }

int Lives() { return runningStory ? runningStory->lives : 0; }

bool Won() { return stageState != 0 || bossDying; }

// How the fight stands: the boss's life lost counts most, then the
// player's life and lives; a little pull to a throw's length from the boss.
double Score() {
  if (Won()) return WON;
  const Player* player = ThePlayer();
  const Enemy* boss = Boss();
  const double bossLife = boss ? boss->life : 100;
  const double life = player ? player->life : 0;
  double distance = 0.0;
  if (boss && player) distance = std::min(300.0, std::fabs(std::fabs(playerPos.first - boss->x) - 90.0));
  return -bossLife * 100.0 + life * 300.0 + Lives() * 3000.0 - distance * 0.1;
}

// ---- Processes -----------------------------------------------------------

// A fork whose copy writes one double to the pipe before it ends.
struct Probe {
  pid_t pid = -1;
  int fd = -1;
};

double ReadScore(const Probe& probe) {
  double score = -1e18;
  if (read(probe.fd, &score, sizeof score) != static_cast<ssize_t>(sizeof score)) score = -1e18;
  close(probe.fd);
  waitpid(probe.pid, nullptr, 0);
  return score;
}

[[noreturn]] void Report(int fd, double score) {
  ssize_t written = write(fd, &score, sizeof score);
  (void)written;
  _exit(0);
}

// ---- The bot's state, per process ----------------------------------------

enum Role { MAIN, PROBE, CHECKPOINT };

struct Bot {
  Role role = MAIN;
  std::optional<platform::Replay> prefix;
  std::deque<DeviceState> plan;  // pumps to play before the next choice
  std::vector<DeviceState> played;  // MAIN: everything played, for the replay
  // PROBE: branchings left, pumps of look-ahead, where to report.
  int branches = 0;
  int restLeft = 0;
  int reportFd = -1;
  int probeLives = 0;
  // MAIN: chunks chosen so far, copies of the game waiting at recent ones.
  struct Checkpoint {
    pid_t pid;
    int commandFd;
    int chunk;
  };
  std::vector<Checkpoint> checkpoints;
  int chunks = 0;
  int lastLife = 0, lastLives = 0;
  int afterWin = -1;
  std::vector<int> retried;  // chunks already searched again
  int extraLook = 0;         // a retried choice looks further ahead
  std::vector<Chunk> moves = Candidates();
};

Bot bot;

void StartProbe(int branches, int rest, int fd) {
  bot.role = PROBE;
  bot.branches = branches;
  bot.restLeft = rest;
  bot.reportFd = fd;
  bot.probeLives = Lives();
  for (const Bot::Checkpoint& c : bot.checkpoints) close(c.commandFd);
  bot.checkpoints.clear();
  bot.played.clear();
}

// Tries each move from here in a copy of the game; `branches` more choices
// follow inside each copy, then `rest` pumps of standing still. Fills in
// the best score each move can reach, at most `parallel` copies at once.
// Returns false in a copy, which goes on playing its move.
bool TryMoves(int branches, int rest, int parallel, std::vector<double>& scores) {
  scores.assign(bot.moves.size(), -1e18);
  std::vector<std::pair<size_t, Probe>> running;
  auto collect = [&] {
    scores[running.front().first] = ReadScore(running.front().second);
    running.erase(running.begin());
  };
  for (size_t i = 0; i < bot.moves.size(); ++i) {
    if (static_cast<int>(running.size()) >= parallel) collect();
    int fds[2];
    if (pipe(fds) != 0) continue;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      for (const auto& r : running) close(r.second.fd);
      StartProbe(branches, rest, fds[1]);
      bot.plan.assign(bot.moves[i].begin(), bot.moves[i].end());
      return false;
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      continue;
    }
    running.push_back({i, Probe{pid, fds[0]}});
  }
  while (!running.empty()) collect();
  return true;
}

// A PROBE copy at a choice: tries the moves one level further, then reports
// the best.
void ProbeChoice() {
  const int fd = bot.reportFd;
  std::vector<double> scores;
  if (!TryMoves(bot.branches - 1, bot.restLeft, 1, scores)) return;
  Report(fd, *std::max_element(scores.begin(), scores.end()));
}

// What a waiting checkpoint is told when it takes over: how much further
// to look ahead, and the chunks already searched again.
void SendTakeOver(int fd, int look, const std::vector<int>& retried) {
  std::vector<int> message{look, static_cast<int>(retried.size())};
  message.insert(message.end(), retried.begin(), retried.end());
  ssize_t written = write(fd, message.data(), message.size() * sizeof(int));
  (void)written;
}

bool ReceiveTakeOver(int fd) {
  int head[2];
  if (read(fd, head, sizeof head) != static_cast<ssize_t>(sizeof head) || head[1] < 0) return false;
  std::vector<int> retried(static_cast<size_t>(head[1]));
  const ssize_t size = static_cast<ssize_t>(retried.size() * sizeof(int));
  if (size > 0 && read(fd, retried.data(), static_cast<size_t>(size)) != size) return false;
  bot.extraLook = head[0];
  bot.retried = retried;
  return true;
}

// Keeps a copy of the game waiting at the start of this chunk, in case a
// hit later sends the search back here.
void MakeCheckpoint() {
  int fds[2];
  if (pipe(fds) != 0) return;
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    close(fds[1]);
    for (const Bot::Checkpoint& c : bot.checkpoints) close(c.commandFd);
    bot.checkpoints.clear();
    if (!ReceiveTakeOver(fds[0])) _exit(0);
    close(fds[0]);
    std::printf("chunk %d: taken up again, looking %d frames further\n", bot.chunks, bot.extraLook);
    return;
  }
  close(fds[0]);
  bot.checkpoints.push_back({pid, fds[1], bot.chunks});
  if (static_cast<int>(bot.checkpoints.size()) > KEEP_CHECKPOINTS) {
    kill(bot.checkpoints.front().pid, SIGKILL);
    close(bot.checkpoints.front().commandFd);
    waitpid(bot.checkpoints.front().pid, nullptr, 0);
    bot.checkpoints.erase(bot.checkpoints.begin());
  }
}

// Gives the fight to a waiting checkpoint and ends with its status.
[[noreturn]] void Resume(const Bot::Checkpoint& target) {
  for (const Bot::Checkpoint& c : bot.checkpoints)
    if (c.pid != target.pid) {
      kill(c.pid, SIGKILL);
      waitpid(c.pid, nullptr, 0);
    }
  SendTakeOver(target.commandFd, settings.lookahead, bot.retried);
  int status = 0;
  waitpid(target.pid, &status, 0);
  std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

void WriteReplay() {
  platform::ReplayRecorder recorder;
  const uint32_t seed = platform::Options().seed.value_or(1);
  bool ok = recorder.Open(settings.out, seed, 0);
  for (const DeviceState& d : bot.played) ok = ok && recorder.Record(d);
  ok = recorder.Close() && ok;
  if (!ok) {
    std::fprintf(stderr, "kavun_bot: cannot write %s\n", settings.out.c_str());
    std::exit(1);
  }
  std::printf("%s: %zu pumps\n", settings.out.c_str(), bot.played.size());
  std::exit(0);
}

void MainChoice() {
  const Player* player = ThePlayer();
  const int life = player ? player->life : 0;
  const bool hit = Lives() < bot.lastLives || life < bot.lastLife;
  if (hit && bot.checkpoints.size() == static_cast<size_t>(KEEP_CHECKPOINTS)) {
    const Bot::Checkpoint target = bot.checkpoints.front();
    if (std::find(bot.retried.begin(), bot.retried.end(), target.chunk) == bot.retried.end()) {
      std::printf("chunk %d: a hit; back to chunk %d\n", bot.chunks, target.chunk);
      bot.retried.push_back(target.chunk);
      Resume(target);
    }
  }
  bot.lastLife = life;
  bot.lastLives = Lives();
  MakeCheckpoint();  // a checkpoint taken up again goes on from here as MAIN
  const int look = settings.lookahead + bot.extraLook;
  bot.extraLook = 0;
  std::vector<double> scores;
  if (!TryMoves(1, look, 2, scores)) return;
  const size_t best = static_cast<size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
  bot.plan.assign(bot.moves[best].begin(), bot.moves[best].end());
  const Enemy* boss = Boss();
  std::printf("chunk %d: f %d boss %d x %.0f player %d lives %d score %.0f\n", bot.chunks, platform::FlipCount(),
              boss ? boss->life : -1, playerPos.first, life, Lives(), scores[best]);
  std::fflush(stdout);
  ++bot.chunks;
}

void Pump(DeviceState& devices) {
  devices = DeviceState{};
  if (bot.role == MAIN && bot.prefix) {
    if (bot.prefix->Advance()) {
      devices = bot.prefix->Current();
      bot.played.push_back(devices);
      return;
    }
    bot.prefix.reset();
    const Player* player = ThePlayer();
    bot.lastLife = player ? player->life : 0;
    bot.lastLives = Lives();
    if (!Boss()) {
      std::fprintf(stderr, "kavun_bot: no boss of kind %d after the prefix\n", settings.boss);
      std::exit(1);
    }
  }
  if (bot.role == PROBE) {
    if (Won()) Report(bot.reportFd, WON);
    if (Lives() < bot.probeLives) Report(bot.reportFd, Score());
    if (bot.plan.empty()) {
      if (bot.branches > 0) {
        ProbeChoice();
      } else if (bot.restLeft > 0) {
        --bot.restLeft;
      } else {
        Report(bot.reportFd, Score());
      }
    }
  } else if (bot.afterWin >= 0) {
    if (bot.afterWin-- == 0) WriteReplay();
  } else if (Won()) {
    bot.afterWin = AFTER_WIN;
  } else if (bot.plan.empty()) {
    MainChoice();
  }
  if (!bot.plan.empty()) {
    devices = bot.plan.front();
    bot.plan.pop_front();
  }
  if (bot.role == MAIN) bot.played.push_back(devices);
}

bool ParseArguments(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--game") settings.game = value;
    else if (name == "--prefix") settings.prefix = value;
    else if (name == "--out") settings.out = value;
    else if (name == "--boss") settings.boss = std::atoi(value.c_str());
    else if (name == "--stage") settings.stage = std::atoi(value.c_str());
    else if (name == "--lookahead") settings.lookahead = std::atoi(value.c_str());
    else return false;
  }
  return argc % 2 == 1 && !settings.game.empty() && !settings.prefix.empty() && !settings.out.empty() &&
         settings.boss > 0 && settings.stage >= 0 && settings.stage <= 4 && settings.lookahead >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseArguments(argc, argv)) {
    std::fputs("usage: kavun_bot --game DIR --prefix FILE --boss KIND --out FILE [--stage N] [--lookahead N]\n", stderr);
    return 2;
  }
  std::string error;
  bot.prefix = platform::Replay::Load(settings.prefix, error);
  if (!bot.prefix) {
    std::fprintf(stderr, "kavun_bot: %s\n", error.c_str());
    return 1;
  }
  settings.out = platform::AbsolutePath(settings.out);
  if (chdir(settings.game.c_str()) != 0) {
    std::fprintf(stderr, "kavun_bot: cannot enter %s\n", settings.game.c_str());
    return 1;
  }
  LaunchOptions options;
  options.platform.headless = true;
  options.platform.noRender = true;
  options.platform.seed = bot.prefix->seed;
  options.startStage = settings.stage;
  platform::SetInputSource(Pump);
  RunGame(options);
  std::fprintf(stderr, "kavun_bot: the game ended before the boss was beaten\n");
  return 1;
}
