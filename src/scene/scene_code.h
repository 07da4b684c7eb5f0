// What a scene returns: the scene to run next.
#pragma once

enum SceneCode {
  SCENE_QUIT = 1,
  SCENE_TITLE = 2,
  SCENE_STORY = 3,
  SCENE_OPTIONS = 4,
  SCENE_GAMEOVER = 5,
  SCENE_ENDING = 6,
  SCENE_ENDLESS = 7,
};
