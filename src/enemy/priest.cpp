/*
 * Drives a boss as a machine of phases. Move hands each frame to the method of the current phase,
 * which counts with the shared counter, sets the pose to be drawn and at its end calls SetPhase.
 * IDLE is the hub: ChooseNextPhase leaves it for a glide or a spell, and these lead back to it,
 * THUNDER by way of GLIDE. Spells made of several steps also keep a step number and clear the
 * counter between steps.
 */
#include "enemy/priest.h"

#include <algorithm>
#include <cmath>

#include "enemy/black_beast.h"
#include "enemy/black_bird.h"
#include "enemy/black_hornet.h"
#include "enemy/earth_hand.h"
#include "enemy/enemy_death.h"
#include "enemy/priest_fire.h"
#include "enemy/thunder_hand.h"
#include "enemy/wind.h"
#include "map/map.h"
#include "platform/platform.h"
#include "platform/portable_math.h"
#include "shell/game_state.h"

float earthHandX = 0.0f;
int earthHandLongStep = 0;
int orbTimer = 0;
float orbAngle = 0.0f;

namespace {

// Life below which it is desperate, and below which it is hurt.
constexpr int DESPERATE = 10;
constexpr int HURT = 21;

constexpr int VANISH_FRAMES = 50;  // pictures 7-12 in turn, and back
constexpr float GLIDE_STEP = 3.0f;
constexpr float RING_RISE = 0.1f;
constexpr int FIRE_EVERY = 20, FIRE_FRAMES = 120;
constexpr int HANDS_FROM = 40, HANDS_UNTIL = 90, ARMS_DOWN_FROM = 90, THUNDER_FRAMES = 150;
constexpr float BESIDE = 160.0f;  // where it reappears after the fire ring
constexpr int EASE_FRAMES = 45;   // the wind ring's sink and rise
// 46 * 45 / 2 = 1035, so dividing Ease by this gives exactly 1 at the start of a move.
constexpr int EASE_WHOLE = 1035;  // k(0) of the ease
constexpr int SPIN_FRAMES = 180, RELEASE_AT = 90;
constexpr float SPIN_PER_FRAME = 0.10466667f;

float ScrollXf() { return static_cast<float>(scrollX); }
float ScrollYf() { return static_cast<float>(scrollY); }

// A glide ends with the whole body (its 96-pixel pictures) in the locked
// view: a player pressed against the room's side would otherwise draw the
// Priest off screen, where it can neither be seen nor hit.
constexpr int HALF_BODY = 48;
// In a 640-pixel view scrolled to 1000, the target is held between 1048 and 1592.
int KeepInView(int targetX) {
  return std::clamp(targetX, scrollX + HALF_BODY, scrollX + platform::SCREEN_WIDTH - HALF_BODY);
}

// The vanishing pictures 7 (whole) to 12 (gone) over 50 frames.
int VanishPose(int p) { return 7 + (6 * p) / VANISH_FRAMES; }

// The ease of the wind ring: 1035 at 0 down to 1 at 44.
int Ease(int p) { return ((46 - p) * (45 - p)) / 2; }

}  // namespace

Priest::Priest(float, float) : Enemy(PRIORITY_ENEMY, KIND_PRIEST, 0.0f, 0.0f) {
  life = LIFE;
  x = playerPos.first + NEAR;
  y = playerPos.second - 32.0f;
  SetPhase(INTRO);
  SetBox(-12.0f, -8.0f, 12.0f, 24.0f);
}

Priest::~Priest() {
  // One deleted with life left goes without sound or effect.
  if (life > 0) return;
  PlaySoundEffect(SE_PRIEST_FIRE_PILLAR);
  // DrawBody lifts these poses only while drawing, so y itself must move here for the effect to
  // appear where the body was seen.
  if (pose >= 13 && pose <= 16) y -= 16.0f;  // those pictures are drawn higher
  new EnemyDeath(kind, PriestImage(pose, false), PriestImage(pose, true), x, y, facingRight);
}

bool Priest::IsBoss() const { return true; }
bool Priest::IsHittable() const { return !invulnerable; }
bool Priest::IsHarmful() const { return !invulnerable; }

// The limits are strict: life 21 still gives 3 hands, 20 down to 10 gives 4, and 9 or less gives
// 5. Idle tests the same two limits itself, so its summons do not follow a change made only here.
int Priest::ThunderHandsFor(int life) { return life < DESPERATE ? 5 : life < HURT ? 4 : 3; }
int Priest::WindsFor(int life) { return life < DESPERATE ? 8 : life < HURT ? 7 : 6; }
int Priest::SummonsFor(int life) { return life < DESPERATE ? 2 : life < HURT ? 1 : 0; }

