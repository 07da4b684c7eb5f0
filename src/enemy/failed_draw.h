// Enemies, effects and items draw from sheets that a modder may have
// removed or broken. A failed draw must not stop the sprite pass (the fades
// would never end), so their Update returns 0 whatever happens; the first
// failure of each kind of sprite is noted for the developer.
#pragma once

// Notes a failed draw (result non-zero) of `who` ("Enemy::Update", ...) on
// the debugger output, once per who for the whole run.
void NoteFailedDraw(const char* who, int result);
