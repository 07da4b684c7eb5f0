/*
 * Scrolls the credits table up the screen in a blocking loop. Each frame checks the window,
 * publishes the roll's position in endingProgress, draws the table from the current origin, flips,
 * and only then tests for the end or moves on.
 */
#include "scene/staff_roll.h"

#include "platform/platform.h"
#include "scene/ending.h"
#include "scene/screen_drawing.h"

namespace {

// The screen's height, so that even the first line, at offset 23, starts below the bottom edge.
constexpr int START_ORIGIN = 480;
// The end test uses this constant, not the table, so it must stay the offset of the last line.
constexpr int LAST_OFFSET = 4163;  // "AND YOU", which stops the roll in the middle
constexpr int MIDDLE = 240;

}  // namespace

// Credits in the letters the 24-pixel font has (capitals, digits, ".").
// The headings keep their places; the names are this game's makers and the
// libraries it links (SDL2, libmpg123, Lua, libpng, zlib, libzip),
// its random generator's algorithm and its own font.
const StaffLine STAFF_LINES[] = {
    {23, "KAVUN", false},
    {71, "STAFF", false},
    {231, "PRODUCER", false},
    {279, "THE KAVUN TEAM", false},
    {439, "SCENARIO", false},
    {487, "THE KAVUN TEAM", false},
    {647, "PROGRAM", false},
    {695, "THE KAVUN TEAM", false},
    {855, "SCRIPT", false},
    {903, "ENEMY.LUA", false},
    {951, "EVENT.LUA", false},
    {1111, "CHARACTER DESIGN", false},
    {1159, "THE KAVUN TEAM", false},
    {1319, "GRAPHICS", false},
    {1367, "THE KAVUN TEAM", false},
    {1527, "SOUND", false},
    {1575, "THE KAVUN TEAM", false},
    {1735, "SPECIAL THANKS", false},
    {1783, "EVERY PLAYTESTER", false},
    {1815, "EVERY MODDER", false},
    {1975, "MUSIC MATERIAL", false},
    {2023, "OUR OWN SONGS", false},
    {2059, "SYNTHESISED AT BUILD", false},
    {2219, "SOUND EFFECT MATERIAL", false},
    {2267, "OUR OWN SOUNDS", false},
    {2303, "SYNTHESISED AT BUILD", false},
    {2351, "FROM TEXT SOURCES", false},
    {2387, "IN CONTENT", false},
    {2547, "GRAPHIC MATERIAL", false},
    {2595, "OUR OWN PICTURES", false},
    {2631, "DRAWN FROM ART SOURCES", false},
    {2791, "FONT DESIGNER", false},
    {2839, "THE KAVUN TEAM", false},
    {2999, "FONT MATERIAL", false},
    {3047, "KAVUN 8 DOT", false},
    {3095, "KAVUN 16 DOT", false},
    {3143, "KAVUN 24 DOT", false},
    {3191, "THE KAVUN TEAM", false},
    {3351, "KAVUN MAP TOOL", false},
    {3399, "THE KAVUN TEAM", false},
    {3559, "PROGRAM COPY RIGHT", false},
    {3607, "SDL2", false},
    {3651, "LIBMPG123", true},
    {3699, "LUA 5.1", true},
    {3747, "LIBPNG", true},
    {3795, "ZLIB", true},
    {3843, "LIBZIP", true},
    {3891, "MERSENNE TWISTER", true},
    {LAST_OFFSET, "AND YOU", true},
};
// The size can be taken only here, where the array is defined; the header's declaration leaves its
// length open.
const int STAFF_LINE_COUNT = static_cast<int>(sizeof STAFF_LINES / sizeof STAFF_LINES[0]);

bool StaffRoll() {
  float origin = START_ORIGIN;
  for (;;) {
    if (!screen::WindowOpen()) return false;
    // The origin moves in whole pixels, so the cast loses nothing.
    const int top = static_cast<int>(origin);
    endingProgress = {EndingProgress::ROLL, 0, nullptr, 0, 0, top};
    platform::ClearScreen();
    // Every line is drawn on every frame, also those above or below the screen.
    for (const StaffLine& line : STAFF_LINES)
      screen::DrawCentred(line.text, top + line.offset - (line.centredOnLine ? 12 : 0));
    platform::Flip();
    // Tested after the flip, so the final position has been shown. The roll ends once top is -3923
    // or less, 4403 single-pixel steps from the start; "AND YOU" then stands at y 228, or a pixel
    // higher if the last double step passes the mark.
    if (top + LAST_OFFSET <= MIDDLE) return true;
    origin -= FastForward() ? 2.0f : 1.0f;
  }
}
