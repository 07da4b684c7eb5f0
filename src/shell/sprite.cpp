#include "shell/sprite.h"

#include <iostream>

#include "platform/platform.h"

std::list<Sprite*> spriteList;

namespace {

constexpr int SLOW_ENTRY_MS = 50;
constexpr int SLOW_PASS_MS = 100;

// A nested pass (a blocking screen drawing the list from inside an update)
// must not delete entries the outer pass is standing on.
int passDepth = 0;

void NoteSlow() { std::cout << "重い" << std::endl; }

}  // namespace

Sprite::Sprite(int priority) : Sprite(priority, false) {}

Sprite::Sprite(int priority, bool beforeEquals) : priority(priority) {
  auto it = spriteList.begin();
  while (it != spriteList.end() && ((*it)->priority < priority || (!beforeEquals && (*it)->priority == priority))) ++it;
  spriteList.insert(it, this);
}

void Sprite::Kill() { alive = false; }

int RunSprites() {
  ++passDepth;
  const int passStart = platform::GetMilliseconds();
  int result = 0;
  for (auto it = spriteList.begin(); it != spriteList.end();) {
    Sprite* sprite = *it;
    const int entryStart = platform::GetMilliseconds();
    if (sprite->alive) {
      if (sprite->Update() != 0) {
        result = -1;
        break;
      }
      if (platform::GetMilliseconds() - entryStart > SLOW_ENTRY_MS) NoteSlow();
      ++it;
    } else if (passDepth == 1) {
      it = spriteList.erase(it);
      delete sprite;
    } else {
      ++it;
    }
  }
  if (result == 0 && platform::GetMilliseconds() - passStart > SLOW_PASS_MS) NoteSlow();
  --passDepth;
  return result;
}

void RunSpritesAndFlip() {
  platform::ClearScreen();
  RunSprites();
  platform::Flip();
}

void ReleaseSprites() {
  // A destructor may create sprites of its own (a death effect); they are
  // appended and released in turn.
  while (!spriteList.empty()) {
    Sprite* sprite = spriteList.front();
    spriteList.pop_front();
    delete sprite;
  }
}
