/*
 * Turns failed draw results into one debugger message per caller name, kept in a static set.
 */
#include "enemy/failed_draw.h"

#include <set>
#include <string>

#include "platform/platform.h"

void NoteFailedDraw(const char* who, int result) {
  static std::set<std::string> noted;
  // Success returns before the insert, so it does not use up a name's message.
  if (result == 0 || !noted.insert(who).second) return;
  platform::DebugOutput(std::string(who) + ": a picture could not be drawn; is a sheet missing from img\\?\n");
}
