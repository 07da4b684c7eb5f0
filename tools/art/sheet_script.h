// Runs a sheet source (.art) and produces the sheet picture and its cells.
//
// A sheet source is a text file of commands, one a line; '#' starts a comment
// (outside quotes). Numbers may be expressions without spaces ("$x+12").
// Coordinates are local: relative to the current cell, or to the spot a macro
// was used at. Colours are palette names, "name@60" for 60 % opacity, or
// "clear" (erases). A paint is a colour or a banded, dithered gradient:
//   v:C1:C2:Y0:Y1[:STEPS]        vertical, C1 at Y0 to C2 at Y1
//   h:C1:C2:X0:X1[:STEPS]        horizontal
//   l:C1:C2:X0:Y0:X1:Y1[:STEPS]  along any line
//   r:C1:C2:CX:CY:R[:STEPS]      radial, C1 at the centre
//
// Sheet and structure
//   size W H                     the sheet (first command)
//   include FILE                 runs another source (macros, legends)
//   set NAME VALUE               variable, used as $NAME
//   define NAME ... enddef       macro; its arguments are $1, $2, ...
//   use NAME DX DY [ARGS...]     runs a macro with its origin at (DX, DY)
//   repeat VAR FROM TO ... endrepeat   runs the body for VAR = FROM..TO
//   cell NAME X Y W H            declares the next cell (sheet coordinates);
//                                drawing is then relative to it and clipped
//   sheet                        back to the whole sheet
// Shapes (all take a PAINT first)
//   rect P X Y W H | ellipse P CX CY RX RY | circle P CX CY R
//   ring P CX CY RX RY T | poly P X Y X Y ... | line P X0 Y0 X1 Y1
//   limb P WIDTH X0 Y0 X1 Y1 [X2 Y2 ...]   thick round-ended segments
//   dot P X Y [X Y ...] | scatter P X Y W H COUNT SEED
//   speckle P X Y W H COUNT SEED like scatter, but only onto pixels the
//                                current layer already holds (texture)
// Pixels and text
//   key C P                      grid legend: character C paints P
//   grid X Y [SCALE] / rows / end   pixel rows; '.' is transparent;
//                                SCALE repeats each pixel as a block
//   copy SX SY W H DX DY [mirror|flip|cw|ccw]  copies pixels inside the
//                                sheet, turned or mirrored
//   font FILE                    the glyph font for text and glyphs
//   text SCALE X Y P "TEXT" [SPACING]    proportional text, upscaled, with
//                                SPACING pixels between letters (SCALE)
//   glyphs CW CH COLS COUNT SCALE FILL EDGE shadow|outline [blocky]
//                                a whole glyph sheet from code 32 on;
//                                rounded when enlarged unless blocky
// Layers
//   group                        draws into a fresh layer until endgroup
//   endgroup [fill P] [rim P DX DY]... [outline P [W]] [outline8 P [W]]
//            [shadow DX DY P]    then merges it: fill recolours the layer,
//                                rim paints the layer's pixels whose
//                                neighbour at (DX, DY) is empty (shading),
//                                outline grows an edge around it, shadow
//                                drops a copy below it
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "cell_list.h"
#include "glyph_font.h"
#include "image.h"
#include "palette.h"

namespace art {

class SheetScript {
 public:
  explicit SheetScript(const Palette& palette) : palette_(palette) {}

  bool Run(const std::string& path, std::string* error);

  const Image& Result() const { return layers_.front(); }
  const std::vector<Cell>& Cells() const { return cells_; }
  // Every file the sheet was made from, for rebuilding when one changes.
  const std::vector<std::string>& FilesRead() const { return filesRead_; }

 private:
  struct Line {
    std::string text;
    std::string file;
    int number = 0;
  };
  using Block = std::vector<Line>;
  using Tokens = std::vector<std::string>;

  bool RunFile(const std::string& path);
  bool RunBlock(const Block& lines);
  bool RunCommand(const Block& lines, size_t* index);
  bool Fail(const std::string& message);

  bool Substitute(const std::string& text, std::string* out);
  bool Tokenize(const std::string& text, Tokens* tokens);
  bool Number(const std::string& token, double* value);
  bool Int(const std::string& token, int* value);
  bool ColourOf(const std::string& token, Colour* colour);
  bool PaintOf(const std::string& token, Paint* paint);
  bool Numbers(const Tokens& t, size_t from, size_t count, double* out);
  bool Collect(const Block& lines, size_t* index, const std::string& open, const std::string& close, Block* body);

  bool Shape(const Tokens& t);
  bool Grid(const Tokens& t, const Block& lines, size_t* index);
  bool Text(const Tokens& t);
  bool Glyphs(const Tokens& t);
  bool Copy(const Tokens& t);
  bool EndGroup(const Tokens& t);

  Canvas Draw();
  Image& Top() { return layers_.back(); }

  const Palette& palette_;
  std::vector<Image> layers_;
  std::vector<Cell> cells_;
  std::vector<std::string> filesRead_;
  std::map<std::string, Block> macros_;
  std::vector<std::map<std::string, std::string>> scopes_;
  std::map<char, Paint> legend_;
  std::unique_ptr<GlyphFont> font_;
  ClipRect clip_;
  int ox_ = 0, oy_ = 0;
  std::string currentFile_;
  int currentLine_ = 0;
  std::string error_;
  int depth_ = 0;
};

}  // namespace art
