/*
 * Plays the ending as a chain of blocking steps driven by two tables: RunEnding calls PlayEnding,
 * which feeds the monster rows to PlayScene and the boss rows to BossCard, then hands over to the
 * staff roll. Each step returns false once the window is closed, and the callers pass that up so
 * that the following parts are skipped. The loops ask FastForward again as they run, so pressing
 * or releasing the button takes effect in the middle of a scene. These functions write
 * endingProgress for the trace and do not read it back.
 */
#include "scene/ending.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "map/map.h"
#include "platform/platform.h"
#include "platform/portable_math.h"
#include "scene/scene_code.h"
#include "scene/screen_drawing.h"
#include "scene/staff_roll.h"
#include "scene/stage_results.h"
#include "script/lua_enemy.h"
#include "shell/game_state.h"
#include "shell/sprite.h"

EndingProgress endingProgress;

namespace {

const char* const PARADE_MUSIC = "bgm\\tanoshii21-110124-mukautokorotekinashi-mp3.mp3";
const char* const ROLL_MUSIC = "bgm\\yasashii02-061201-tsuchiijiri-mp3.mp3";
constexpr int FAST_BUTTON = 0x20;
constexpr int STEP_MS = 16;
constexpr int CAPTION_HOLD_MS = 3000;
constexpr int BEFORE_ROLL_MS = 1000;
constexpr int FADE_STEP_MS = 400;
constexpr int BEFORE_RESULTS_MS = 1000;
constexpr int ACTION_FRAMES = 250;
constexpr int WARM_UP_MOVES = 100;
constexpr int BAR_OPEN = 360;  // the letterbox opens from the middle to 60 and 420

enum Variant { PLAIN, WARM_UP, BEES };

// For a PLAIN row all the fields count. For the other two variants only the variant is used in the
// end: EndingSceneWarmUp and EndingSceneBees name their own map and caption and put playerPos at
// 0, 0.
struct MonsterScene {
  const char* map;
  const char* caption;
  float playerX, playerY;
  Variant variant;
};

// The order here is the order of play and gives the scene number, so end7 is scene 6 and end6 is
// scene 7. PlayEnding counts to 13 with a literal, which has to change together with the number of
// rows.
const MonsterScene SCENES[] = {
    {"end1", "LOOPY", 0, 0, PLAIN},          {"end2", "CUCU", 0, 0, PLAIN},
    {"end3", "GUGU", 0, 0, WARM_UP},         {"end4", "KUSA BOUZU", 320, 0, PLAIN},
    {"end5", "PEND", 0, 0, PLAIN},           {"end7", "IBEE", 0, 0, BEES},
    {"end6", "BARLAS", 0, 160, PLAIN},       {"end13", "NEIBEE", 320, 240, PLAIN},
    {"end8", "YUKI BOUZU", 320, 0, PLAIN},   {"end9", "NALOOPY", 320, 0, PLAIN},
    {"end10", "SHANGA", 0, 0, PLAIN},        {"end11", "HONON", 320, 240, PLAIN},
    {"end12", "GUGU", 0, 0, PLAIN},
};

struct Card {
  const char* picture;
  const char* name;
};

const Card CARDS[] = {
    {"img\\ending_boss_buffalo.png", "BARUMA"},
    {"img\\ending_boss_flower.png", "GUNBARLAS"},
    {"img\\ending_boss_03.png", "QUEEN CLUCHNE"},
    {"img\\ending_boss_04.png", "GUFA GUAS"},
};

int sceneNumber = 0;  // for the trace: the monster scene being played

bool Open() { return screen::WindowOpen(); }

// Paints over what is already drawn, so it has to come after the sprites or the still. With both
// lines at 240 the boxes meet and the whole screen is black.
void Letterbox(int top, int bottom) {
  const uint32_t black = platform::MakeColor(0, 0, 0);
  platform::DrawBox(0, 0, 640, top, black, true);
  platform::DrawBox(0, bottom, 640, 480, black, true);
}

// Waits `steps` steps of 16 ms, counting two at a time while fast.
bool WaitSteps(int steps) {
  for (int s = 0; s < steps; s += FastForward() ? 2 : 1) {
    if (!Open()) return false;
    platform::WaitMs(STEP_MS);
  }
  return true;
}

// Lowers a sound from full volume to 2 a step every 16 ms, then lets it go;
// a closed window lets it go at once.
bool FadeOutSound(int sound) {
  bool open = true;
  // The volume goes from 255 down to 2 in 254 steps, about four seconds. The assignment inside the
  // condition keeps the window's last answer for the return value.
  for (int v = 255; v >= 2 && (open = Open()); --v) {
    platform::SetSoundVolume(v, sound);
    platform::WaitMs(STEP_MS);
  }
  platform::DeleteSound(sound);
  return open;
}

// A letterboxed frame of the live scene; while fast every second one is
// neither drawn nor flipped.
void SceneFrame(int frame, int top, int bottom) {
  endingProgress.top = top;
  endingProgress.bottom = bottom;
  // The caller goes on moving the enemies on a skipped frame, so the scene runs through the same
  // number of moves with half the drawing and flips.
  if (FastForward() && frame % 2 == 1) return;
  platform::ClearScreen();
  RunSprites();
  Letterbox(top, bottom);
  platform::Flip();
}

bool AnyInputHeld() {
  uint8_t keys[256] = {};
  platform::GetKeyState(keys);
  for (uint8_t key : keys)
    if (key != 0) return true;
  for (int pad = 1; pad <= platform::GetPadCount(); ++pad)
    if (platform::GetPadButtons(pad) != 0) return true;
  return false;
}

// Waits for everything to be let go, then for a key or button.
bool WaitForPress() {
  while (AnyInputHeld()) {
    if (!Open()) return false;
    platform::WaitMs(10);
  }
  return platform::WaitAnyInput() == 0 && Open();
}

void MoveEnemies(Map& map) {
  for (Enemy* enemy : enemyList)
    if (enemy->alive) enemy->Move(map);
}

// The monster scene of the table row; the variants differ only in what
// happens between the markers coming alive and the bars opening.
bool PlayScene(const char* mapName, const char* caption, Variant variant) {
  endingProgress = {EndingProgress::SCENE, sceneNumber, caption, 240, 240, 0};
  Map* map = new Map(false);
  map->OpenMap(mapName);
  for (int col = 0; col < 20; ++col)
    for (int row = 0; row < 15; ++row) map->SpawnAt(col, row);
  if (variant == BEES) {
    // Three scripted bees on a circle of 100 round the middle, no marker.
    const std::pair<const char*, double> bees[] = {{"EndingBeeA", 5.0}, {"EndingBeeB", 1.0}, {"EndingBeeC", 3.0}};
    for (const auto& [type, angle] : bees)
      LuaEnemy::Make(type, 0, 0, -1, 320.0f + 100.0f * static_cast<float>(platform::Cos(angle)),
                     240.0f + 100.0f * static_cast<float>(platform::Sin(angle)));
  }
  // The bees variant gets these moves too, not only WARM_UP: in both, the monsters have moved 100
  // times before the first frame is drawn.
  if (variant != PLAIN)
    for (int i = 0; i < WARM_UP_MOVES; ++i) MoveEnemies(*map);
  const int image = platform::MakeScreenImage(640, 480);
  // From here on a closed window ends the loops through their conditions and not by a return, so
  // the image and the enemy, effect and item lists are cleaned up either way.
  bool open = true;
  int frame = 0;
  // k is the gap between the bars. It grows by 3 from 0 to 360, which makes 121 frames, and the
  // lines go from 240 and 240 to 60 and 420. The enemies stand still until then.
  for (int k = 0; k <= BAR_OPEN && (open = Open()); k += 3) SceneFrame(frame++, 240 - k / 2, 240 + k / 2);
  for (int i = 0; i < ACTION_FRAMES && open && (open = Open()); ++i) {
    MoveEnemies(*map);
    SceneFrame(frame++, 60, 420);
  }
  if (open) {
    // The last action frame again, kept as a still under the caption.
    platform::ClearScreen();
    RunSprites();
    Letterbox(60, 420);
    platform::CopyScreen(0, 0, 640, 480, image);
  }
  for (int i = 0; i < 120 && open && (open = Open()); ++i) {
    if (!(FastForward() && i % 2 == 1)) {
      platform::ClearScreen();
      platform::DrawImage(0, 0, image, false);
      Letterbox(60, 420);
      // The strip lies inside the lower bar, so the caption comes into sight at its lower edge and
      // is cut off again at the upper one.
      platform::SetClipArea(0, 424, 640, 448);
      screen::DrawCentred(caption, 448 - i / 2);
      platform::ResetClipArea();
      platform::Flip();
    }
    // At pass 47 the caption stands at 448 - 23 = 425, just inside the strip, and rests there.
    // While fast, pass 47 is not drawn, but pass 46 has the same position; the rest itself is not
    // shortened.
    if (i == 47) platform::WaitMs(CAPTION_HOLD_MS);
  }
  for (int k = BAR_OPEN; open && (open = Open()); k -= FastForward() ? 6 : 3) {
    endingProgress.top = 240 - k / 2;
    endingProgress.bottom = 240 + k / 2;
    platform::ClearScreen();
    platform::DrawImage(0, 0, image, false);
    Letterbox(240 - k / 2, 240 + k / 2);
    platform::Flip();
    if (k <= 0) break;
  }
  platform::DeleteImage(image);
  map->Kill();
  enemyList.KillAll();
  effectList.KillAll();
  itemList.KillAll();
  return open;
}

}  // namespace

