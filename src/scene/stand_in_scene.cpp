/*
 * Runs a single frame of input and sprites, then hands control to the title scene.
 */
#include "scene/stand_in_scene.h"

#include "platform/platform.h"
#include "scene/scene_code.h"
#include "scene/screen_drawing.h"
#include "shell/sprite.h"

int StandInScene(Input& input) {
  if (!screen::WindowOpen()) return SCENE_QUIT;
  input.Update();
  platform::ClearDebugText();
  RunSpritesAndFlip();
  return SCENE_TITLE;
}
