// The Insect, stage 3's boss: a huge ice insect dropped into its room from
// above. It lands, roars, and then repeats, each chosen at random: a slow
// walk towards the player, a long leap, a roar that drops spiders from
// above the screen (never more than six alive), and an ice strike that
// sends a row of ice spikes along the floor towards the player. 25 hits.
// Its sheet faces left.
#pragma once

#include "enemy/enemy.h"

class Insect : public Enemy {
 public:
  enum State { FALLING = 0, ROAR = 1, WALK = 2, LEAP = 3, SUMMON = 4, ICE = 5 };
  static constexpr int MAX_SPIDERS = 6;

  Insect(float x, float y);
  ~Insect() override;
  int Move(Map& map) override;
  int Update() override;

  int state = FALLING;
  int pose = 0;  // the cell of img\boss3.png shown

 private:
  void TurnToPlayer();
  void StepBody(Map& map, const EnemyBox& box);
  void ChooseNextAction();
  void DropSpiders();
  // The roar's pictures, shared by the landing roar and the summons.
  void RoarPose(int c);
};