bool FastForward() { return (platform::GetPadButtonsWithKeyboard() & FAST_BUTTON) != 0; }

bool EndingScene(const char* map, const char* caption) { return PlayScene(map, caption, PLAIN); }

bool EndingSceneWarmUp() {
  playerPos = {0.0f, 0.0f};
  return PlayScene("end3", "GUGU", WARM_UP);
}

bool EndingSceneBees() {
  playerPos = {0.0f, 0.0f};
  return PlayScene("end7", "IBEE", BEES);
}

bool BossCard(int image, const char* name) {
  // A missing picture has no size: the card keeps its timing, and the name
  // sits where a picture of height 0 would put it.
  int w = 0, h = 0;
  if (platform::GetImageSize(image, &w, &h) != 0) w = h = 0;
  if (!WaitSteps(100)) return false;
  for (int s = 0; s < 500; s += FastForward() ? 10 : 5) {
    if (!Open()) return false;
    platform::ClearScreen();
    // The integer division makes five levels of 100 units each: s from 0 to 99 gives 51, 100 to
    // 199 gives 102, and 400 onwards gives the full 255.
    platform::SetBlendMode(platform::BLEND_ALPHA, (s / 100 + 1) * 255 / 5);
    platform::DrawImage(320 - w / 2, 240 - h / 2, image, true);
    platform::Flip();
  }
  // The name rises into a strip under the picture, rests, and rises out.
  const int bottomEdge = 240 + h / 2;
  const uint32_t black = platform::MakeColor(0, 0, 0);
  // The strip runs from 12 to 36 pixels below the picture. A picture 200 high ends at 340, and its
  // strip is 352 to 376. The first pass brings the name in from the lower edge, the second takes
  // it on upwards from the upper edge.
  platform::SetClipArea(0, h / 2 + 252, 640, h / 2 + 276);
  bool open = true;
  for (int pass = 0; pass < 2 && open; ++pass) {
    const int from = pass == 0 ? bottomEdge + 36 : bottomEdge + 12;
    for (int s = 0; s < 24; s += FastForward() ? 2 : 1) {
      if (!(open = Open())) break;
      // Only the strip is painted black at each step, which removes the name's previous position;
      // the picture above it is not drawn again here.
      platform::DrawBox(0, h / 2 + 252, 640, h / 2 + 276, black, true);
      screen::DrawCentred(name, from - s);
      platform::Flip();
    }
    if (pass == 0 && open) open = WaitSteps(100);
  }
  platform::ResetClipArea();
  for (int s = 0; s <= 500 && open; s += FastForward() ? 10 : 5) {
    if (!(open = Open())) break;
    platform::ClearScreen();
    // The alpha falls through 255, 204, 153, 102 and 51 to 0 at s = 500. A change of step midway
    // can jump over 500, and the clear after the loop still leaves the screen empty.
    platform::SetBlendMode(platform::BLEND_ALPHA, 255 - (s / 100) * 255 / 5);
    platform::DrawImage(320 - w / 2, 240 - h / 2, image, true);
    platform::Flip();
  }
  if (open) {
    platform::ClearScreen();
    platform::Flip();
    open = WaitSteps(100);
  }
  screen::SetFullOpacity();
  platform::DeleteImage(image);
  return open;
}

