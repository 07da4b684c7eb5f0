#include "scene/stand_in_scene.h"

#include "platform/platform.h"
#include "scene/scene_code.h"
#include "shell/sprite.h"

int StandInScene(Input& input) {
  constexpr int ESCAPE_KEY = 1;
  if (platform::ProcessMessages() != 0 || platform::IsKeyDown(ESCAPE_KEY)) return SCENE_QUIT;
  input.Update();
  platform::ClearDebugText();
  platform::ClearScreen();
  RunSprites();
  platform::Flip();
  return SCENE_TITLE;
}
