/*
 * Plays the story's stages in a single frame loop. Run sets up through Enter, then each frame
 * moves the player, the enemies and the camera, ticks the clock and draws. A death or a clear does
 * not switch anything at once: StartDeath or StartClear stops the play and starts a fade-out, and
 * FinishFade makes the change when that fade completes, ending in Respawn. stageState links these
 * steps: 0 in play, 1 cleared, 2 while the clear fades out.
 */
#include "scene/story_mode.h"

#include <cmath>
#include <string>

#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "player/attack.h"
#include "player/player.h"
#include "scene/continue_prompt.h"
#include "scene/ending.h"
#include "scene/interface.h"
#include "scene/pause.h"
#include "scene/scene_code.h"
#include "scene/screen_drawing.h"
#include "scene/stage_play.h"
#include "scene/stage_results.h"
#include "scene/stage_title.h"
#include "scene/story_markers.h"
#include "script/lua_api.h"
#include "shell/game_state.h"
#include "shell/music_record.h"
#include "shell/sprite.h"
#include "shell/transition.h"

const StoryMode* runningStory = nullptr;

namespace {

constexpr int FADE_CLEAR = 3;  // fade-out codes: the stage was cleared ...
constexpr int FADE_DEATH = 5;  // ... or a life was lost
constexpr float CAMERA_CATCH_UP = 2.0f;  // pixels a frame the camera gains on a moving player
constexpr int CLEAR_PAUSE_MS = 1000;
const char* const LOSS_SOUND = "snd\\loss01.wav";
const char* const CLEAR_JINGLE = "snd\\jingle-100125-get02-mp3.mp3";

std::string StageFile(int stage) { return "map\\stage" + std::to_string(stage) + ".txt"; }

// A stage's music (its maps' and its boss's) and pictures are decoded while
// its title card holds, so that neither opening the stage nor the boss's
// entrance stalls.
void ShowTitleOfStage(int stage, int lives) {
  StageFiles files = ListStageFiles(StageFile(stage));
  files.music.push_back(BossMusicDescriptor(stage));
  PrepareMusic(files.music);
  platform::PreloadImages(files.pictures);
  ShowStageTitle(stage, lives);
}

}  // namespace

StoryMode::StoryMode(Input& input, int firstStage) : input_(input), firstStage_(firstStage) { runningStory = this; }

StoryMode::~StoryMode() {
  if (runningStory == this) runningStory = nullptr;
}

// The story is a local, so its destructor has already reset runningStory when the caller gets the
// scene code.
int StoryScene(Input& input, int firstStage) {
  StoryMode story(input, firstStage);
  return story.Run();
}

void StoryMode::Enter() {
  endlessMode = false;
  stage = firstStage_;
  entrance = 0;
  lives = START_LIVES;
  cameraStep = {0.0f, 0.0f};
  cameraFrozen = pitDeath = false;
  pitCounter = 0;
  player = new Player();
  // The HUD is given addresses inside the player, so the player has to be made first.
  hud = new Interface(&player->life, &player->maxLife, &player->power);
  map = new Map(false);
  fade = new Transition(true);
  ShowTitleOfStage(stage, lives);
  OpenCurrentStage();
  playerPos = map->FindEntrance(entrance);
  PlaceCamera(*map);
  stageState = 0;
}

void StoryMode::OpenCurrentStage() { OpenStage(StageFile(stage), *map); }

int StoryMode::Run() {
  Enter();
  for (;;) {
    if (!screen::WindowOpen()) return SCENE_QUIT;
    platform::ClearDebugText();
    input_.Update();
    const auto& held = input_.held[0];

    player->Step(held, *map);
    MoveEnemiesAndAttacks(*map);
    // During a fade this step spawns nothing, and no marker or collision counts. ScanMarkers may
    // replace the map, so the collision pass after it already meets the new one.
    if (!fade) {
      SpawnFromMarkers(*map, cameraStep);
      ScanMarkers();
      if (RunCollisionPasses(*player)) ++lives;  // an extra life was picked up
    }
    if (!cameraFrozen) MoveCamera();
    hud->time = timeLeft / 60;
    hud->lives = lives;
    RunClock();

    platform::ClearScreen();
    RunSprites();
    // The last stage's clear blackens this frame, which then stays on screen through the pause in
    // StartClear.
    if (stageState == 1 && stage == LAST_STAGE)
      platform::DrawBox(0, 0, platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT, platform::MakeColor(0, 0, 0), true);
    if (InPlay() && (held[Input::PAUSE] == 1 || PlayInterrupted(input_)) && RunPause(input_)) {
      KillRegistries();
      // stageState is not a member and outlives this scene, so it is put back before leaving.
      stageState = 0;
      stageMusic.Stop();
      KillAll();
      return SCENE_TITLE;
    }
    platform::Flip();

    // The player stays DEAD throughout the fade-out, and the fade test keeps that from starting a
    // second death. A death during a fade-in waits here until FinishFade has dropped that fade.
    if (player->state == DEAD && !fade) StartDeath();
    if (stageState == 1) {
      int result = StartClear();
      if (result != 0) return result;
    }
    if (fade && fade->IsComplete()) {
      int result = FinishFade();
      if (result != 0) return result;
    }
  }
}

