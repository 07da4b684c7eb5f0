// The game from start-up to quitting: the catalogue, the settings, then
// the scene loop until a scene says quit.
#include "shell/run_game.h"

#include <cstdio>
#include <memory>
#include <string>

#include "input/input.h"
#include "input/option_screen.h"
#include "input/option_settings.h"
#include "platform/game_files.h"
#include "platform/game_folders.h"
#include "input/player_settings.h"
#include "platform/platform.h"
#include "scene/ending.h"
#include "scene/endless_mode.h"
#include "scene/endless_record.h"
#include "scene/gameover_screen.h"
#include "scene/scene_code.h"
#include "scene/story_mode.h"
#include "scene/title_screen.h"
#include "script/enemy_bindings.h"
#include "shell/assets.h"
#include "shell/atomic_file.h"
#include "shell/command_line.h"
#include "shell/game_state.h"
#include "shell/music_record.h"
#include "shell/sprite.h"
#include "shell/trace_writer.h"

namespace {

const char* const WINDOW_CAPTION = "カヴン - Kavun -";
const char* const WINDOW_ICON = "img\\icon.png";
// The desktop's name for the game: its menu entry, icon and metainfo are
// named by it, and the window's class says it so docks group them.
const char* const APP_ID = "org.kavun.Kavun";
// The players' own settings file, which holds the archive key.
// The exit status of a run whose trace, recording or screenshots could not
// be written (2 is a bad command line).
constexpr int EXIT_OUTPUT_FAILED = 3;

int RunScene(int code, Input& input, int firstStage) {
  switch (code) {
    case SCENE_TITLE:
      return TitleScene(input);
    case SCENE_OPTIONS:
      return OptionsScene(input);
    case SCENE_STORY:
      return StoryScene(input, firstStage);
    case SCENE_GAMEOVER:
      return GameoverScene(input);
    case SCENE_ENDING:
      return RunEnding();
    case SCENE_ENDLESS:
      return EndlessScene(input);
    default:
      return SCENE_QUIT;
  }
}

// A replay plays with the bindings it was recorded with (the default keys
// when it names none), whatever config.dat says, so the same presses drive
// the same buttons; a recording notes the bindings in use.
void UseReplayBindings(Input& input) {
  if (platform::PlayingReplay()) {
    KeyConfig config = DefaultKeyConfig(false);
    if (const platform::ReplayBindings* recorded = platform::PlaybackBindings()) {
      config.device = recorded->device;
      config.codes = recorded->codes;
      config.kinds = recorded->kinds;
    }
    input.SetKeyConfig({config});
  }
  const KeyConfig& used = input.keyConfigs[0];
  platform::ReplayBindings bindings;
  bindings.device = used.device;
  bindings.codes = used.codes;
  bindings.kinds = used.kinds;
  platform::RecordBindings(bindings);
}

}  // namespace

int RunGame(const LaunchOptions& options) {
  platform::Configure(options.platform);

  platform::SetWindowed(true);
  platform::SetWindowCaption(WINDOW_CAPTION);
  platform::SetWindowClass(APP_ID);
  platform::SetWindowIcon(WINDOW_ICON);
  // A top data folder may be an archive (img.bin, ...), opened with the
  // player's key setting; the window's icon is already read through it.
  // kavun.ini is read once, here: its key now, its other settings below.
  const std::string playerPath = platform::ConfigPath(PLAYER_SETTINGS_FILE);
  const PlayerSettings playerSettings = LoadPlayerSettings(playerPath);
  platform::SetArchiveKey(playerSettings.archiveKey);
  if (platform::Init() != 0) return -1;
  // Drawing always goes to the back buffer.
  platform::SetRunWhileInactive(true);

  LoadCatalogue();
  // The script host: enemy.lua with its bindings, once for the whole run.
  RegisterEnemyBindings();
  // Once only: the scripts get handles of their own, which the reload of
  // the catalogue below leaves valid.
  LoadEnemyImages(ShareSheet(SHEET_ENEMY_01), ShareSheet(SHEET_ENEMY_02), ShareSheet(SHEET_ENEMY_01_DAMAGED),
                  ShareSheet(SHEET_ENEMY_02_DAMAGED));
  playerPosPtr = &playerPos;
  // A save killed half-way leaves its temporary file: clear those first.
  // Settings live in the settings folder: beside a build's game folder
  // when it can be written, otherwise in the player's configuration folder.
  const std::string keyPath = platform::ConfigPath(KEY_CONFIG_FILE), settingsPath = platform::ConfigPath(SETTINGS_FILE);
  for (const std::string& settingsFile : {keyPath, settingsPath, playerPath}) RemoveStaleTemporaries(settingsFile);
  // A record save killed half-way leaves its temporary file too.
  RemoveStaleTemporaries(platform::RecordPath(ENDLESS_RECORD_FILE));
  // One input object for the whole run. A missing or damaged config.dat
  // is replaced by the keyboard defaults at once.
  Input input;
  if (LoadKeyConfig(input, keyPath) != 0) {
    input.SetKeyConfig({DefaultKeyConfig(false)});
    if (SaveKeyConfig(input.playerCount, input.keyConfigs.data(), keyPath) != 0)
      std::fprintf(stderr, "kavun: cannot write %s; the default keys hold for this run\n", keyPath.c_str());
  } else if (int repaired = RepairKeyConfig(input.keyConfigs[0])) {
    // A file of the right length whose codes name no key: those buttons
    // get their defaults, and the file is written again as it now reads.
    std::fprintf(stderr, "kavun: %s is damaged: %d button(s) bound to no key or pad button get their defaults\n",
                 keyPath.c_str(), repaired);
    SaveKeyConfig(input.playerCount, input.keyConfigs.data(), keyPath);
  }
  UseReplayBindings(input);
  {
    // config.ini: window scale (or full screen) and credits; applying the
    // window mode reloads the catalogue.
    OptionSettings settings(input);
    LoadSettings(settings, input, settingsPath);
    // kavun.ini: volumes, scaling, flashing. What is wrong in it is said
    // once, and that setting keeps its default.
    settings.player = playerSettings;
    for (const std::string& problem : settings.player.problems)
      std::fprintf(stderr, "kavun: %s: %s\n", playerPath.c_str(), problem.c_str());
    ApplySettings(settings);
  }
  credits = creditsSetting;

  // --stage skips the title once: a story started from the title later
  // begins at stage 1 as usual.
  int scene = options.startStage != 0 ? SCENE_STORY : SCENE_TITLE;
  int firstStage = options.startStage != 0 ? options.startStage : 1;
  if (scene == SCENE_STORY) ResetStageTimes();
  std::unique_ptr<TraceWriter> trace;
  if (!options.tracePath.empty()) {
    trace = std::make_unique<TraceWriter>(scene);
    if (!trace->Open(options.tracePath)) {
      platform::FailOutput("cannot write trace " + options.tracePath);
      trace.reset();
    } else {
      trace->WatchInput(&input);
      platform::SetFlipObserver([&trace] { trace->WriteFrame(); });
    }
  }

  while (scene != SCENE_QUIT) {
    int finished = scene;
    scene = RunScene(scene, input, firstStage);
    if (finished == SCENE_STORY) firstStage = 1;
    if (finished == SCENE_STORY || finished == SCENE_OPTIONS || finished == SCENE_ENDLESS) stageMusic.Stop();
  }

  platform::Shutdown();
  ReleaseSprites();
  CloseEnemyScript();
  return platform::OutputFailed() ? EXIT_OUTPUT_FAILED : 0;
}
