// Effects: short-lived pictures with no collision. The silhouette a
// defeated enemy leaves (death), the spark of a torch's hit, and two sizes
// of blast. An effect plays its frames and kills itself; it is listed in
// effectList so that the scenes can end them all at once.
//
// The death effect also carries the two consequences of a kill. When a
// field enemy's silhouette goes it may drop an item (1 in 8 in story mode, a
// life refill; 1 in 5 in endless mode, a gauge refill); when a boss's goes
// the stage is won (stageState 1). While a boss's death effect lives,
// bossDying holds the clock, the pause and contact damage.
#pragma once

#include "shell/sprite.h"

class Effect : public Sprite {
 public:
  enum Kind { DEATH = 0, SPARK = 1, SMALL_BLAST = 2, LARGE_BLAST = 3 };

  static constexpr int DEATH_FRAMES = 30;       // a field enemy's silhouette blinks this long
  static constexpr int BOSS_DEATH_FRAMES = 200; // a boss's, with its blasts
  static constexpr int SPARK_FRAMES = 12;
  static constexpr int BLAST_FRAMES = 30;

  // Priority by kind: a death behind the spark, blasts over the player.
  Effect(int effectKind, float x, float y);
  // A boss's death effect ends the stage; a field enemy's may drop an item
  // where it stood, as long as the map it died in is still the one played.
  ~Effect() override;

  int Update() override;
  // What a death effect shows: the dead enemy's kind, its picture (a frame
  // number, or for kinds -1, 9 and 26 an image handle) and its facing (for
  // those three kinds, whether to mirror). A boss kind sets bossDying.
  void SetDeath(int deadKind, int deadFrame, bool deadFacing);

  float x, y;
  int effectKind;
  int counter = 0;
  int enemyKind = 0;
  int frame = 0;
  bool facing = true;

 protected:
  bool IsBossDeath() const;
  // Five small blasts scattered over 64 pixels around the effect, one every
  // 18 frames before `until`.
  void ScatterSmallBlast(int until, bool withSound) const;

 private:
  void DrawDeath() const;
  // The map load this effect began in; drops are made only into it.
  int mapGeneration_ = 0;
};
