// The Priest, stage 4's boss and the last one: a robed caster floating
// above the floor of its keep. After its 355-frame intro it idles for half a
// second (calling in black summons once it is hurt) and then picks, at
// random, a glide to a spot near the player or one of four spells: a ring
// of fire balls cast from the top of the view, thunder hands flung over the
// player, a line of earth pillars rising across the room while it hides,
// and a spinning ring of winds that bounce between the room's floor and
// ceiling. The weaker it is, the more it summons and the more hands and
// winds a spell makes. 32 hits; it can be hit and hurts in every phase but
// the earth spell. Its sheet faces left.
//
// The earth pillars and the winds use the fixed heights of its room (the
// floor line at y 2272, see earth_hand.h and wind.h). Its drawing is in
// priest_drawing.cpp.
#pragma once

#include "enemy/enemy.h"

// Where the next earth hand rises, and whether the last gap between two was
// the long one: kept from one earth spell to the next (and from one Priest
// to the next), so the line never starts with two short gaps in a row.
extern float earthHandX;
extern int earthHandLongStep;
// The jewel at the Priest's hand turns to a new angle every 6 frames.
extern int orbTimer;
extern float orbAngle;

class Priest : public Enemy {
 public:
  enum Phase { INTRO = 0, IDLE = 1, GLIDE = 2, FIRE_RING = 3, THUNDER = 4, EARTH = 5, WIND_RING = 6 };
  static constexpr int LIFE = 32;
  static constexpr int INTRO_FRAMES = 355;
  static constexpr int INTRO_BODY_AT = 160;  // the body shows (with a white flash) from here
  static constexpr int IDLE_FRAMES = 30;
  static constexpr float NEAR = 192.0f;      // the distance it likes to keep from the player
  static constexpr int EARTH_HANDS = 10;
  static constexpr float EARTH_HAND_Y = 2032.0f;

  // Wherever it is made, it appears 192 pixels right of the player and 32
  // above.
  Priest(float x, float y);
  // Defeated: its death effect, the long white flash that ends stage 4.
  ~Priest() override;
  int Move(Map& map) override;
  int Update() override;
  bool IsBoss() const override;
  bool IsHittable() const override;
  bool IsHarmful() const override;

  // Enters a phase: its counter starts again and each phase sets itself up.
  void SetPhase(int p);
  // Hurt enough, it calls in a black beast, bird or hornet near itself.
  void Summon();

  // Thunder hands sent per spell, winds in the ring and summons per idle
  // phase, by life.
  static int ThunderHandsFor(int life);
  static int WindsFor(int life);
  static int SummonsFor(int life);

  int pose = 1;  // the picture drawn, 1-21 (priest_drawing.cpp)
  int phase = INTRO;
  int glideTargetX = 0;
  int ringStep = 0;
  int windCount = 6;
  int windStep = 0;
  float homeX = 0.0f, homeY = 0.0f;
  float windAngle = 0.0f;
  float windRadius = 0.0f;
  int earthStep = 0;
  int handsMade = 0;

 private:
  void Idle(Map& map);
  void ChooseNextPhase(Map& map);
  void Glide();
  void FireRing();
  void Thunder();
  void Earth();
  void WindRing();
  // Puts itself 160 pixels from the player across the view's middle
  // (fire ring) at the view's middle height.
  void ReappearBesidePlayer();

  // Drawing (priest_drawing.cpp).
  void DrawBody(double scale);
  void DrawJewel();
  void DrawIntroSpiral(int c);
  void DrawFirePreview(int c) const;
  void DrawWindRing(int c) const;
};

// The cell of img\boss4.png (x, y, w, h) of a Priest picture number; a
// number the sheet does not have gives picture 1, the floating pose.
struct PriestCell {
  int x, y, w, h;
};
PriestCell PriestPicture(int picture);
// The picture of a pose from the normal or the damaged sheet.
int PriestImage(int picture, bool damaged);
