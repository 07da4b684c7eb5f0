// Text drawn from the glyph sheets of the catalogue: monospaced, left-
// aligned, no kerning, clipping or wrapping. Callers centre or right-align
// by computing the start x from the length.
//
// DrawText8 (8 x 8 cells from img\char_08.png): capitals and "/" to "9"
// draw their own glyph, small letters the capital's; a space advances; a
// newline returns to the start x one line lower. Anything else (the end of
// the text included) stops.
//
// DrawTextSized (cells of size s): "/" to "[" (digits, : ; < = > ? @,
// capitals, "["), "." and the small "x" draw their own glyph; other small
// letters the capital's. At size 24 the glyph comes unscaled from
// img\char_24.png, at any other size the 8 x 8 glyph is stretched to s x s.
// Space and newline as above; anything else stops (a hyphen, a comma, a
// multi-byte character).
#pragma once

// 0 when the text stopped, -1 when drawing a glyph failed.
int DrawText8(int x, int y, const char* text);
// The same at cell size `size`; at size 24 failed draws are ignored.
int DrawTextSized(const char* text, int y, int size, int x);
