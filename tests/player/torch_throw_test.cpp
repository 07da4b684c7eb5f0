// The player's throws: a torch from the hand (lower when crouching) the way
// the player faces, at most two in flight on the ground and in the air,
// none counted on a ladder.
#include "attack_sandbox.h"
#include "player/player_state.h"
#include "player_sandbox.h"

namespace {

class TorchThrowTest : public AttackSandbox {
 protected:
  // Floor on row 12; a ladder up column 4 from it.
  Map& LoadRoom() {
    std::vector<std::string> rows(5, std::string(20, '.'));
    for (int r = 5; r < 12; ++r) rows.push_back("....H...............");
    rows.push_back(std::string(20, '#'));
    Map& map = Load(rows);
    player = new Player();
    playerPos = {80.0f, 351.9f};  // feet on the floor
    return map;
  }

  void Step(Map& map, std::initializer_list<int> down) { player->Step(pad_.Frame(down), map); }

  // Torches already in flight, far off to the right.
  static void InFlight(int count) {
    for (int i = 0; i < count; ++i) new Attack(Attack::TORCH, {600.0f, 100.0f}, true);
  }

  Player* player = nullptr;

 private:
  Pad pad_;
};

TEST_F(TorchThrowTest, AThrowMakesATorchFromTheHandTheWayThePlayerFaces) {
  struct Case {
    const char* name;
    bool crouch;
    bool left;
    float dy;
  };
  for (const Case& c : {Case{"standing", false, false, 0.0f}, Case{"facing left", false, true, 0.0f},
                        Case{"crouching", true, false, 16.0f}}) {
    SCOPED_TRACE(c.name);
    Map& map = LoadRoom();
    Step(map, {});
    if (c.left) Step(map, {Input::LEFT});
    Step(map, {});
    const float x = playerPos.first, y = playerPos.second;
    if (c.crouch)
      Step(map, {Input::DOWN, Input::ATTACK});
    else
      Step(map, {Input::ATTACK});
    ASSERT_EQ(Attacks().size(), 1u);
    const Attack* torch = Attacks().front();
    EXPECT_EQ(torch->kind, Attack::TORCH);
    EXPECT_EQ(torch->x, x);
    EXPECT_EQ(torch->y, y + c.dy);
    EXPECT_EQ(torch->facing, !c.left);
    EXPECT_EQ(liveThrows, 1);
    EXPECT_EQ(player->power, 750);
    Clear();
  }
}

TEST_F(TorchThrowTest, TwoTorchesInFlightHoldBackAThirdExceptOnALadder) {
  struct Case {
    const char* name;
    int inFlight;
    bool throws;
  };
  for (const char* where : {"ground", "air", "ladder"}) {
    for (const Case& c : {Case{"one in flight", 1, true}, Case{"two in flight", 2, std::string(where) == "ladder"}}) {
      SCOPED_TRACE(std::string(where) + ", " + c.name);
      Map& map = LoadRoom();
      Step(map, {});
      if (std::string(where) == "air") {
        Step(map, {Input::JUMP});
        Step(map, {Input::JUMP});
      } else if (std::string(where) == "ladder") {
        playerPos.first = 144.0f;  // under the ladder's middle
        Step(map, {Input::UP});
        ASSERT_EQ(player->state, CLIMB);
        Step(map, {});
      }
      InFlight(c.inFlight);
      Step(map, {Input::ATTACK});
      EXPECT_EQ(static_cast<int>(attackList.size()), c.inFlight + (c.throws ? 1 : 0));
      EXPECT_EQ(liveThrows, c.inFlight + (c.throws ? 1 : 0));
      EXPECT_EQ(player->power, c.throws ? 750 : 1000);
      Clear();
    }
  }
}

TEST_F(TorchThrowTest, ALandedTorchFreesAThrow) {
  Map& map = LoadRoom();
  Step(map, {});
  InFlight(2);
  Step(map, {Input::ATTACK});
  EXPECT_EQ(liveThrows, 2);
  Attacks().front()->Kill();
  RunSprites();
  Step(map, {});
  Step(map, {Input::ATTACK});
  EXPECT_EQ(liveThrows, 2);
  EXPECT_EQ(player->power, 750);
}

}  // namespace