// The phase methods time themselves from a counter of 0, so a change of phase has to come through
// here rather than by setting phase alone.
void Priest::SetPhase(int p) {
  phase = p;
  counter = 0;
  switch (p) {
    case INTRO:
    case IDLE:
      // This ends the cover that EARTH switches on, as Earth finishes by entering IDLE.
      invulnerable = false;
      break;
    case GLIDE:
      invulnerable = false;
      y = ScrollYf() + 320.0f;
      facingRight = playerPos.first > x;
      // It stops 192 pixels from the player on the side it is already on: with the player at 1000,
      // a Priest at 700 comes up to 808 and one at 900 backs away to 808.
      glideTargetX = KeepInView(static_cast<int>(std::trunc(facingRight ? playerPos.first - NEAR : playerPos.first + NEAR)));
      break;
    case FIRE_RING:
      y = ScrollYf() + 320.0f;
      ringStep = 0;
      break;
    case EARTH:
      invulnerable = true;
      pose = 1;
      handsMade = 0;
      earthStep = 0;
      break;
    case WIND_RING:
      pose = 17;
      homeX = x;
      homeY = y;
      windStep = 0;
      break;
    default:
      break;
  }
}

void Priest::Summon() {
  // GetRandom's bound is itself a possible result, as the tests for r == 5 and r == 4 below also
  // rely on, so a 2 can come up and falls to the hornet.
  switch (platform::GetRandom(2)) {
    case 0: {
      const float dx = static_cast<float>(platform::GetRandom(64) - 32);
      new BlackBeast(facingRight, x + dx, y + 32.0f);
      break;
    }
    case 1: {
      const float dx = static_cast<float>(platform::GetRandom(64) - 32);
      const float dy = static_cast<float>(platform::GetRandom(32));
      new BlackBird(facingRight, x + dx, y - dy - 32.0f);
      break;
    }
    default:
      new BlackHornet(facingRight, x, y);
      break;
  }
}

int Priest::Move(Map& map) {
  AdvanceFlash();
  switch (phase) {
    case INTRO: {
      if (counter == 0) PlaySoundEffect(SE_PRIEST_WARP);
      if (counter == INTRO_BODY_AT) PlaySoundEffect(SE_PRIEST_MAGIC2);
      const int c = ++counter;
      // Poses 1 and 2 take turns, 12 frames each: c 12-23 gives 2, and 24 gives 1 again.
      pose = (c % 24) / 12 + 1;
      if (c == INTRO_FRAMES) SetPhase(IDLE);
      break;
    }
    case IDLE: Idle(map); break;
    case GLIDE: Glide(); break;
    case FIRE_RING: FireRing(); break;
    case THUNDER: Thunder(); break;
    case EARTH: Earth(); break;
    case WIND_RING: WindRing(); break;
    default: break;
  }
  return 0;  // a boss is never removed off screen
}

void Priest::Idle(Map& map) {
  const int c = ++counter;
  pose = (c % 24) / 12 + 1;
  // Desperate, it summons at frames 10 and 20; merely hurt, once at 15; otherwise not at all.
  if (life < DESPERATE ? (c == 10 || c == 20) : life < HURT && c == 15) Summon();
  if (c == IDLE_FRAMES) ChooseNextPhase(map);
}

void Priest::ChooseNextPhase(Map& map) {
  const float px = playerPos.first;
  // A glide that does not suit the distance is drawn again from a smaller range: a rejected 5 from
  // 0-4, a rejected 4 from 0-3. The last range holds only spells, so a phase is found after three
  // draws at most.
  int r = platform::GetRandom(5);
  if (r == 5) {
    if (std::fabs(px - x) > NEAR) {
      SetPhase(GLIDE);
      // This must follow SetPhase, which has just written its own target 192 pixels short of the
      // player.
      glideTargetX = KeepInView(static_cast<int>(std::trunc(px)));  // right over the player
      return;
    }
    r = platform::GetRandom(4);
  }
  if (r == 4) {
    // d is how far it stands from its preferred distance: 300 pixels from the player gives 108,
    // worth a glide, while 200 gives 8 and a spell instead.
    const float d = std::fabs(std::fabs(px - x) - NEAR);
    if (d > 64.0f && x > NEAR && x < static_cast<float>(map.PixelWidth()) - NEAR) {
      SetPhase(GLIDE);
      return;
    }
    r = platform::GetRandom(3);
  }
  switch (r) {
    case 0: SetPhase(FIRE_RING); break;
    case 1: SetPhase(THUNDER); break;
    case 2: SetPhase(WIND_RING); break;
    default: SetPhase(EARTH); break;
  }
}

