/*
 * Interprets a line-based drawing language into one picture and a cell list. Run loads the source
 * through RunFile, RunBlock steps through the lines, and RunCommand substitutes variables, splits
 * the line and dispatches it; macros, repeats and includes come back to RunBlock, so control is
 * recursive. Drawing goes to the top of layers_, at origin ox_, oy_ and within clip_; 'group'
 * pushes a layer and 'endgroup' merges it down. A false return passes up through all callers and
 * ends the run, with the reason in error_.
 */
#include "sheet_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "expression.h"
#include "layer_merge.h"

namespace art {

namespace {

// A bare file name gives ".", so joining with '/' still yields a usable path.
std::string Directory(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Empty parts are kept: 'a::b' gives three, so later parts hold their positions.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string FirstWord(const std::string& text) {
  const size_t b = text.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const size_t e = text.find_first_of(" \t\r", b);
  return text.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// Writes 3 as '3' and 0.5 as '0.5', so a computed value can go back into a line as text.
std::string FormatNumber(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

// The scope made here is the outermost and stays for the whole run. A good run ends with exactly
// one layer, the sheet; more mean an open group. The outcome is read from error_ and not from ok,
// because the two checks after RunFile can still add a message.
bool SheetScript::Run(const std::string& path, std::string* error) {
  scopes_.assign(1, {});
  const bool ok = RunFile(path);
  if (ok && layers_.empty()) Fail("no 'size' command");
  if (ok && layers_.size() > 1) Fail("'group' without 'endgroup'");
  if (!error_.empty()) {
    *error = error_;
    return false;
  }
  return true;
}

// Keeps only the first message, so a caller may call Fail again on the way out without hiding the
// cause. The false result allows 'return Fail(...)'.
bool SheetScript::Fail(const std::string& message) {
  if (error_.empty()) error_ = currentFile_ + ":" + std::to_string(currentLine_) + ": " + message;
  return false;
}

// Reads the whole file first because blocks look ahead for their closing line. Each Line carries
// its own file and number, so an error inside a macro points at the macro's text and not at its
// use.
bool SheetScript::RunFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Fail("cannot open " + path);
  filesRead_.push_back(path);
  Block lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) lines.push_back(Line{text, path, ++number});
  return RunBlock(lines);
}

// Files, repeats and macros all nest through here, so the limit of 64 turns a macro that uses
// itself into an error instead of a stack overflow. RunCommand gets &i because a block command
// moves it to its closing line, which the loop then steps past.
bool SheetScript::RunBlock(const Block& lines) {
  if (++depth_ > 64) return Fail("macros or includes nested too deeply");
  for (size_t i = 0; i < lines.size(); ++i)
    if (!RunCommand(lines, &i)) return false;
  --depth_;
  return true;
}

bool SheetScript::Substitute(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') {
      out->push_back(text[i]);
      continue;
    }
    // The name takes all the letters, digits and underscores that follow: '$1x' looks up '1x', not
    // '1'.
    size_t e = i + 1;
    while (e < text.size() && IsNameChar(text[e])) ++e;
    const std::string name = text.substr(i + 1, e - i - 1);
    bool found = false;
    // Innermost scope first, so a macro's arguments hide outer names while its caller's variables
    // stay visible. Inserted text is not scanned again for '$'.
    for (auto s = scopes_.rbegin(); s != scopes_.rend() && !found; ++s) {
      auto it = s->find(name);
      if (it != s->end()) {
        out->append(it->second);
        found = true;
      }
    }
    if (!found) return Fail("unknown variable $" + name);
    i = e - 1;
  }
  return true;
}

// A '#' begins a comment only at the start of a token; inside a word it is kept. Quoted text
// becomes one token with its quotes still on, which lets Text tell it from a bare word.
bool SheetScript::Tokenize(const std::string& text, Tokens* tokens) {
  tokens->clear();
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const size_t end = text.find('"', i + 1);
      if (end == std::string::npos) return Fail("unterminated quote");
      tokens->push_back(text.substr(i, end - i + 1));
      i = end + 1;
    } else {
      size_t end = text.find_first_of(" \t\r", i);
      if (end == std::string::npos) end = text.size();
      tokens->push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

bool SheetScript::Number(const std::string& token, double* value) {
  if (!Expression::Evaluate(token, value)) return Fail("not a number: '" + token + "'");
  return true;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3.
bool SheetScript::Int(const std::string& token, int* value) {
  double v;
  if (!Number(token, &v)) return false;
  *value = static_cast<int>(std::lround(v));
  return true;
}

// Needs a non-empty t, as the message quotes t[0]. Tokens past from + count are left to the
// caller.
bool SheetScript::Numbers(const Tokens& t, size_t from, size_t count, double* out) {
  if (t.size() < from + count) return Fail("'" + t[0] + "' needs " + std::to_string(count) + " numbers");
  for (size_t k = 0; k < count; ++k)
    if (!Number(t[from + k], &out[k])) return false;
  return true;
}

bool SheetScript::ColourOf(const std::string& token, Colour* colour) {
  std::string message;
  if (!palette_.Lookup(token, colour, &message)) return Fail(message);
  return true;
}

bool SheetScript::PaintOf(const std::string& token, Paint* paint) {
  const std::vector<std::string> parts = Split(token, ':');
  if (parts.size() == 1) {
    Colour c;
    if (!ColourOf(token, &c)) return false;
    *paint = Paint::Solid(c);
    return true;
  }
  const std::string& kind = parts[0];
  const size_t coords = kind == "v" || kind == "h" ? 2 : kind == "l" ? 4 : kind == "r" ? 3 : 0;
  if (coords == 0 || (parts.size() != 3 + coords && parts.size() != 4 + coords))
    return Fail("bad paint '" + token + "' (v:, h:, l: or r: with colours and coordinates)");
  Colour c1, c2;
  if (!ColourOf(parts[1], &c1) || !ColourOf(parts[2], &c2)) return false;
  // n[0] to n[3] are coordinates and n[4] is the number of bands, 5 unless given. 'v:a:b:0:16:4'
  // has two coordinates, so its third number goes to n[4] and the gradient runs from y 0 to 16 in
  // 4 bands.
  double n[5] = {0, 0, 0, 0, 5};
  for (size_t k = 0; k + 3 < parts.size(); ++k)
    if (!Number(parts[3 + k], &n[k == coords ? 4 : k])) return false;
  const int steps = static_cast<int>(n[4]);
  if (kind == "v") *paint = Paint::Linear(c1, c2, 0, n[0], 0, n[1], steps);
  if (kind == "h") *paint = Paint::Linear(c1, c2, n[0], 0, n[1], 0, steps);
  if (kind == "l") *paint = Paint::Linear(c1, c2, n[0], n[1], n[2], n[3], steps);
  if (kind == "r") *paint = Paint::Radial(c1, c2, n[0], n[1], n[2], steps);
  return true;
}

// Copies the lines between the opening line at *index and its matching close, counting nested
// blocks of the same kind. *index is left on the closing line for RunBlock to step over. Words are
// compared before substitution, so a closing word cannot come from a variable.
bool SheetScript::Collect(const Block& lines, size_t* index, const std::string& open, const std::string& close,
                          Block* body) {
  int level = 1;
  for (size_t i = *index + 1; i < lines.size(); ++i) {
    const std::string word = FirstWord(lines[i].text);
    if (word == open) ++level;
    if (word == close && --level == 0) {
      *index = i;
      return true;
    }
    body->push_back(lines[i]);
  }
  return Fail("'" + open + "' without '" + close + "'");
}

// Built afresh for each use, because groups, cells and macros change the layer, origin and clip it
// is made from.
Canvas SheetScript::Draw() { return Canvas(&Top(), ox_, oy_, clip_); }

bool SheetScript::RunCommand(const Block& lines, size_t* index) {
  const Line& line = lines[*index];
  currentFile_ = line.file;
  currentLine_ = line.number;
  const std::string word = FirstWord(line.text);
  if (word.empty() || word[0] == '#') return true;

  // Blocks are collected raw; their variables are filled in when they run.
  if (word == "define") {
    // The define line is not substituted either, so the macro's name is literal. Defining a name
    // again replaces the earlier body.
    Tokens t;
    if (!Tokenize(line.text, &t)) return false;
    if (t.size() != 2) return Fail("define NAME");
    Block body;
    if (!Collect(lines, index, "define", "enddef", &body)) return false;
    macros_[t[1]] = body;
    return true;
  }
  std::string text;
  if (!Substitute(line.text, &text)) return false;
  Tokens t;
  if (!Tokenize(text, &t)) return false;
  // Substitution can leave a line empty, and t[0] is read next.
  if (t.empty()) return true;
  const std::string& cmd = t[0];

  if (cmd == "repeat") {
    Block body;
    if (t.size() != 4) return Fail("repeat VAR FROM TO");
    int from, to;
    if (!Int(t[2], &from) || !Int(t[3], &to)) return false;
    // Collected before the loop, so an empty range such as 3 to 1 still skips the body. Both ends
    // are included: 0 to 3 runs four passes.
    if (!Collect(lines, index, "repeat", "endrepeat", &body)) return false;
    for (int v = from; v <= to; ++v) {
      // Each pass has its own scope, so a 'set' directly in the body is gone at the next pass.
      scopes_.push_back({{t[1], std::to_string(v)}});
      const bool ok = RunBlock(body);
      scopes_.pop_back();
      if (!ok) return false;
    }
    return true;
  }
  if (cmd == "grid") return Grid(t, lines, index);
  if (cmd == "size") {
    double n[2];
    if (!Numbers(t, 1, 2, n)) return false;
    if (!layers_.empty()) return Fail("'size' given twice");
    // This layer stays at the bottom of layers_: EndGroup refuses to pop the last one.
    layers_.emplace_back(static_cast<int>(n[0]), static_cast<int>(n[1]));
    clip_ = ClipRect{0, 0, static_cast<int>(n[0]), static_cast<int>(n[1])};
    return true;
  }
  if (cmd == "include") {
    if (t.size() != 2) return Fail("include FILE");
    // Saved because running the other file overwrites both. The name is taken relative to the
    // folder of the including file.
    const std::string file = currentFile_, dir = Directory(currentFile_);
    const int number = currentLine_;
    if (!RunFile(dir + "/" + t[1])) return false;
    currentFile_ = file;
    currentLine_ = number;
    return true;
  }
  if (cmd == "set") {
    if (t.size() < 3) return Fail("set NAME VALUE");
    double v;
    std::string value = t[2];
    // Arithmetic is stored as its result: 'set w 2+3' keeps 5, so '$w*2' becomes 5*2 and not
    // 2+3*2. Other values, such as a colour name, stay as text.
    if (t.size() == 3 && Expression::Evaluate(t[2], &v)) value = FormatNumber(v);
    // Goes to the innermost scope, so a value set in a macro or a repeat does not reach the lines
    // outside it.
    scopes_.back()[t[1]] = value;
    return true;
  }
  if (cmd == "use") {
    if (t.size() < 4) return Fail("use NAME DX DY [ARGS...]");
    auto it = macros_.find(t[1]);
    if (it == macros_.end()) return Fail("unknown macro '" + t[1] + "'");
    double d[2];
    if (!Numbers(t, 2, 2, d)) return false;
    std::map<std::string, std::string> args;
    // Arguments that are arithmetic are passed as their value, so "$1" in the
    // macro behaves like one number whatever surrounds it.
    for (size_t k = 4; k < t.size(); ++k) {
      double v;
      std::string value = t[k];
      if (Expression::Evaluate(t[k], &v)) value = FormatNumber(v);
      // Token 4 becomes $1, token 5 becomes $2 and so on.
      args[std::to_string(k - 3)] = value;
    }
    // The offset adds to the current origin, so a macro used inside another shifts along with it;
    // the old origin is put back afterwards.
    const int sx = ox_, sy = oy_;
    ox_ += static_cast<int>(std::lround(d[0]));
    oy_ += static_cast<int>(std::lround(d[1]));
    scopes_.push_back(args);
    // Copied because the body may define the same name again, which would overwrite the lines
    // being run.
    const Block body = it->second;
    const bool ok = RunBlock(body);
    scopes_.pop_back();
    ox_ = sx;
    oy_ = sy;
    return ok;
  }
  // define, set, include and use are handled above, so shared macros and values can be loaded
  // before the size is given.
  if (layers_.empty()) return Fail("'size' must come first");
  if (cmd == "cell") {
    if (t.size() != 6) return Fail("cell NAME X Y W H");
    Cell c;
    c.name = t[1];
    if (!Int(t[2], &c.x) || !Int(t[3], &c.y) || !Int(t[4], &c.w) || !Int(t[5], &c.h)) return false;
    // The top layer has the sheet's size even inside a group, so this check holds there too.
    if (c.x < 0 || c.y < 0 || c.x + c.w > Top().Width() || c.y + c.h > Top().Height())
      return Fail("cell " + c.name + " lies outside the sheet");
    cells_.push_back(c);
    // Later drawing uses coordinates inside the cell and is cut at its edges, until another 'cell'
    // or a 'sheet' command.
    ox_ = c.x;
    oy_ = c.y;
    clip_ = ClipRect{c.x, c.y, c.w, c.h};
    return true;
  }
  if (cmd == "sheet") {
    ox_ = oy_ = 0;
    clip_ = ClipRect{0, 0, Top().Width(), Top().Height()};
    return true;
  }
  if (cmd == "key") {
    if (t.size() != 3 || t[1].size() != 1) return Fail("key CHARACTER PAINT");
    Paint p;
    if (!PaintOf(t[2], &p)) return false;
    legend_[t[1][0]] = p;
    return true;
  }
  if (cmd == "font") {
    if (t.size() != 2) return Fail("font FILE");
    const std::string path = Directory(currentFile_) + "/" + t[1];
    font_ = std::make_unique<GlyphFont>();
    std::string message;
    if (!font_->Load(path, &message)) return Fail(message);
    // Makes the dependency file name the font as well as the sources.
    filesRead_.push_back(path);
    return true;
  }
  if (cmd == "text") return Text(t);
  if (cmd == "glyphs") return Glyphs(t);
  if (cmd == "copy") return Copy(t);
  if (cmd == "group") {
    // As large as the sheet, so drawing keeps its coordinates inside a group.
    layers_.emplace_back(Top().Width(), Top().Height());
    return true;
  }
  if (cmd == "endgroup") return EndGroup(t);
  return Shape(t);
}

bool SheetScript::Shape(const Tokens& t) {
  const std::string& cmd = t[0];
  if (t.size() < 2) return Fail("unknown command '" + cmd + "'");
  Paint p;
  // Called inside the branches, so an unknown command is reported as such and not as a bad paint.
  auto paint = [&]() { return PaintOf(t[1], &p); };
  double n[8];
  Canvas canvas = Draw();
  if (cmd == "rect") {
    if (!paint() || !Numbers(t, 2, 4, n)) return false;
    canvas.Rect(n[0], n[1], n[2], n[3], p);
  } else if (cmd == "ellipse") {
    if (!paint() || !Numbers(t, 2, 4, n)) return false;
    canvas.Ellipse(n[0], n[1], n[2], n[3], p);
  } else if (cmd == "circle") {
    if (!paint() || !Numbers(t, 2, 3, n)) return false;
    canvas.Ellipse(n[0], n[1], n[2], n[2], p);
  } else if (cmd == "ring") {
    if (!paint() || !Numbers(t, 2, 5, n)) return false;
    canvas.Ring(n[0], n[1], n[2], n[3], n[4], p);
  } else if (cmd == "line") {
    if (!paint() || !Numbers(t, 2, 4, n)) return false;
    // floor and not a plain cast, so -0.5 lands on pixel -1 and pixels stay evenly spaced across
    // zero.
    canvas.Line(static_cast<int>(std::floor(n[0])), static_cast<int>(std::floor(n[1])),
                static_cast<int>(std::floor(n[2])), static_cast<int>(std::floor(n[3])), p);
  } else if (cmd == "poly" || cmd == "dot") {
    if (!paint()) return false;
    if (t.size() < 4 || (t.size() - 2) % 2 != 0) return Fail(cmd + " needs x y pairs");
    std::vector<std::pair<double, double>> points;
    for (size_t k = 2; k + 1 < t.size(); k += 2) {
      if (!Numbers(t, k, 2, n)) return false;
      points.emplace_back(n[0], n[1]);
    }
    if (cmd == "poly") {
      if (points.size() < 3) return Fail("poly needs at least three points");
      canvas.Polygon(points, p);
    } else {
      for (const auto& q : points)
        canvas.Plot(static_cast<int>(std::floor(q.first)), static_cast<int>(std::floor(q.second)), p);
    }
  } else if (cmd == "limb") {
    if (!paint() || !Numbers(t, 2, 1, n)) return false;
    if (t.size() < 7 || (t.size() - 3) % 2 != 0) return Fail("limb P WIDTH X0 Y0 X1 Y1 [X Y ...]");
    double prev[2];
    if (!Numbers(t, 3, 2, prev)) return false;
    // Each point after the first adds a segment from the one before: 'limb P 3 0 0 5 5 9 5' draws
    // two. n[0] still holds the width, so points must not be read into n.
    for (size_t k = 5; k + 1 < t.size(); k += 2) {
      double next[2];
      if (!Numbers(t, k, 2, next)) return false;
      canvas.Limb(prev[0], prev[1], next[0], next[1], n[0], p);
      prev[0] = next[0];
      prev[1] = next[1];
    }
  } else if (cmd == "scatter" || cmd == "speckle") {
    if (!paint() || !Numbers(t, 2, 6, n)) return false;
    // speckle only lands on pixels the current layer already holds, so a
    // group's shape can be textured without growing its outline.
    const bool onInk = cmd == "speckle";
    // A fixed linear congruential generator: the same seed scatters the same
    // pixels on every machine.
    uint32_t state = static_cast<uint32_t>(n[5]) * 2654435761u + 1u;
    auto next = [&]() {
      state = state * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after a short run, so they are dropped.
      return state >> 8;
    };
    // At least 1, as both are divisors below.
    const int w = std::max(1, static_cast<int>(n[2])), h = std::max(1, static_cast<int>(n[3]));
    for (int k = 0; k < static_cast<int>(n[4]); ++k) {
      // x is drawn before y, and both before the ink test, so the sequence does not depend on the
      // picture. n[4] counts tries, so speckle may plot fewer.
      const int x = static_cast<int>(n[0]) + static_cast<int>(next() % w);
      const int y = static_cast<int>(n[1]) + static_cast<int>(next() % h);
      // The layer is read in sheet coordinates, so the origin is added here; Plot gets it from the
      // canvas.
      if (onInk && Top().At(ox_ + x, oy_ + y).a == 0) continue;
      canvas.Plot(x, y, p);
    }
  } else {
    return Fail("unknown command '" + cmd + "'");
  }
  return true;
}

// Reads its rows unsubstituted from the block up to 'end' and leaves *index there. With 'grid 2 3
// 4' the character at column 1, row 0 fills x 6 to 9 and y 3 to 6.
bool SheetScript::Grid(const Tokens& t, const Block& lines, size_t* index) {
  double n[2];
  if (!Numbers(t, 1, 2, n)) return false;
  int scale = 1;
  if (t.size() > 3 && (!Int(t[3], &scale) || scale < 1)) return Fail("grid X Y [SCALE]");
  Canvas canvas = Draw();
  int row = 0;
  for (size_t i = *index + 1; i < lines.size(); ++i) {
    // Trimming drops the indentation, so clear pixels at the left of a row must be written as '.'.
    // An empty line still counts as a row.
    const std::string r = Trim(lines[i].text);
    if (r == "end") {
      *index = i;
      return true;
    }
    // Rows do not pass through RunCommand, so the line number for errors is set here.
    currentLine_ = lines[i].number;
    for (size_t col = 0; col < r.size(); ++col) {
      const char c = r[col];
      if (c == '.' || c == ' ') continue;
      auto it = legend_.find(c);
      if (it == legend_.end()) return Fail(std::string("grid character '") + c + "' has no key");
      for (int j = 0; j < scale; ++j)
        for (int i = 0; i < scale; ++i)
          canvas.Plot(static_cast<int>(n[0]) + static_cast<int>(col) * scale + i, static_cast<int>(n[1]) + row * scale + j,
                      it->second);
    }
    ++row;
  }
  return Fail("grid without end");
}

// Sets letters proportionally by cutting each glyph to its inked columns. At scale 2 with the
// default spacing of 2, ink in columns 1 to 3 is 6 pixels wide and moves x on by 8.
bool SheetScript::Text(const Tokens& t) {
  if (!font_) return Fail("text before font");
  if (t.size() < 6 || t[5].size() < 2 || t[5].front() != '"') return Fail("text SCALE X Y PAINT \"TEXT\" [SPACING]");
  int scale, x, y;
  if (!Int(t[1], &scale) || !Int(t[2], &x) || !Int(t[3], &y)) return false;
  int spacing = scale;  // pixels between letters
  if (t.size() > 6 && !Int(t[6], &spacing)) return false;
  Paint p;
  if (!PaintOf(t[4], &p)) return false;
  Canvas canvas = Draw();
  const std::string s = t[5].substr(1, t[5].size() - 2);
  for (char ch : s) {
    if (ch == ' ') {
      x += (font_->CellWidth() - 1) * scale + spacing;
      continue;
    }
    const BitMask& glyph = font_->Glyph(static_cast<unsigned char>(ch));
    int left = glyph.Width(), right = -1;
    for (int gy = 0; gy < glyph.Height(); ++gy)
      for (int gx = 0; gx < glyph.Width(); ++gx)
        if (glyph.At(gx, gy)) {
          left = std::min(left, gx);
          right = std::max(right, gx);
        }
    // No ink was found: nothing is drawn and x does not move.
    if (right < 0) continue;
    const BitMask big = glyph.Scaled(scale);
    for (int gy = 0; gy < big.Height(); ++gy)
      for (int gx = left * scale; gx < (right + 1) * scale; ++gx)
        if (big.At(gx, gy)) canvas.Plot(x + gx - left * scale, y + gy, p);
    x += (right - left + 1) * scale + spacing;
  }
  return true;
}

bool SheetScript::Glyphs(const Tokens& t) {
  if (!font_) return Fail("glyphs before font");
  const bool blocky = t.size() == 10 && t[9] == "blocky";
  if ((t.size() != 9 && !blocky) || (t[8] != "shadow" && t[8] != "outline"))
    return Fail("glyphs CW CH COLS COUNT SCALE FILL EDGE shadow|outline [blocky]");
  int cw, ch, cols, count, scale;
  if (!Int(t[1], &cw) || !Int(t[2], &ch) || !Int(t[3], &cols) || !Int(t[4], &count) || !Int(t[5], &scale))
    return false;
  Paint fill, edge;
  if (!PaintOf(t[6], &fill) || !PaintOf(t[7], &edge)) return false;
  const bool outline = t[8] == "outline";
  // An outline adds a pixel on either side, a shadow one pixel in all. With a font cell 5 wide at
  // scale 2 and an outline, boxW is 12; in a 16 wide cell inX is 3, so ink covers 3 to 12 and the
  // outline 2 to 13, leaving 2 free on each side.
  const int border = outline ? 2 : 1;
  const int boxW = font_->CellWidth() * scale + border, boxH = font_->CellHeight() * scale + border;
  const int inX = (cw - boxW) / 2 + (outline ? 1 : 0), inY = (ch - boxH) / 2 + (outline ? 1 : 0);
  for (int k = 0; k < count; ++k) {
    // Cells run row by row in character code order from 32, placed from the sheet's corner
    // whatever the current origin is.
    Cell c{"glyph_" + std::to_string(32 + k), (k % cols) * cw, (k / cols) * ch, cw, ch};
    if (c.x + cw > Top().Width() || c.y + ch > Top().Height()) return Fail("glyph cells do not fit the sheet");
    cells_.push_back(c);
    const BitMask& source = font_->Glyph(32 + k);
    const BitMask glyph = blocky ? source.ScaledBlocks(scale) : source.Scaled(scale);
    // A layer of its own lets the edge be worked out from this glyph alone, without its neighbours
    // on the sheet.
    Image layer(Top().Width(), Top().Height());
    const ClipRect clip{c.x, c.y, cw, ch};
    Canvas canvas(&layer, c.x, c.y, clip);
    for (int gy = 0; gy < glyph.Height(); ++gy)
      for (int gx = 0; gx < glyph.Width(); ++gx)
        if (glyph.At(gx, gy)) canvas.Plot(inX + gx, inY + gy, fill);
    LayerMerge merge;
    if (outline)
      merge.edges.push_back(LayerMerge::Edge{edge, 1, true});
    else
      merge.shadow = LayerMerge::Shadow{edge, 1, 1};
    merge.Apply(&layer, &Top(), c.x, c.y, clip);
  }
  return true;
}

bool SheetScript::Copy(const Tokens& t) {
  double n[6];
  if (!Numbers(t, 1, 6, n)) return false;
  const std::string how = t.size() > 7 ? t[7] : "";
  if (!how.empty() && how != "mirror" && how != "flip" && how != "cw" && how != "ccw")
    return Fail("copy takes mirror, flip, cw or ccw");
  const int sx = static_cast<int>(n[0]) + ox_, sy = static_cast<int>(n[1]) + oy_;
  const int w = static_cast<int>(n[2]), h = static_cast<int>(n[3]);
  const int tx = static_cast<int>(n[4]) + ox_, ty = static_cast<int>(n[5]) + oy_;
  // A full copy, so overlapping rectangles still read the pixels as they were before the command.
  const Image source = Top();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Colour c = source.At(sx + (how == "mirror" ? w - 1 - x : x), sy + (how == "flip" ? h - 1 - y : y));
      // A quarter turn swaps the rectangle's sides: w x h becomes h x w.
      int dx = tx + x, dy = ty + y;
      // Turning a 3 x 2 rectangle ccw sends its top right pixel (2, 0) to (0, 0); turning it cw
      // sends (0, 0) to (1, 0).
      if (how == "ccw") {
        dx = tx + y;
        dy = ty + w - 1 - x;
      } else if (how == "cw") {
        dx = tx + h - 1 - y;
        dy = ty + x;
      }
      // This writes without a Canvas, so it applies clip_ itself, to the target only. Set replaces
      // instead of blending, so clear source pixels erase what they land on.
      if (dx >= clip_.x && dy >= clip_.y && dx < clip_.x + clip_.w && dy < clip_.y + clip_.h) Top().Set(dx, dy, c);
    }
  return true;
}

bool SheetScript::EndGroup(const Tokens& t) {
  // At least two are needed: the group's layer and the one it merges into.
  if (layers_.size() < 2) return Fail("endgroup without group");
  LayerMerge merge;
  // Each branch moves k past its own words. Rims and outlines add up in the order given, while a
  // second fill or shadow replaces the first.
  for (size_t k = 1; k < t.size();) {
    const std::string& opt = t[k];
    Paint p;
    double n[2];
    if (opt == "fill" && k + 1 < t.size()) {
      if (!PaintOf(t[k + 1], &p)) return false;
      merge.fill = p;
      k += 2;
    } else if (opt == "rim" && k + 3 < t.size()) {
      if (!PaintOf(t[k + 1], &p) || !Numbers(t, k + 2, 2, n)) return false;
      merge.rims.push_back(LayerMerge::Rim{p, static_cast<int>(n[0]), static_cast<int>(n[1])});
      k += 4;
    } else if ((opt == "outline" || opt == "outline8") && k + 1 < t.size()) {
      if (!PaintOf(t[k + 1], &p)) return false;
      int width = 1;
      k += 2;
      // The width is optional: a token that evaluates as a number is taken as the width, anything
      // else is read as the next option.
      if (k < t.size() && Expression::Evaluate(t[k], &n[0])) {
        width = static_cast<int>(n[0]);
        ++k;
      }
      merge.edges.push_back(LayerMerge::Edge{p, width, opt == "outline8"});
    } else if (opt == "shadow" && k + 3 < t.size()) {
      if (!Numbers(t, k + 1, 2, n) || !PaintOf(t[k + 3], &p)) return false;
      merge.shadow = LayerMerge::Shadow{p, static_cast<int>(n[0]), static_cast<int>(n[1])};
      k += 4;
    } else {
      return Fail("unknown or incomplete endgroup option '" + opt + "'");
    }
  }
  // Moved out before the pop, since popping destroys the element. Top() is then the layer below,
  // which receives the merge.
  Image layer = std::move(layers_.back());
  layers_.pop_back();
  merge.Apply(&layer, &Top(), ox_, oy_, clip_);
  return true;
}

}  // namespace art
