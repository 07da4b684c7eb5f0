// The enemy.lua state and the host functions its scripts may call.
//
// enemy.lua runs with every standard library and these globals:
//   LoadGraph(path) -> handle            loads a picture (-1 on failure)
//   DrawGraph(x, y, handle, transparent) draws at screen (x, y)
//   DrawTurnGraph(x, y, handle, transparent)   the same, mirrored
//   DerivationGraph(x, y, w, h, source) -> handle   a piece of a picture
//   GetOrigin() -> scrollX, scrollY      the camera, to turn map positions
//                                        into screen positions
//   SetPos(enemy, x, y)                  steer the host enemy (light userdata)
//   SetShape(enemy, left, top, right, bottom)
//   SetDirection(enemy, facingRight)
//   SetAnimIndex(enemy, index)
//   GetPlayerPos() -> x, y
// A function with n parameters reads the last n values passed, so extra
// leading arguments are ignored; missing trailing ones read as nil (0).
// Numbers used as integers are rounded, halves to even.
#pragma once

struct lua_State;

// The state of enemy.lua, for the whole run; null once a script error has
// closed it.
extern lua_State* enemyLua;

// Creates enemyLua with all standard libraries, registers the functions
// above and runs enemy.lua (a failure is reported and start-up goes on).
void RegisterEnemyBindings();

// Hands the script the shared enemy sheets, img\enemy_01.png and
// img\enemy_02.png, and their damaged twins as unionImage.normal[0..1] and
// unionImage.damaged[0..1], then calls the script's LoadImg(). Missing
// tables are created rather than failing; an error raised by the script is
// a script error and closes enemyLua.
void LoadEnemyImages(int normal0, int normal1, int damaged0, int damaged1);

// Closes enemyLua at the end of the run.
void CloseEnemyScript();
