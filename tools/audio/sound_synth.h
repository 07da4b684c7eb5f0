#pragma once
#include <vector>

#include "sound_patch.h"

// Renders a sound effect source to mono samples at the game's rate.
class SoundSynth {
 public:
  static std::vector<float> Render(const SoundPatch& patch);

 private:
  static void RenderLayer(const SoundLayer& layer, unsigned seed, std::vector<float>& out);
};
