// The task list: order, stability among equal priorities, deferred deletion
// and the early stop on a failed draw.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/sprite.h"

namespace {

std::vector<std::string> ran;
std::vector<std::string> deleted;

class Probe : public Sprite {
 public:
  Probe(int priority, std::string name) : Sprite(priority), name(std::move(name)) {}
  ~Probe() override { deleted.push_back(name); }
  int Update() override {
    ran.push_back(name);
    if (onUpdate) onUpdate();
    return fail ? -1 : 0;
  }
  std::string name;
  bool fail = false;
  std::function<void()> onUpdate;
};

class SpriteListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ran.clear();
    deleted.clear();
  }
  void TearDown() override {
    ReleaseSprites();
    ASSERT_TRUE(spriteList.empty());
  }
};

TEST_F(SpriteListTest, RunsByPriorityThenConstructionOrder) {
  new Probe(8, "player");
  new Probe(4, "enemy1");
  new Probe(1000, "fade");
  new Probe(4, "enemy2");
  new Probe(0, "menu");
  new Probe(4, "enemy3");
  EXPECT_EQ(RunSprites(), 0);
  EXPECT_EQ(ran, (std::vector<std::string>{"menu", "enemy1", "enemy2", "enemy3", "player", "fade"}));
}

TEST_F(SpriteListTest, KilledSpritesAreDeletedByTheNextPassThatReachesThem) {
  auto* early = new Probe(1, "early");
  auto* killer = new Probe(2, "killer");
  auto* late = new Probe(3, "late");
  killer->onUpdate = [&] {
    early->Kill();  // already run this pass: deleted on the next one
    late->Kill();   // not reached yet: skipped and deleted in this pass
  };
  RunSprites();
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "killer"}));
  EXPECT_EQ(deleted, (std::vector<std::string>{"late"}));
  ran.clear();
  killer->onUpdate = nullptr;
  RunSprites();
  EXPECT_EQ(ran, (std::vector<std::string>{"killer"}));
  EXPECT_EQ(deleted, (std::vector<std::string>{"late", "early"}));
  EXPECT_EQ(spriteList.size(), 1u);
}

TEST_F(SpriteListTest, SpritesMadeDuringAPassRunWhenTheirPlaceComesUp) {
  auto* spawner = new Probe(4, "spawner");
  spawner->onUpdate = [&] {
    spawner->onUpdate = nullptr;
    new Probe(7, "after");   // later in the list: runs in this pass
    new Probe(1, "before");  // earlier: first runs next pass
  };
  RunSprites();
  EXPECT_EQ(ran, (std::vector<std::string>{"spawner", "after"}));
  ran.clear();
  RunSprites();
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "spawner", "after"}));
}

TEST_F(SpriteListTest, AFailedDrawStopsThePassForThisFrameOnly) {
  new Probe(1, "first");
  auto* broken = new Probe(2, "broken");
  new Probe(3, "skipped");
  auto* dead = new Probe(4, "dead");
  dead->Kill();
  broken->fail = true;
  EXPECT_EQ(RunSprites(), -1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "broken"}));
  EXPECT_TRUE(deleted.empty());  // the dead sprite after the stop waits for a later pass
  broken->fail = false;
  ran.clear();
  EXPECT_EQ(RunSprites(), 0);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "broken", "skipped"}));
  EXPECT_EQ(deleted, (std::vector<std::string>{"dead"}));
}

// The list finds a new sprite's place without walking it; the places must
// stay those of the plain rule (after every smaller or equal priority, or
// in front of the equals) through any mix of making and deleting.
TEST_F(SpriteListTest, PlacesStayRightThroughMakingAndDeleting) {
  class Placed : public Sprite {
   public:
    Placed(int priority, bool beforeEquals) : Sprite(priority, beforeEquals) {}
    int Update() override { return 0; }
  };
  std::vector<Sprite*> model;  // the order by the plain rule
  const int priorities[] = {1, 4, 4, 5, 8, 12, 1000};
  uint32_t seed = 12345;
  auto next = [&seed](size_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<size_t>((seed >> 16) % n);
  };
  for (int step = 0; step < 600; ++step) {
    if (model.empty() || next(10) < 7) {
      const int priority = priorities[next(7)];
      const bool beforeEquals = next(4) == 0;
      auto at = model.begin();
      while (at != model.end() && ((*at)->priority < priority || (!beforeEquals && (*at)->priority == priority)))
        ++at;
      const auto index = at - model.begin();
      model.insert(model.begin() + index, new Placed(priority, beforeEquals));
    } else {
      // One to three sprites die; the pass deletes them.
      for (size_t k = next(3) + 1; k > 0 && !model.empty(); --k) {
        const size_t i = next(model.size());
        model[i]->Kill();
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
      }
      RunSprites();
    }
    ASSERT_EQ(std::vector<Sprite*>(spriteList.begin(), spriteList.end()), model) << "after step " << step;
  }
}

}  // namespace
