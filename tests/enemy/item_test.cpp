// Items: what each gives and its cap, one item a frame, the crouching
// player's lower pick-up box, and items left behind in endless mode.
#include "enemy/enemy_sandbox.h"

namespace {

class ItemTest : public EnemySandbox {
 protected:
  Player& MakePlayer() {
    Player* player = new Player();
    playerPos = {200.0f, 200.0f};
    return *player;
  }
};

TEST_F(ItemTest, EachKindGivesItsRefillUpToItsCap) {
  Load({});
  Player& player = MakePlayer();
  struct Case {
    int kind, life, power;
    int lifeAfter, powerAfter;
    bool extraLife;
  };
  for (const Case& c : {Case{Item::LIFE, 3, 500, 5, 500, false}, Case{Item::LIFE, 5, 500, 6, 500, false},
                        Case{Item::LIFE, 6, 500, 6, 500, false}, Case{Item::GAUGE, 6, 500, 6, 800, false},
                        Case{Item::GAUGE, 6, 900, 6, 1000, false}, Case{Item::EXTRA_LIFE, 4, 500, 4, 500, true}}) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.life) + " " + std::to_string(c.power));
    player.life = c.life;
    player.power = c.power;
    Item* item = new Item(c.kind, 200.0f, 200.0f);
    EXPECT_EQ(TakeItem(player), c.extraLife);
    EXPECT_EQ(player.life, c.lifeAfter);
    EXPECT_EQ(player.power, c.powerAfter);
    EXPECT_FALSE(item->alive) << "taken even when it gave nothing";
    RunSprites();
  }
}

TEST_F(ItemTest, TwoItemsUnderThePlayerAreTakenOnConsecutiveFrames) {
  Load({});
  Player& player = MakePlayer();
  player.life = 2;
  Item* first = new Item(Item::LIFE, 190.0f, 200.0f);
  Item* second = new Item(Item::LIFE, 210.0f, 200.0f);
  TakeItem(player);
  EXPECT_FALSE(first->alive);
  EXPECT_TRUE(second->alive);
  EXPECT_EQ(player.life, 4);
  RunSprites();
  TakeItem(player);
  EXPECT_FALSE(second->alive);
  EXPECT_EQ(player.life, 6);
}

TEST_F(ItemTest, ACrouchingPlayerReachesOnlyWithTheLowerHalf) {
  Load({});
  Player& player = MakePlayer();
  player.life = 2;
  Item* high = new Item(Item::LIFE, 200.0f, 180.0f);  // box 164..196
  player.state = CROUCH;                               // pick-up box from y + 1 = 201
  EXPECT_FALSE(TakeItem(player));
  EXPECT_TRUE(high->alive);
  player.state = STAND;
  TakeItem(player);
  EXPECT_FALSE(high->alive);
}

TEST_F(ItemTest, ANegativeKindIsDeadAtOnce) {
  Load({});
  Player& player = MakePlayer();
  Item* none = new Item(-1, 200.0f, 200.0f);
  EXPECT_FALSE(none->alive);
  EXPECT_FALSE(TakeItem(player));
  RunSprites();
  EXPECT_TRUE(itemList.empty());
}

TEST_F(ItemTest, InEndlessModeItemsLeftFarBehindAreCleared) {
  Load({});
  // The view can go back at most a screen from where it is, so an item
  // more than 640 + 32 pixels left of it is out of reach for good.
  scrollX = 1000;
  Item* kept = new Item(Item::GAUGE, 328.0f, 200.0f);
  Item* story = new Item(Item::GAUGE, 0.0f, 200.0f);
  RunSprites();
  EXPECT_TRUE(kept->alive);
  EXPECT_TRUE(story->alive) << "story mode scrolls back: items wait";
  endlessMode = true;
  Item* behind = new Item(Item::GAUGE, 327.0f, 200.0f);
  RunSprites();
  EXPECT_FALSE(behind->alive);
  EXPECT_TRUE(kept->alive);
}

}  // namespace