void StoryMode::ScanMarkers() {
  // After an exit the cells left to scan belong to the old map.
  ScanMarkersAround(*map, playerPos, [this](int value, int col, int row) { return ActOnMarker(value, col, row); });
}

bool StoryMode::ActOnMarker(int value, int col, int row) {
  switch (value) {
    case MARKER_BEEFLAG_ON:
    case MARKER_BEEFLAG_OFF:
      SetEventFlag(*map, "beeflag", value == MARKER_BEEFLAG_ON);
      return false;
    case MARKER_BIRDFLAG_ON:
    case MARKER_BIRDFLAG_OFF:
      SetEventFlag(*map, "birdflag", value == MARKER_BIRDFLAG_ON);
      return false;
    case MARKER_BOSS_TRIGGER:
      // Once per room (the entrance locks it); standing on it restarts the
      // entrance's timer until the walk reaches the goal.
      if (map->lock == 0) player->StartBossEntrance(stage);
      return false;
    case MARKER_PIT:
      cameraFrozen = true;
      pitDeath = true;
      return false;
    default:
      break;
  }
  // Entrance markers come in two separate ranges, each with its own offset; both end up as an
  // entrance number for FindEntrance.
  if (value >= MARKER_ENTRANCE_3 && value <= MARKER_ENTRANCE_7) {
    entrance = value - 96;
  } else if (value >= MARKER_ENTRANCE_0 && value <= MARKER_ENTRANCE_2) {
    entrance = value - MARKER_ENTRANCE_0;
  } else if (value >= MARKER_EXIT_1 && value <= MARKER_EXIT_7) {
    TravelThroughExit(value, col, row);
    return true;
  }
  return false;
}

void StoryMode::TravelThroughExit(int value, int col, int row) {
  ClearEventFlags(*map);
  enemyList.KillAll();
  effectList.KillAll();
  ExitArrival arrival = ::TravelThroughExit(*map, value, col, row, playerPos);
  // 0 means the exit led into another map, where the last entrance reached has no meaning. It has
  // to be reset before the fallback lookup below uses it.
  if (arrival.opened == 0) entrance = 0;
  // A map without the arrival point: the player comes in at the entrance.
  playerPos = arrival.found ? arrival.position : map->FindEntrance(entrance);
  PlaceCamera(*map);
}

void StoryMode::MoveCamera() {
  auto [tx, ty] = map->ComputeCamera(playerPos.first, playerPos.second);
  // Moves one scroll axis by at most the distance left. With target 300, scroll 290 and velocity
  // 3, the candidate is 3 + 2 = 5 and scroll becomes 295. With velocity -6 the candidate -4 points
  // away from the target, so 2 is used instead. With only 1 pixel left the step is 1.
  auto axis = [](float target, int& scroll, float velocity) {
    float d = target - static_cast<float>(scroll);
    float toward = d > 0 ? CAMERA_CATCH_UP : -CAMERA_CATCH_UP;
    // The camera gains on a player moving towards the target; a player
    // moving the other way (falling past a pit's stopper) must not drag it
    // away from the target, off the map.
    float candidate = velocity + toward;
    if (candidate * d < 0) candidate = toward;
    float step = std::fabs(candidate) < std::fabs(d) ? candidate : d;
    // The scroll takes whole pixels only, while the returned step keeps its fraction. What is cut
    // off stays in the distance measured next frame.
    scroll += static_cast<int>(step);
    return step;
  };
  cameraStep.first = axis(tx, scrollX, player->vx);
  cameraStep.second = axis(ty, scrollY, player->vy);
}

bool StoryMode::InPlay() const {
  return stageState == 0 && !bossDying && player->life >= 1 && player->bossEvent == 0;
}

