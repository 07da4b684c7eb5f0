#include "shell/sprite.h"

#include <iostream>
#include <iterator>
#include <map>

#include "platform/platform.h"

std::list<Sprite*> spriteList;

namespace {

constexpr int SLOW_ENTRY_MS = 50;
constexpr int SLOW_PASS_MS = 100;

// A nested pass (a blocking screen drawing the list from inside an update)
// must not delete entries the outer pass is standing on.
int passDepth = 0;

void NoteSlow() { std::cout << "重い" << std::endl; }

// The last sprite of each priority in the list, so that a new sprite finds
// its place without walking the list: endless mode makes and deletes
// hundreds a frame. Kept in step by every insert and unlink below.
using Band = std::map<int, std::list<Sprite*>::iterator>;
Band lastOfPriority;

// Where a sprite goes: just after the last sprite of the highest priority
// below (or, with equals, up to) its own; the front when there is none.
std::list<Sprite*>::iterator PlaceFor(int priority, bool beforeEquals) {
  Band::iterator above = beforeEquals ? lastOfPriority.lower_bound(priority) : lastOfPriority.upper_bound(priority);
  if (above == lastOfPriority.begin()) return spriteList.begin();
  return std::next(std::prev(above)->second);
}

std::list<Sprite*>::iterator Unlink(std::list<Sprite*>::iterator it) {
  const int priority = (*it)->priority;
  auto last = lastOfPriority.find(priority);
  if (last != lastOfPriority.end() && last->second == it) {
    if (it != spriteList.begin() && (*std::prev(it))->priority == priority)
      last->second = std::prev(it);
    else
      lastOfPriority.erase(last);
  }
  return spriteList.erase(it);
}

}  // namespace

Sprite::Sprite(int priority) : Sprite(priority, false) {}

Sprite::Sprite(int priority, bool beforeEquals) : priority(priority) {
  if (spriteList.empty()) lastOfPriority.clear();
  auto it = spriteList.insert(PlaceFor(priority, beforeEquals), this);
  // After its equals it is their last; in front of them, last only of none.
  if (!beforeEquals || lastOfPriority.count(priority) == 0) lastOfPriority[priority] = it;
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
      it = Unlink(it);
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
    Unlink(spriteList.begin());
    delete sprite;
  }
}