void Priest::Glide() {
  const int p = counter;
  pose = (p % 24) / 12 + 4;
  const float t = static_cast<float>(glideTargetX);
  // Each frame covers a fifth of the remaining way, but no more than 3 pixels: with 100 to go it
  // moves 3, with 10 to go it moves 2. The outer limit at t prevents overshooting.
  if (t > x)
    x = std::fmin(std::fmin((4.0f * x + t) / 5.0f, x + GLIDE_STEP), t);
  else if (t < x)
    x = std::fmax(std::fmax((4.0f * x + t) / 5.0f, x - GLIDE_STEP), t);
  facingRight = playerPos.first > x;
  ++counter;
  if (std::fabs(x - t) < 1.0f) {
    invulnerable = false;
    SetPhase(IDLE);
  }
}

void Priest::ReappearBesidePlayer() {
  const float px = playerPos.first;
  y = ScrollYf() + 320.0f;
  // It takes the side with more room, left of a player beyond 330 and right of one before 310; in
  // the 20 pixels between, chance decides.
  if (px > ScrollXf() + 330.0f)
    x = px - BESIDE;
  else if (px < ScrollXf() + 310.0f)
    x = px + BESIDE;
  else
    x = platform::GetRandom(1) == 1 ? px + BESIDE : px - BESIDE;
  facingRight = px > x;
}

void Priest::FireRing() {
  const int p = counter;
  switch (ringStep) {
    case 0:  // vanishes where it is
      if (p == 0) PlaySoundEffect(SE_PRIEST_TRANSFORM);
      pose = VanishPose(p);
      if (++counter == VANISH_FRAMES) {
        counter = 0;
        x = y = 0.0f;  // out of the way until it reappears
        ringStep = 1;
      }
      break;
    case 1:  // reappears small at the top middle of the view
      ++counter;
      if (counter == 15) {
        pose = 21;
        x = ScrollXf() + 320.0f;
        y = ScrollYf() + 160.0f;
      }
      if (counter == 30) {
        ringStep = 2;
        counter = 0;
      }
      break;
    case 2:  // a fire ball every 20 frames from the three preview balls' turning ring
      y -= RING_RISE;
      pose = (p % 24) / 12 + 20;
      if (p % FIRE_EVERY == 0) {
        // Angle and radius follow the same formulas as DrawFirePreview, so each shot starts from a
        // preview ball and the two must change together. At p 20 the ring has turned 2.09 and ball
        // 1 adds 2.09, giving 4.19 at radius 84.
        const float a = static_cast<float>((p % 60) * 6.283 / 60.0 + ((p / FIRE_EVERY) % 3) * 6.28 / 3.0);
        const float r = static_cast<float>(p + 64);
        PlaySoundEffect(SE_EFFECT_FIRE2);
        new PriestFire(x + r * platform::Cos(a), y + r * platform::Sin(a), playerPos.first, playerPos.second);
      }
      if (++counter == FIRE_FRAMES) {
        ringStep = 3;
        counter = 0;
      }
      break;
    case 3:  // fades out
      pose = (p % 24) / 12 + 20;
      if (++counter == 30) {
        // Update draws the next step at full size, so the small casting pose has to give way to
        // the last vanishing picture before that.
        pose = 12;
        ringStep = 4;
        ReappearBesidePlayer();
        counter = 0;
      }
      break;
    default:  // reappears beside the player
      // VanishPose run backwards: p 0 gives 12 and p 49 gives 7.
      pose = 12 - (6 * p) / VANISH_FRAMES;
      if (++counter == VANISH_FRAMES) SetPhase(IDLE);
      break;
  }
}

void Priest::Thunder() {
  const int p = counter;
  if (p == 0) PlaySoundEffect(SE_PRIEST_WIND);
  if (p < HANDS_FROM) pose = 13 + p / 10;
  // The division truncates towards zero, so the arms come down one pose every 15 frames: 16 at p
  // 90, 15 at 105, 13 from 135.
  if (p >= ARMS_DOWN_FROM && p < THUNDER_FRAMES) pose = 16 + ((90 - p) * 4) / 60;
  // Cleared before the first hand, which is made on this same frame.
  if (p == HANDS_FROM) thunderPassed = false;
  const int n = ThunderHandsFor(life);
  // The + 1 keeps the count to n: for 3 hands the gap is 17, giving frames 40, 57 and 74, whereas
  // 16 would fit a fourth at 88. As n is read anew each frame, losing life during the spell can
  // change the gap.
  if (p >= HANDS_FROM && p < HANDS_UNTIL && (p - HANDS_FROM) % (50 / n + 1) == 0) new ThunderHand(facingRight, x, y - 64.0f);
  if (++counter == THUNDER_FRAMES) SetPhase(GLIDE);
}