void StoryMode::RunClock() {
  if (InPlay() && timeLeft >= 1) --timeLeft;
  // A time limit of 0 means the clock never kills.
  if (timeLimit != 0 && timeLeft == 0) KillPlayer();
  // Counting comes before the comparison, so the 61st frame kills. The equality holds once per
  // pit, until Respawn resets the counter.
  if (pitDeath && ++pitCounter == PIT_FRAMES + 1) KillPlayer();
}

// Zero life makes InPlay false, which stops the clock and bars the pause; the DEAD state is what
// Run looks for to call StartDeath.
void StoryMode::KillPlayer() {
  player->life = 0;
  player->actionLock = false;
  player->SetState(DEAD);
}

// Must run before `stage` or timeLeft changes, because AddStageTime books the time under the
// current stage.
void StoryMode::StopStage() {
  ClearEventFlags(*map);
  AddStageTime();
  stageMusic.Stop();
  bossMusic.Stop();
}

void StoryMode::StartDeath() {
  StopStage();
  platform::PlayMusic(LOSS_SOUND, platform::PLAY_NORMAL);
  fade = new Transition(false, FADE_DEATH);
}

int StoryMode::StartClear() {
  StopStage();
  // Leaving state 1 keeps Run from clearing again next frame, and 2 tells FinishFade that this
  // fade was a clear and not a death.
  stageState = 2;
  if (stage == LAST_STAGE) {
    PrepareEnding();
    platform::WaitMs(CLEAR_PAUSE_MS);
    KillRegistries();
    KillAll();
    return SCENE_ENDING;
  }
  platform::PlayMusic(CLEAR_JINGLE, platform::PLAY_NORMAL);
  ++stage;
  fade = new Transition(false, FADE_CLEAR);
  return 0;
}

int StoryMode::FinishFade() {
  if (fade->code == 0) {
    fade->Kill();
    fade = nullptr;
    return 0;
  }
  // Kept because the fade is gone by the time the code may be returned as the next scene.
  int code = fade->code;
  KillRegistries();
  fade->Kill();
  fade = nullptr;
  if (stageState == 2) {
    // StartClear has already advanced the stage: after beating stage 2, `stage` is 3, `cleared` is
    // 2 and its time is in stageTimes[1].
    int cleared = stage - 1;
    int seconds = stageTimes[static_cast<size_t>(cleared - 1)];
    int previousTotal = totalTime;
    totalTime += seconds;
    ShowStageResults(cleared, seconds, previousTotal);
    ShowTitleOfStage(stage, lives);
    OpenCurrentStage();
    entrance = 0;
  } else {
    --lives;
    // Rereading the map's chips brings back every marker used up so far.
    map->OpenFmf(map->name);
    stageMusic.Restart();
  }
  // Unlocks the boss trigger, so that the entrance can start again after a respawn.
  map->lock = 0;
  stageState = 0;
  // The count passes through 0 first: from 3, the deaths leave 2, 1, 0 and then -1. Without
  // credits the continue prompt is not even shown.
  if (lives == -1) {
    stageMusic.Stop();
    if (credits <= 0 || !AskContinue()) {
      KillAll();
      return code;
    }
    fade = new Transition(true);
    lives = START_LIVES;
    ShowTitleOfStage(stage, lives);
    OpenCurrentStage();
    entrance = 0;
  } else {
    fade = new Transition(true);
  }
  Respawn();
  return 0;
}

// Shared by a lost life, a continue and a new stage. The map must be open and `entrance` set
// before the call, since the position is looked up from both.
void StoryMode::Respawn() {
  // A life lost during a boss entrance calls it off.
  player->CancelBossEntrance();
  player->SetState(STAND);
  player->life = player->maxLife;
  player->actionLock = false;
  playerPos = map->FindEntrance(entrance);
  playerFacingRight = true;
  // After a timeout timeLeft is 0, and without this refill RunClock would kill the player again at
  // once.
  timeLeft = timeLimit + 60;
  PlaceCamera(*map);
  pitCounter = 0;
  pitDeath = false;
  cameraFrozen = false;
}

// Adds up over every attempt at the stage. Both values are frames cut to whole seconds: a limit of
// 18000 with 12030 left adds 300 - 200 = 100.
void StoryMode::AddStageTime() { stageTimes[static_cast<size_t>(stage - 1)] += timeLimit / 60 - timeLeft / 60; }

void StoryMode::KillAll() { KillStageSprites(fade, player, hud, map); }
