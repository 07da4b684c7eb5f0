// Starts the platform on its headless screen: no window, no audio device,
// the virtual clock. 0 on success, as platform::Init.
#pragma once

#include "platform/platform.h"

inline int StartHeadlessPlatform() {
  platform::PlatformOptions options;
  options.headless = true;
  platform::Configure(options);
  return platform::Init();
}
