/*
 * Runs endless mode from set-up to its end in one frame loop. Enter creates the player, HUD, map
 * and fade; each frame of Run then moves the world and the camera, handles a fall, measures the
 * distance, raises the level and lets the spawner act before it draws. Two conditions gate these
 * steps: ready holds back the player, the enemies and the spawner, and a live fade suspends the
 * marker scans and collisions. Distance and level are taken after the fall check, so they see the
 * position the player was put back to.
 */
#include "scene/endless_mode.h"

#include <algorithm>
#include <cmath>

#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "platform/game_folders.h"
#include "platform/platform.h"
#include "player/player.h"
#include "scene/endless_record.h"
#include "scene/interface.h"
#include "scene/pause.h"
#include "scene/scene_code.h"
#include "scene/screen_drawing.h"
#include "scene/stage_play.h"
#include "scene/story_markers.h"
#include "shell/assets.h"
#include "shell/bitmap_text.h"
#include "shell/game_state.h"
#include "shell/music_record.h"
#include "shell/sprite.h"
#include "shell/transition.h"

const EndlessMode* runningEndless = nullptr;

namespace {

constexpr int FADE_RUN_OVER = SCENE_GAMEOVER;
const char* const LOSS_SOUND = "snd\\loss01.wav";
const char* const READY_TEXT = "READY";
constexpr int READY_SIZE = 20;
constexpr int READY_X = 270;
constexpr int READY_Y = 230;

}  // namespace

EndlessMode::EndlessMode(Input& input) : input_(input) { runningEndless = this; }

EndlessMode::~EndlessMode() {
  // Cleared only while it still points here, so the end of one run cannot wipe the pointer set by
  // another.
  if (runningEndless == this) runningEndless = nullptr;
}

int EndlessScene(Input& input) {
  EndlessMode endless(input);
  return endless.Run();
}

void PrepareEndless() {
  const StageFiles files = ListMapFiles({ENDLESS_MAP});
  PrepareMusic(files.music);
  platform::PreloadImages(files.pictures);
}

void EndlessMode::Enter() {
  // No title card comes first to decode the figures and sounds in its wait:
  // what the fade-out into the run left undecoded is decoded now.
  platform::DecodeDeferredImages();
  platform::DecodeDeferredSounds();
  endlessMode = true;
  stageState = 0;
  bossDying = false;
  // The player has to exist before the HUD, which is given the addresses of its life, maximum life
  // and power.
  player = new Player();
  hud = new Interface(&player->life, &player->maxLife, &player->power);
  map = new Map(true);
  fade = new Transition(true);
  cameraStep = {0.0f, 0.0f};
  timeLimit = timeLeft = CLOCK;
  ready = true;
  readyCounter = 0;
  cameraFrozen = false;
  leftLimit = 0;
  playerPos = map->FindEntrance(0);
  playerFacingRight = true;
  // A fall before the first safe point puts the player back at the start.
  safePoint = playerPos;
  startX = static_cast<int>(playerPos.first);
  runDistance = 0;
  bestDistance = ReadEndlessRecord(platform::RecordPath(ENDLESS_RECORD_FILE));
  hud->distance = 0;
  hud->bestDistance = static_cast<int>(bestDistance);
  PlaceCamera(*map);
  level = 1;
  // Taken from the starting position, so the first frame does not count as entering a new section.
  section = static_cast<int>(playerPos.first) / SECTION_WIDTH;
  spawner.Start(level);
  player->visible = false;
}

int EndlessMode::Run() {
  Enter();
  for (;;) {
    if (!screen::WindowOpen()) return SCENE_QUIT;
    platform::ClearDebugText();
    input_.Update();
    const auto& held = input_.held[0];

    if (!ready) {
      player->Step(held, *map);
      MoveEnemiesAndAttacks(*map);
    }
    if (!fade) {
      // The READY count starts only when the fade-in is gone. On the frame that clears ready the
      // spawner already steps further down, while the player's first Step comes on the next frame.
      CountReady();
      SpawnFromMarkers(*map, cameraStep);
      UpdateSafePoint();
      ScanMarkers();
      // There are no lives here: an extra life only adds to the HUD's
      // count, which endless mode does not show.
      if (RunCollisionPasses(*player)) ++hud->lives;
    }
    if (!cameraFrozen) MoveCamera();
    CheckFallOut();
    MeasureDistance();
    RaiseLevel();
    if (!ready) spawner.Step(level, *map);

    platform::ClearScreen();
    RunSprites();
    // Giving up returns without passing through EndRun, so neither the record file nor the two
    // distances for the game over screen are written.
    if (!ready && (held[Input::PAUSE] == 1 || PlayInterrupted(input_)) && RunPause(input_)) {
      // Given up: the run counts for nothing.
      KillRegistries();
      stageState = 0;
      stageMusic.Stop();
      KillAll();
      return SCENE_TITLE;
    }
    if (ready && !fade) DrawTextSized(READY_TEXT, READY_Y, READY_SIZE, READY_X);
    platform::Flip();

    // EndRun sets a new fade, so the test for no fade keeps it from running again while the player
    // stays dead.
    if (player->state == DEAD && !fade) EndRun();
    // The fade-in just goes; the fade-out of a death ends the run.
    if (TakeFinishedFade(fade) != 0) {
      KillRegistries();
      map->lock = 0;
      stageState = 0;
      stageMusic.Stop();
      KillAll();
      return SCENE_GAMEOVER;
    }
  }
}

