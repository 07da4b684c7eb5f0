/*
 * Defines the shared globals with their values at program start, plus the two resets that put part
 * of them back for a new game.
 */
#include "shell/game_state.h"

int creditsSetting = 4;
int credits = 4;
std::array<int, 4> stageTimes{};
int totalTime = 0;
int timeLimit = 0;
int timeLeft = 0;
int stageState = 0;
bool bossDying = false;
bool endlessMode = false;
int lastRecord = 0;
int highRecord = 0;

std::pair<float, float> playerPos{0.0f, 0.0f};
// Null at start, like the other pointers here, so it must be set before anything follows it.
std::pair<float, float>* playerPosPtr = nullptr;
bool playerFacingRight = true;
bool* playerFacingPtr = nullptr;
std::pair<float, float>* playerVelocityPtr = nullptr;
bool* playerFlagPtr = nullptr;
int liveThrows = 0;

int scrollX = 0;
int scrollY = 0;
Map* currentMap = nullptr;

Registry<Attack> attackList;
Registry<Effect> effectList;
Registry<Enemy> enemyList;
Registry<Item> itemList;
Registry<Player> playerList;

// Copies the setting instead of using it up, so spending credits leaves the configured number
// intact for the next game.
void ResetCreditsForTitle() { credits = creditsSetting; }

void ResetStageTimes() {
  stageTimes.fill(0);
  totalTime = 0;
}