void PrepareEnding() {
  std::vector<std::string> maps;
  for (const MonsterScene& scene : SCENES) maps.push_back(scene.map);
  std::vector<std::string> pictures = ListMapFiles(maps).pictures;
  for (const Card& card : CARDS) pictures.push_back(card.picture);
  platform::PreloadImages(pictures);
  platform::PreloadSounds({PARADE_MUSIC, ROLL_MUSIC});
}

bool PlayEnding() {
  scrollX = scrollY = 0;
  const int parade = platform::LoadSound(PARADE_MUSIC);
  int cards[4];
  for (int i = 0; i < 4; ++i) cards[i] = platform::LoadImage(CARDS[i].picture);
  platform::PlaySound(parade, platform::PLAY_LOOP, true);
  bool open = true;
  for (int i = 0; i < 13 && open; ++i) {
    const MonsterScene& scene = SCENES[i];
    sceneNumber = i + 1;
    playerPos = {scene.playerX, scene.playerY};
    if (scene.variant == WARM_UP)
      open = EndingSceneWarmUp();
    else if (scene.variant == BEES)
      open = EndingSceneBees();
    else
      open = EndingScene(scene.map, scene.caption);
  }
  for (int i = 0; i < 4; ++i) {
    if (open) {
      endingProgress = {EndingProgress::CARD, i + 1, CARDS[i].name, 0, 0, 0};
      open = BossCard(cards[i], CARDS[i].name);
    } else {
      // BossCard deletes the picture it has shown, so the ones that will not be shown are deleted
      // here.
      platform::DeleteImage(cards[i]);
    }
  }
  endingProgress = {};
  // FadeOutSound stands first in the condition so that it runs, and deletes the parade music, even
  // when open is already false.
  if (!FadeOutSound(parade) || !open) return false;
  const int roll = platform::LoadSound(ROLL_MUSIC);
  platform::PlaySound(roll, platform::PLAY_BACK, true);
  platform::WaitMs(BEFORE_ROLL_MS);
  open = StaffRoll();
  endingProgress = {};
  // A press, not a button still held from the fast-forward.
  open = open && WaitForPress();
  if (!FadeOutSound(roll)) open = false;
  return open;
}

int RunEnding() {
  stageState = 0;
  const bool open = PlayEnding();
  stageState = 0;
  endingProgress = {};
  if (!open || !Open()) return SCENE_TITLE;
  // Black goes over the last picture with alpha 51, 63, 85, 127 and 255, and nothing is cleared in
  // between, so the darkening adds up and the last pass is solid black. The five waits take two
  // seconds.
  for (int n = 5; n >= 1; --n) {
    platform::SetBlendMode(platform::BLEND_ALPHA, 255 / n);
    platform::DrawBox(0, 0, 640, 480, platform::MakeColor(0, 0, 0), true);
    platform::Flip();
    platform::WaitMs(FADE_STEP_MS);
  }
  screen::SetFullOpacity();
  platform::WaitMs(BEFORE_RESULTS_MS);
  ShowFinalResults(stageTimes[3], totalTime);
  return SCENE_TITLE;
}