void EndlessMode::CountReady() {
  if (!ready || ++readyCounter < READY_FRAMES) return;
  ready = false;
  player->visible = true;
}

void EndlessMode::UpdateSafePoint() {
  const int col = static_cast<int>(std::floor(playerPos.first / CHIP_SIZE));
  int row = static_cast<int>(std::floor(playerPos.second / CHIP_SIZE));
  if (map->MarkerAt(col, row) != MARKER_SAFE_POINT) return;
  while (map->MarkerAt(col, row + 1) == MARKER_SAFE_POINT) ++row;
  ++row;  // the first row below the run
  // With 32-pixel chips, a marker run in column 10 that ends at row 12 leaves row at 13, and the
  // point becomes 336, 383: the middle of the column, 33 pixels above the top of row 13.
  safePoint = {static_cast<float>(CHIP_SIZE * col + 16), static_cast<float>(CHIP_SIZE * row - 33)};
}

void EndlessMode::ScanMarkers() {
  ScanMarkersAround(*map, playerPos, [this](int value, int col, int row) {
    if (value == MARKER_PIT) {
      cameraFrozen = true;
      return false;
    }
    if (value < MARKER_EXIT_1 || value > MARKER_EXIT_7) return false;
    // Our pieces have no exits; one would lead back into the endless map.
    ClearEventFlags(*map);
    enemyList.KillAll();
    effectList.KillAll();
    ExitArrival arrival = TravelThroughExit(*map, value, col, row, playerPos);
    playerPos = arrival.found ? arrival.position : map->FindEntrance(0);
    PlaceCamera(*map);
    return true;
  });
}

void EndlessMode::MoveCamera() {
  // The limit only ever grows: a scroll of 2000 sets it to 1360, and it stays there when the
  // camera goes back.
  leftLimit = std::max(leftLimit, std::max(scrollX - BACK_LIMIT, LEFT_LIMIT_MIN));
  scrollY = SCROLL_Y;
  cameraStep.second = 0.0f;
  const float x = playerPos.first;
  // Between the two follow lines the camera rests, and it follows only a player moving the same
  // way. With scrollX 1000, a player at 1330 running right moves it to 1010, while one at 1250
  // leaves it alone.
  if (x > static_cast<float>(scrollX + FOLLOW_RIGHT) && player->vx > 0) {
    const float target = x - FOLLOW_RIGHT;
    cameraStep.first = target - static_cast<float>(scrollX);
    scrollX = static_cast<int>(target);
  } else if (x < static_cast<float>(scrollX + FOLLOW_LEFT) && player->vx < 0) {
    const float target = std::max(static_cast<float>(leftLimit), std::max(x - FOLLOW_LEFT, 0.0f));
    cameraStep.first = target - static_cast<float>(scrollX);
    scrollX = static_cast<int>(target);
  }
}

void EndlessMode::CheckFallOut() {
  if (playerPos.second <= static_cast<float>(scrollY + platform::SCREEN_HEIGHT)) return;
  if (player->life >= 1) {
    --player->life;
    player->vx = player->vy = 0.0f;
    player->invincible = 1;
    player->actionLock = false;
    player->onGround = false;
    player->SetState(STAND);
    player->animCounter = 0;
    PlaySoundEffect(SE_PLAYER_HURT);  // snd\tm2_shoot003.wav
    // Comes after the change to STAND so that DEAD is the state that remains; Run sees it later in
    // the same frame and ends the run.
    if (player->life <= 0) player->SetState(DEAD);
  }
  playerPos = safePoint;
}

void EndlessMode::MeasureDistance() {
  if (player->life >= 1) {
    const float d = playerPos.first - static_cast<float>(startX);
    // The farthest point counts, so walking back costs nothing. The test for d > 0 comes before
    // the cast, because a negative float has no valid unsigned value.
    if (d > 0 && static_cast<unsigned>(d) > runDistance) runDistance = static_cast<unsigned>(d);
    bestDistance = std::max(bestDistance, runDistance);
  }
  hud->distance = static_cast<int>(runDistance);
  hud->bestDistance = static_cast<int>(bestDistance);
}

void EndlessMode::RaiseLevel() {
  const int now = static_cast<int>(playerPos.first) / SECTION_WIDTH;
  // Level 1 becomes 3, then 5, and so on to 99; the next step would give 101 and is held at 100.
  if (now > section) level = std::min(level + LEVEL_STEP, MAX_LEVEL);
  section = now;
}

void EndlessMode::EndRun() {
  ClearEventFlags(*map);
  stageMusic.Stop();
  bossMusic.Stop();
  platform::PlayMusic(LOSS_SOUND, platform::PLAY_NORMAL);
  // The scene code makes TakeFinishedFade return something other than 0 when this fade is over,
  // which is how Run tells it from the fade-in.
  fade = new Transition(false, FADE_RUN_OVER);
  highRecord = Interface::DisplayDistance(static_cast<int>(bestDistance));
  lastRecord = Interface::DisplayDistance(static_cast<int>(runDistance));
  WriteEndlessRecord(platform::RecordPath(ENDLESS_RECORD_FILE), bestDistance);
}

// Has to come last on the way out: Run still writes map->lock before it on the way to the game
// over screen.
void EndlessMode::KillAll() { KillStageSprites(fade, player, hud, map); }
