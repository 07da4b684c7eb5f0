/*
 * Creates enemies, dispatches their movement by kind, draws them and settles what they leave when
 * deleted. Each constructor places the enemy, then calls Register, which works out the facing from
 * x and adds the enemy to the shared enemyList. Move hands the frame to the kind's own function
 * and may finish with the off-screen test, which only clears the alive flag. The destructor then
 * takes the enemy off the list and decides on the map marker and the death effect from kind, life
 * and the spawn fields, so these must still hold true at deletion. Scroll position, currentMap,
 * playerPos and endlessMode are shared globals read throughout.
 */
#include "enemy/enemy.h"

#include <cmath>

#include "enemy/effect.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "platform/portable_math.h"
#include "player/attack.h"
#include "player/player.h"
#include "shell/game_state.h"

namespace {

constexpr float SCREEN_CENTRE_X = 320.0f;
constexpr float SCREEN_CENTRE_Y = 240.0f;
// Endless mode clears enemies off the road sooner: this far either side of
// the screen's centre, or above the top or below the bottom by these.
constexpr float ENDLESS_SIDE = 368.0f;
constexpr float ENDLESS_ABOVE = -32.0f;
constexpr float ENDLESS_BELOW = 444.0f;
constexpr float ENDLESS_BELOW_WALKER = 460.0f;

// The aimed shot's cone: within 60 degrees of its facing. The limits are
// stored as floats, the comparisons made against the exact angles.
constexpr double SIXTY_DEGREES = 1.0471975511965976;
constexpr double HUNDRED_TWENTY_DEGREES = 2.0943951023931953;
constexpr float SIXTY_DEGREES_F = 1.0471976f;
constexpr float HUNDRED_TWENTY_DEGREES_F = 2.0943952f;

struct MarkerKind {
  int marker, kind;
  float dy;  // from the cell's top; every kind is centred across the cell
  int life;
  EnemyBox box;
  bool mayHide;  // hidden when there is no ground under the marker
};

// Both boxes end 31.9 below the marker cell's top once the table's dy is added (16 + 15.9 and 0 +
// 31.9), so feet stop just short of the next 32-pixel cell.
constexpr EnemyBox SMALL_BOX = {-10.0f, -4.0f, 10.0f, 15.9f};
constexpr EnemyBox TALL_BOX = {-10.0f, -20.0f, 10.0f, 31.9f};

constexpr MarkerKind MARKER_KINDS[] = {
    {MARKER_BEAST_SMALL, KIND_BEAST_SMALL, 16.0f, 1, SMALL_BOX, false},
    {MARKER_SPIDER, KIND_SPIDER, 16.0f, 1, SMALL_BOX, true},
    {MARKER_LOBBER, KIND_LOBBER, 16.0f, 1, SMALL_BOX, false},
    {MARKER_BIRD, KIND_BIRD, 16.0f, 1, SMALL_BOX, false},
    {MARKER_BEE, KIND_BEE, 16.0f, 1, SMALL_BOX, false},
    {MARKER_WALKER, KIND_WALKER, 0.0f, 2, TALL_BOX, true},
    {MARKER_GUNNER, KIND_GUNNER, 0.0f, 4, TALL_BOX, false},
};

// Restricts an aimed shot's heading to the cone in front of its shooter.
float AimWithin(double heading, bool facingRight) {
  if (facingRight) {
    // A heading of 1.3 to the right, for example, comes back as 1.0471976; one of 0.5 passes
    // through unchanged.
    if (heading >= SIXTY_DEGREES) return SIXTY_DEGREES_F;
    if (heading <= -SIXTY_DEGREES) return -SIXTY_DEGREES_F;
  } else {
    if (heading > 0.0 && heading < HUNDRED_TWENTY_DEGREES) return HUNDRED_TWENTY_DEGREES_F;
    if (heading < 0.0 && heading > -HUNDRED_TWENTY_DEGREES) return -HUNDRED_TWENTY_DEGREES_F;
  }
  return static_cast<float>(heading);
}

// Kinds whose marker never comes back: shots, boss parts and scripted
// enemies (which hand theirs back themselves).
bool KeepsMarker(int kind) {
  // The range test takes in every number from 12 to 19, bosses included, so a kind added or
  // renumbered there changes which markers return.
  return kind == KIND_LOB_SHOT || (kind >= KIND_AIMED_SHOT && kind <= KIND_ICICLE) || kind == KIND_LUA_ENEMY;
}

bool LeavesDeathEffect(int kind) {
  switch (kind) {
    case KIND_BEAST_SMALL:
    case KIND_SPIDER:
    case KIND_LOBBER:
    case KIND_BIRD:
    case KIND_BEE:
    case KIND_WALKER:
    case KIND_GUNNER:
    case KIND_BUFFALO:
    case KIND_MAN_EATER:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsBossKind(int kind) {
  return kind == KIND_BUFFALO || kind == KIND_MAN_EATER || kind == KIND_INSECT || kind == KIND_PRIEST;
}

Enemy::Enemy(int marker, float x, float y) : Sprite(PRIORITY_ENEMY), x(x), y(y) {
  // The column is read from the member x, so this has to run before the loop moves the enemy to
  // the middle of the cell.
  RememberMarker(marker, y);  // the cell of the arguments, before the kind's shift
  for (const MarkerKind& m : MARKER_KINDS) {
    if (m.marker != marker) continue;
    kind = m.kind;
    this->x = x + 16.0f;
    this->y = y + m.dy;
    life = m.life;
    SetBox(m.box.left, m.box.top, m.box.right, m.box.bottom);
    // Here x and y are the arguments, still the cell's corner, so the cell tested is the one
    // directly under the marker.
    if (m.mayHide && currentMap &&
        currentMap->ChipTypeAt(PixelToCell(x), PixelToCell(y) + 1) == SPACE)
      mode = 1;
  }
  // A marker that is not in the table still gets listed, but keeps KIND_SUBCLASS and the empty
  // box, so it touches nothing.
  Register();
}

Enemy::Enemy(int priority, int kind, float x, float y) : Sprite(priority), kind(kind), x(x), y(y) {
  switch (kind) {
    case KIND_BEE:
      // Only the bee is given by its cell's corner here; the other kinds keep the position passed
      // in.
      this->x += 16.0f;
      this->y += 16.0f;
      [[fallthrough]];
    case KIND_BEAST_SMALL:
    case KIND_SPIDER:
    case KIND_BIRD:
      SetBox(SMALL_BOX.left, SMALL_BOX.top, SMALL_BOX.right, SMALL_BOX.bottom);
      break;
    case KIND_BUFFALO:
      life = 15;
      mode = 12;  // the walk in
      SetBox(-16.0f, -32.0f, 16.0f, 63.9f);
      break;
    case KIND_MAN_EATER:
      life = 20;
      SetBox(-24.0f, -40.0f, 24.0f, 40.0f);
      break;
    default:
      break;
  }
  Register();
  // Register has just set the facing from the screen's centre, so this override must come after
  // it.
  if (kind == KIND_BUFFALO || kind == KIND_MAN_EATER) facingRight = false;
}

Enemy::Enemy(int kind, bool facingRight, float x, float y) : Sprite(PRIORITY_PROJECTILE), kind(kind), x(x), y(y) {
  if (kind == KIND_LOB_SHOT) {
    SetBox(-2.0f, 2.0f, 2.0f, 8.0f);
  } else if (kind == KIND_AIMED_SHOT) {
    // The shot is raised first because the aim below is measured from its final height. With the
    // player 100 to the right and 300 above, the angle is about -1.25, which AimWithin limits to
    // -1.0471976 for a shooter facing right.
    this->y = y - 16.0f;
    SetBox(-2.0f, 4.0f, 2.0f, 8.0f);
    const double dx = static_cast<double>(playerPos.first) - x;
    const double dy = static_cast<double>(playerPos.second) - this->y;
    heading = AimWithin(dx == 0.0 && dy == 0.0 ? 0.0 : platform::Atan2(dy, dx), facingRight);
  }
  // A shot faces the screen's centre like every enemy; the shooter's facing
  // only limits the aim.
  Register();
}

Enemy::Enemy(int priority, float x, float y, bool beforeEquals) : Sprite(priority, beforeEquals), x(x), y(y) {
  // This runs before the subclass constructor's body, so the enemy is already listed while its box
  // is empty; until a box is set, Overlaps reports no contact.
  Register();
}

Enemy::~Enemy() {
  enemyList.Remove(this);
  // A new enemy may be made at this address; no attack may take it for
  // this one and refuse to strike it.
  ForgetEnemy(this);
  // Defeated enemies hand their marker back just as those that drifted away do. The gunner is the
  // exception: once its life is below 1, its marker is not returned.
  if (currentMap && !endlessMode && spawnCode != NO_MARKER && !KeepsMarker(kind) &&
      !(kind == KIND_GUNNER && life < 1))
    currentMap->AddSpawnRecord(spawnCol, spawnRow, spawnCode, spawnGeneration);
  // An enemy removed off screen with life left fails this test and vanishes without an effect.
  if (life <= 0 && LeavesDeathEffect(kind)) LeaveDeathEffect();
}

void Enemy::Register() {
  // With scrollX at 100 the centre is 420: an enemy at 419 faces right, one at exactly 420 faces
  // left.
  facingRight = x < static_cast<float>(scrollX) + SCREEN_CENTRE_X;
  enemyList.Add(this);
}

void Enemy::SetBox(float left, float top, float right, float bottom) {
  hitLeft = left;
  hitTop = top;
  hitRight = right;
  hitBottom = bottom;
}

void Enemy::RememberMarker(int value, float rowY) {
  spawnCol = PixelToCell(x);
  spawnRow = PixelToCell(rowY);
  spawnCode = value;
  if (currentMap) spawnGeneration = currentMap->generation;
}

void Enemy::LeaveDeathEffect() const {
  Effect* effect = new Effect(Effect::DEATH, x, y);
  effect->SetDeath(kind, DeathFrame(), facingRight);
}

int Enemy::Move(Map& map) {
  AdvanceFlash();
  // The box is a copy from the start of the frame; a handler that moves the enemy or calls SetBox
  // does not change it.
  const EnemyBox box = WorldBox();
  bool offScreenTest = true;
  switch (kind) {
    case KIND_BEAST_SMALL: offScreenTest = MoveBeastSmall(map, box); break;
    case KIND_SPIDER: offScreenTest = MoveSpider(map, box); break;
    case KIND_LOBBER: offScreenTest = MoveLobber(); break;
    case KIND_LOB_SHOT: offScreenTest = MoveLobShot(map, box); break;
    case KIND_BIRD: offScreenTest = MoveBird(); break;
    case KIND_BEE: offScreenTest = MoveBee(); break;
    case KIND_WALKER: offScreenTest = MoveWalker(map, box); break;
    case KIND_GUNNER: offScreenTest = MoveGunner(); break;
    case KIND_AIMED_SHOT: offScreenTest = MoveAimedShot(); break;
    case KIND_BUFFALO: MoveBuffalo(map, box); break;
    case KIND_MAN_EATER: MoveManEater(); break;
    default: break;
  }
  // A handler returning false skips the removal test for this frame, and Move then reports 0.
  return offScreenTest ? RemoveIfOffScreen() : 0;
}

int Enemy::RemoveIfOffScreen() {
  const float centreX = static_cast<float>(scrollX) + SCREEN_CENTRE_X;
  const float centreY = static_cast<float>(scrollY) + SCREEN_CENTRE_Y;
  // Either axis alone is enough. With scrollX at 0 the centre is 320, so x = 833 is 513 away and
  // the enemy goes.
  bool gone = !IsBoss() && (std::fabs(x - centreX) > OFF_SCREEN || std::fabs(y - centreY) > OFF_SCREEN);
  if (!gone && endlessMode) {
    // The two measures differ: dx is the distance from the screen's centre, dy the offset from the
    // screen's top.
    const float dx = std::fabs(x - centreX), dy = y - static_cast<float>(scrollY);
    if (kind == KIND_WALKER && (dx > ENDLESS_SIDE || dy < ENDLESS_ABOVE || dy > ENDLESS_BELOW_WALKER)) gone = true;
    const bool roadKind = kind == KIND_BEAST_SMALL || kind == KIND_SPIDER || kind == KIND_BIRD || kind == KIND_BEE ||
                          kind == KIND_WALKER;
    if (roadKind && (dx > ENDLESS_SIDE || dy < ENDLESS_ABOVE || dy > ENDLESS_BELOW)) gone = true;
  }
  if (!gone) return 0;
  // Only the flag changes; the object stays valid for the caller until the sprite pass deletes it.
  alive = false;
  return 1;
}

bool Enemy::IsBoss() const { return IsBossKind(kind); }

bool Enemy::IsHittable() const {
  return !(kind == KIND_LOB_SHOT || kind == KIND_AIMED_SHOT || kind == KIND_BUFFALO_ROCK || kind == KIND_MAN_EATER_FIRE);
}

bool Enemy::IsHarmful() const { return true; }

EnemyBox Enemy::WorldBox() const { return {x + hitLeft, y + hitTop, x + hitRight, y + hitBottom}; }

bool Enemy::Overlaps(float left, float top, float right, float bottom) const {
  // Without this test the default box, one pixel inside out, could still match: at x = 50 it runs
  // from 50 to 49, and both comparisons hold against a box from 40 to 60.
  if (hitLeft > hitRight || hitTop > hitBottom) return false;
  const EnemyBox e = WorldBox();
  return e.right >= left && right >= e.left && e.bottom >= top && bottom >= e.top;
}

void Enemy::AdvanceFlash() {
  // A flash starting at 1 goes 2, 3, 4 and is cleared by the fourth call.
  if (flash != 0 && ++flash > FLASH_FRAMES) flash = 0;
}

int Enemy::DeathFrame() const {
  const int c = counter;
  switch (kind) {
    case KIND_BEAST_SMALL: return c % 120 < 80 ? (c % 16) / 8 + 1 : 0;
    case KIND_SPIDER: return !onGround ? 2 : c > 180 ? 1 : 0;
    // At counter 220, for example, (10 / 8) % 3 + 3 gives picture 4.
    case KIND_LOBBER: return c < 210 ? (c / 30) % 2 + 1 : c < 234 ? ((c - 210) / 8) % 3 + 3 : 6;
    // Over 18 frames this yields 2, 1, 0, 1, 2, 3, three frames each.
    case KIND_BIRD: return std::abs((c % 18) / 3 - 2);
    case KIND_BEE: return (c / 4) % 2;
    case KIND_WALKER: return (c % 20) / 10;
    case KIND_GUNNER: return c <= 180 ? (c / 24) % 2 : c <= 210 ? 2 : 3;
    // These cells repeat the choice made in DrawBuffalo; change both together, or the silhouette
    // will not match the last pose drawn.
    case KIND_BUFFALO:
      switch (mode) {
        case 12: return (c % 48) / 24;
        case 0: return c % 80 < 40 ? 0 : (c % 48) / 24;
        case 1: return (c % 10) / 5 + 2;
        case 2: return c < 50 ? 4 : c < 100 ? 5 : 6;
        default: return 0;
      }
    case KIND_MAN_EATER: return frame;
    default: return 0;
  }
}

int Enemy::Update() {
  if (flash != 0)
    platform::SetDrawBrightness(254, 0, 0);
  else
    platform::SetDrawBrightness(254, 254, 254);
  DrawKind();
  // Brightness is drawing state that outlasts this call, so it is put back to keep the red off
  // whatever is drawn next.
  platform::SetDrawBrightness(254, 254, 254);
  return 0;
}

bool LeftBehindForGood(float x) {
  return endlessMode && x < static_cast<float>(scrollX - platform::SCREEN_WIDTH - CHIP_SIZE);
}

void HurtPlayerOnContact(Player& player) {
  // Blinking is checked once, before the loop, so several overlapping enemies each call Hurt in
  // the same frame; the limit on damage per frame has to come from Hurt itself.
  if (player.invincible != 0) return;
  const PlayerBox p = player.ContactBox();
  for (Enemy* enemy : enemyList)
    if (enemy->IsHarmful() && enemy->Overlaps(p.left, p.top, p.right, p.bottom)) player.Hurt();
}
