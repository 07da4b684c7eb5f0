// The state the game modes, the player, the enemies, the HUD and the menus
// share. Plain globals, touched only from the game thread. Positions are
// world pixels, times are frames at 60 per second unless a unit is given.
#pragma once

#include <array>
#include <utility>

#include "shell/registry.h"

class Attack;
class Effect;
class Enemy;
class Item;
class Map;
class Player;

// ---- Progress and scoring ----
extern int creditsSetting;            // credits a new game starts with (options, config.ini)
extern int credits;                   // credits left
extern std::array<int, 4> stageTimes; // seconds spent in story stages 1-4
extern int totalTime;                 // seconds, shown on the results screens
extern int timeLimit;                 // frames; 0 means no limit
extern int timeLeft;                  // frames
extern int stageState;                // 0 playing, 1 boss beaten, 2 clear sequence running
extern bool bossDying;                // a boss's death effect is running
extern bool endlessMode;
extern int lastRecord;                // endless distances, display units
extern int highRecord;

// ---- Player link ----
extern std::pair<float, float> playerPos;  // the player's only position
extern std::pair<float, float>* playerPosPtr;
extern bool playerFacingRight;
extern bool* playerFacingPtr;
extern std::pair<float, float>* playerVelocityPtr;
extern bool* playerFlagPtr;
extern int liveThrows;  // thrown attacks in flight

// ---- View and map ----
extern int scrollX;  // world position of the screen's top-left corner
extern int scrollY;
extern Map* currentMap;

// ---- Registries ----
extern Registry<Attack> attackList;
extern Registry<Effect> effectList;
extern Registry<Enemy> enemyList;
extern Registry<Item> itemList;
extern Registry<Player> playerList;

// Entering the title: a new game gets the configured number of credits.
void ResetCreditsForTitle();
// Choosing story mode: the stage clocks start from zero.
void ResetStageTimes();
