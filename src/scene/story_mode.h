// Story mode (scene 3): stages 1 to 4 in order, each a stage file naming its
// first map and its time limit, its maps joined by exits. The player has 3
// lives per credit; a lost life restarts the current map at the last
// entrance reached; the last life lost offers a continue while credits
// remain. Beating a stage's boss clears it; clearing stage 4 leads to the
// ending.
//
// The scene owns the frame loop in which the player, enemies, attacks and
// items meet, and decides what the object layer's markers do when the player
// stands on them (story_markers.h): entrances, exits, pits, the event
// script's flags and the boss room trigger.
#pragma once

#include <utility>

#include "input/input.h"

class Interface;
class Map;
class Player;
class Transition;

class StoryMode {
 public:
  static constexpr int START_LIVES = 3;
  static constexpr int PIT_FRAMES = 60;  // a pit kills on the frame after these
  static constexpr int LAST_STAGE = 4;

  // The story starts at firstStage (1 from the title; --stage picks another).
  StoryMode(Input& input, int firstStage = 1);
  StoryMode(const StoryMode&) = delete;
  StoryMode& operator=(const StoryMode&) = delete;
  ~StoryMode();

  // The scene: 1 when the window closes or Escape is down, 2 when given up
  // from the pause, 5 for game over, 6 when stage 4 is cleared.
  int Run();

  int stage = 1;
  int entrance = 0;  // where the player comes back after a death, 0-7
  int lives = START_LIVES;
  Transition* fade = nullptr;
  std::pair<float, float> cameraStep{0.0f, 0.0f};  // the scroll of the last frame
  bool cameraFrozen = false;  // a pit: the camera stops following
  bool pitDeath = false;
  int pitCounter = 0;
  Player* player = nullptr;
  Interface* hud = nullptr;
  Map* map = nullptr;

 private:
  void Enter();
  void OpenCurrentStage();
  // One frame's steps, in the loop's order.
  void ScanMarkers();
  // True when the player travelled (the map changed under the scan).
  bool ActOnMarker(int value, int col, int row);
  void TravelThroughExit(int value, int col, int row);
  void MoveCamera();
  // The stage is under way: not cleared, no boss dying or entering, the
  // player alive. Only then does the clock run and the pause open.
  bool InPlay() const;
  void RunClock();
  void KillPlayer();
  // A death or a clear ends the stage's play: the script flags go down, the
  // time spent is counted and both musics stop.
  void StopStage();
  void StartDeath();
  int StartClear();
  int FinishFade();
  void Respawn();
  void AddStageTime();
  void KillAll();

  Input& input_;
  int firstStage_;
};

// Runs story mode; the scene function of scene 3.
int StoryScene(Input& input, int firstStage = 1);

// The story mode running now, or null (the trace shows its stage and lives).
extern const StoryMode* runningStory;
