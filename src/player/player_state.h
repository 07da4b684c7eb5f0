// The player's state numbers. The stage loops and some enemies store and
// compare them, so the numbers are fixed (8 to 11 are unused).
#pragma once

enum PlayerState {
  STAND = 0,           // just landed, got up or stepped off a ladder; WALK on the next frame on the ground
  WALK = 1,            // on the ground, standing still or walking
  AIR = 2,             // jumping or falling
  CROUCH = 3,          // on the ground holding DOWN
  CLIMB = 4,           // on a ladder
  HURT = 5,            // knocked back after a hit
  DEAD = 6,            // life ran out; Step does nothing more
  ATTACK = 7,          // throwing, standing or in the air
  CLIMB_ATTACK = 12,   // throwing from a ladder
  CROUCH_ATTACK = 13,  // throwing while crouching
};