void Priest::Earth() {
  const int p = counter;
  switch (earthStep) {
    case 0:
    case 2:
      if (++counter == 10) {
        counter = 0;
        ++earthStep;
      }
      break;
    case 1:  // vanishes
      if (p == 0) PlaySoundEffect(SE_PRIEST_TRANSFORM);
      pose = VanishPose(p);
      if (++counter == VANISH_FRAMES) {
        counter = 0;
        earthStep = 2;
      }
      break;
    case 3:  // a hand every 10 frames from the view's edge behind it, towards its facing
      if (p == 0) earthHandX = ScrollXf() + (facingRight ? 0.0f : 640.0f);
      if (p == 5) {
        // Gaps of 96 or 192 pixels, never two short ones in a row.
        const int s = earthHandLongStep == 0 ? 1 : platform::GetRandom(1);
        earthHandLongStep = s;
        earthHandX += static_cast<float>((s + 1) * 96) * (facingRight ? 1.0f : -1.0f);
        new EarthHand(facingRight, earthHandX, EARTH_HAND_Y);
      }
      // The counter is cleared and then stepped below, so the next round begins at 1. The p == 0
      // line therefore runs only once per spell, and earthHandX goes on adding up from hand to
      // hand.
      if (p == 10) {
        ++handsMade;
        counter = 0;
      }
      ++counter;
      if (handsMade == EARTH_HANDS) {
        counter = 0;
        earthStep = 4;
      }
      break;
    case 4: {  // comes back on the side of the player with more room
      if (++counter != 72) break;
      const float px = playerPos.first;
      // The random side stands only when the player is 300 to 340 pixels into the view; the next
      // two lines overrule it elsewhere.
      x = platform::GetRandom(1) == 1 ? px - NEAR : px + NEAR;
      if (px - ScrollXf() < 300.0f) x = px + NEAR;
      if (px - ScrollXf() > 340.0f) x = px - NEAR;
      facingRight = px > x;
      counter = 0;
      earthStep = 5;
      break;
    }
    default:  // reappears
      pose = 12 - (6 * p) / VANISH_FRAMES;
      if (++counter == VANISH_FRAMES) SetPhase(IDLE);
      break;
  }
}

void Priest::WindRing() {
  const int p = counter;
  const float middle = ScrollYf() + 240.0f;
  // Counts one frame and opens the next step after the given number. Tests for counter + 1 come
  // before the call because it clears the counter on the last frame.
  auto next = [this](int frames) {
    if (++counter == frames) {
      counter = 0;
      ++windStep;
    }
  };
  switch (windStep) {
    case 0: next(15); break;
    case 1:  // sinks to the view's middle height
      // The way left shrinks quickly at first: of 100 pixels, 100 remain at p 0 and about 27 at p
      // 22. Ease ends at 1, not 0, so the last frame sets the height exactly.
      y = middle + static_cast<float>(Ease(p)) * (homeY - middle) / EASE_WHOLE;
      if (counter + 1 == EASE_FRAMES) y = middle;
      next(EASE_FRAMES);
      break;
    case 2:
      // Fixed once per spell, so a hit while the ring spins cannot change the number of balls
      // between drawing and release.
      if (counter + 1 == 15) windCount = WindsFor(life);
      next(15);
      break;
    case 3:
      pose = 17 + (3 * p) / 20;
      if (counter + 1 == 20) windAngle = static_cast<float>(platform::GetRandom(32));
      next(20);
      break;
    case 4:  // the ring spins out, lets the winds go and draws back in
      if (p == 0) PlaySoundEffect(SE_PRIEST_MAGIC);
      // The radius grows 1.6 pixels a frame to 96, holds from p 60 to 119, then shrinks at the
      // same rate to 2 at p 179.
      if (p < 60) windRadius = static_cast<float>((288 * p) / SPIN_FRAMES);
      else if (p == 60) windRadius = 96.0f;
      else if (p >= 120) windRadius = static_cast<float>(96 - (288 * p - 34560) / SPIN_FRAMES);
      windAngle += SPIN_PER_FRAME;
      if (p == RELEASE_AT) {
        PlaySoundEffect(SE_PRIEST_ARROW);
        for (int i = 0; i < windCount; ++i) {
          // These are the angles DrawWindRing uses, so each wind sets out from a drawn ball.
          const float a = static_cast<float>(i) * 6.28f / static_cast<float>(windCount) + windAngle;
          new Wind(a, x + windRadius * platform::Cos(a), y + windRadius * platform::Sin(a));
        }
      }
      next(SPIN_FRAMES);
      break;
    case 5:
      pose = 19 - (3 * p) / 20;
      next(20);
      break;
    case 6: next(20); break;
    case 7:  // rises back home
      y = homeY - static_cast<float>(Ease(p)) * (homeY - middle) / EASE_WHOLE;
      if (counter + 1 == EASE_FRAMES) {
        x = homeX;
        y = homeY;
      }
      next(EASE_FRAMES);
      break;
    default:
      if (++counter == 15) SetPhase(IDLE);
      break;
  }
}
