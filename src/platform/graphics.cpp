// Images and drawing.
//
// Every image handle names a rectangle of a texture; sheet cells and derived
// images share their texture's pixels, which live until the last image on it
// is deleted.
//
// A picture file is decoded once: loading it again while any image of it
// lives, or before the next flip after the last one went (the catalogue
// reload after a window-mode change), gives a new handle on the same pixels.
// Files asked for ahead (PreloadImages: a stage's chipset and backgrounds)
// are decoded during the next wait, then kept and loaded without a look at
// the disk while they are asked for. A deferred picture (LoadImageDeferred)
// is known by its header until its pixels are first needed, or until the
// next wait: the title shows without decoding the boss sheets. Both are
// also decoded one picture at a time in the spare time of frames
// (DecodePictureAhead), as long as a picture is expected to fit in it.
//
// Without rasterising (a headless run with --no-render) draw calls since the
// last clear are kept as a list and drawn only when pixels are needed: a
// screenshot, a read of the screen, or before a picture they use goes. So a
// shot shows what the window would even on a frame that draws nothing new
// (a still held over many flips).
//
// Drawing skips work that cannot change a pixel: a copy or box at opacity 0
// draws nothing, and an opaque picture (every pixel's alpha 255) at full
// opacity is copied rather than blended, as is a box at full opacity. Both
// give the same pixels as blending would.
//
// Play draws nearly everything at the resting brightness (254 of 255: every
// enemy leaves it there). Tinting every pixel of every copy by 254/255 is
// most of a frame's cost in the software renderer, so each picture keeps a
// rested copy, its colours already scaled exactly as the tint scales them,
// and a draw at the resting brightness copies that one untinted wherever
// the renderer is sure to give the same pixels (see RestedGivesSamePixels).
// The inverted-source blend uses an inverted copy of just the drawn image,
// made at its first use: a small cell, not the whole sheet.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/file_stamp.h"
#include "platform/game_files.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/png_file.h"

namespace platform {
namespace {

struct Texture {
  SDL_Texture* texture = nullptr;
  // The pixels at the resting brightness; none where a picture has no kept
  // pixels (an off-screen image) or the renderer is not the software one.
  SDL_Texture* rested = nullptr;
  // Which blocks of PARTLY_CLEAR_BLOCK x PARTLY_CLEAR_BLOCK pixels hold a
  // partly transparent pixel (alpha neither 0 nor 255), row by row; empty
  // when none does.
  std::vector<bool> partlyClearBlocks;
  SDL_Surface* pixels = nullptr;  // kept to build the inverted copies and to read coverage
  int refs = 0;
  std::string source;  // the picture file it was decoded from, if any
  FileStamp stamp;
  // Deferred: only the header has been read; texture and pixels come at
  // the first need, or part by part in frames' spare time (pixels first,
  // then texture: see NextPart). A decode that failed leaves both empty.
  bool deferred = false;
  int width = 0, height = 0;  // deferred: the header's size
};

struct Image {
  int texture;
  SDL_Rect rect;
  // The rectangle's coverage, read the first time it is drawn; -1 unread.
  int cover = -1;
  // The rectangle with its colours inverted, made at its first draw in the
  // inverted-source blend mode.
  SDL_Texture* inverted = nullptr;
};

struct DrawSettings {
  BlendMode blend = BLEND_NONE;
  int blendParam = 255;
  Uint8 r = 255, g = 255, b = 255;
  bool clipped = false;
  SDL_Rect clip{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
};

std::unordered_map<int, Texture> textures;
std::unordered_map<int, Image> images;
int nextTexture = 1;
int nextImage = 1;
DrawSettings settings;
int64_t drawCount = 0;
// The brightness play rests at (see the header comment).
constexpr Uint8 RESTING_LEVEL = 254;
bool restedCopies = true;  // tests turn them off to compare
// Whether anything reached the back buffer since it was last cleared: a
// clear of a clear screen is skipped.
bool drawnSinceClear = true;
bool picturesLetGo = false;  // a picture file's last image went since the last flip
std::map<std::string, bool> wantedPictures;  // asked for ahead, by native path: tried yet

// A draw call kept while not rasterising, with the settings it was made in.
struct PendingDraw {
  enum Kind { COPY, BOX, CLEAR } kind;
  explicit PendingDraw(Kind k) : kind(k) {}
  DrawSettings settings;
  int handle = 0;
  bool hasSource = false;
  SDL_Rect source{};
  SDL_FRect to{};
  double degrees = 0;
  bool mirrored = false, transparent = false;
  SDL_Rect box{};
  uint32_t color = 0;
  bool filled = false;
};
std::vector<PendingDraw> pending;
// A scene that never clears must not keep a list for ever: past this many
// calls the list is drawn out.
constexpr size_t PENDING_LIMIT = 20000;

SDL_Renderer* Renderer() { return State().renderer; }

int AddImage(int texture, SDL_Rect rect) {
  textures[texture].refs++;
  int handle = nextImage++;
  images[handle] = Image{texture, rect};
  return handle;
}

// The coverage of a rectangle of kept ARGB pixels (see GetCoverage).
Coverage CoverageOf(const SDL_Surface* pixels, const SDL_Rect& r) {
  if (!pixels || r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > pixels->w || r.y + r.h > pixels->h)
    return COVER_MIXED;
  bool anyClear = false, anyOpaque = false;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
    for (int x = r.x; x < r.x + r.w; ++x) {
      const Uint32 alpha = row[x] >> 24;
      if (alpha != 0 && alpha != 255) return COVER_MIXED;
      (alpha == 0 ? anyClear : anyOpaque) = true;
      if (anyClear && anyOpaque) return COVER_MIXED;
    }
  }
  return anyOpaque ? COVER_OPAQUE : COVER_CLEAR;
}

int AddTexture(SDL_Texture* texture, SDL_Surface* pixels) {
  int id = nextTexture++;
  Texture& t = textures[id];
  t.texture = texture;
  t.pixels = pixels;
  return id;
}

// Lets go of a texture's pixels and textures, leaving it empty.
void DestroyTexture(Texture& t) {
  if (t.texture) SDL_DestroyTexture(t.texture);
  if (t.rested) SDL_DestroyTexture(t.rested);
  if (t.pixels) SDL_FreeSurface(t.pixels);
  t.texture = t.rested = nullptr;
  t.pixels = nullptr;
  t.partlyClearBlocks.clear();
}

void ForgetImage(Image& image) {
  if (image.inverted) SDL_DestroyTexture(image.inverted);
  image.inverted = nullptr;
}

bool SoftwareRenderer() { return Renderer() && IsSoftwareRenderer(Renderer()); }

constexpr int PARTLY_CLEAR_BLOCK = 8;

int BlocksAcross(int pixels) { return (pixels + PARTLY_CLEAR_BLOCK - 1) / PARTLY_CLEAR_BLOCK; }

std::vector<bool> PartlyClearBlocks(const SDL_Surface* pixels) {
  std::vector<bool> blocks(static_cast<size_t>(BlocksAcross(pixels->w)) * BlocksAcross(pixels->h));
  bool any = false;
  for (int y = 0; y < pixels->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
    for (int x = 0; x < pixels->w; ++x) {
      const Uint32 alpha = row[x] >> 24;
      if (alpha == 0 || alpha == 255) continue;
      blocks[static_cast<size_t>(y / PARTLY_CLEAR_BLOCK * BlocksAcross(pixels->w) + x / PARTLY_CLEAR_BLOCK)] = true;
      any = true;
    }
  }
  if (!any) blocks.clear();
  return blocks;
}

// Whether a rectangle of the texture may hold a partly transparent pixel.
bool PartlyClear(const Texture& t, const SDL_Rect& r) {
  if (t.partlyClearBlocks.empty()) return false;
  if (!t.pixels || r.x < 0 || r.y < 0 || r.x + r.w > t.pixels->w || r.y + r.h > t.pixels->h) return true;
  const int across = BlocksAcross(t.pixels->w);
  for (int by = r.y / PARTLY_CLEAR_BLOCK; by <= (r.y + r.h - 1) / PARTLY_CLEAR_BLOCK; ++by)
    for (int bx = r.x / PARTLY_CLEAR_BLOCK; bx <= (r.x + r.w - 1) / PARTLY_CLEAR_BLOCK; ++bx)
      if (t.partlyClearBlocks[static_cast<size_t>(by * across + bx)]) return true;
  return false;
}

// The rested copy of kept ARGB pixels: each colour c becomes c * 254 / 255
// rounded down, as the renderer's tint computes it, alpha kept.
SDL_Texture* RestedCopy(const SDL_Surface* pixels) {
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, pixels->w, pixels->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!copy) return nullptr;
  Uint8 scaled[256];
  for (int c = 0; c < 256; ++c) scaled[c] = static_cast<Uint8>(c * RESTING_LEVEL / 255);
  for (int y = 0; y < pixels->h; ++y) {
    const Uint32* from =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
    Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
    for (int x = 0; x < pixels->w; ++x) {
      const Uint32 p = from[x];
      to[x] = (p & 0xFF000000u) | Uint32{scaled[(p >> 16) & 0xFF]} << 16 | Uint32{scaled[(p >> 8) & 0xFF]} << 8 |
              scaled[p & 0xFF];
    }
  }
  SDL_Texture* rested = SDL_CreateTextureFromSurface(Renderer(), copy);
  SDL_FreeSurface(copy);
  return rested;
}

void ReleaseTexture(int id) {
  auto it = textures.find(id);
  if (it == textures.end() || --it->second.refs > 0) return;
  // A picture file's pixels wait for the next flip, in case it is loaded again.
  if (!it->second.source.empty()) {
    picturesLetGo = true;
    return;
  }
  DestroyTexture(it->second);
  textures.erase(it);
}

// The texture already decoded from this version of the file, or 0.
int DecodedTexture(const std::string& source, const FileStamp& stamp) {
  for (const auto& entry : textures)
    if (entry.second.source == source && entry.second.stamp == stamp && entry.second.pixels && !entry.second.deferred)
      return entry.first;
  return 0;
}

// The texture decoded last from the file, whatever its version, or 0.
int LatestTexture(const std::string& source) {
  int latest = 0;
  for (const auto& entry : textures)
    if (entry.second.source == source && entry.second.pixels && !entry.second.deferred && entry.first > latest)
      latest = entry.first;
  return latest;
}

// The size a PNG's header gives; false for a file that is not a PNG or
// cannot be read.
bool PngHeaderSize(const std::string& source, uint32_t& w, uint32_t& h) {
  unsigned char head[24] = {};
  const std::optional<std::string> bytes = ReadGameFile(source, sizeof head);
  if (!bytes) return false;
  const size_t got = bytes->size();
  std::memcpy(head, bytes->data(), got);
  // The signature, then the IHDR chunk: width and height, big-endian.
  if (got < sizeof head || std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  auto word = [&head](int at) {
    return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
  };
  w = word(16);
  h = word(20);
  return true;
}

// A picture is decoded in parts, each short enough for a frame's spare
// time (see DecodePictureAhead): its pixels from the file, its texture, its
// rested copy. What each part costs on this machine, per megapixel, is
// learnt from the pictures decoded so far; the first guesses are a slow
// machine's.
enum DecodePart { PART_PIXELS, PART_TEXTURE, PART_RESTED, PART_COUNT };
double msPerMegapixel[PART_COUNT] = {20.0, 8.0, 16.0};
constexpr double MS_PER_PART = 0.2;  // what a part costs whatever the size

double ExpectedMs(DecodePart part, int w, int h) {
  return MS_PER_PART + msPerMegapixel[part] * (static_cast<double>(w) * h / 1e6);
}

// The part a picture's decoding is at: pixels, then texture, then the rest.
DecodePart NextPart(const Texture& t) { return !t.pixels ? PART_PIXELS : !t.texture ? PART_TEXTURE : PART_RESTED; }

// Does one part of decoding the file into t. False when it cannot be done:
// t then holds nothing.
bool DecodePartInto(const std::string& source, Texture& t, DecodePart part) {
  const uint64_t start = SDL_GetPerformanceCounter();
  switch (part) {
    case PART_PIXELS:
      // A damaged header claiming a huge size is refused before decoding.
      t.pixels = LoadPng(source, MAX_PICTURE_SIDE);
      if (!t.pixels) return false;
      break;
    case PART_TEXTURE:
      t.texture = SDL_CreateTextureFromSurface(Renderer(), t.pixels);
      if (!t.texture) {
        DestroyTexture(t);
        return false;
      }
      break;
    default:
      // Made with the picture, while a card, a wait or a frame's spare time
      // allows, never on a frame of play.
      if (SoftwareRenderer()) {
        t.rested = RestedCopy(t.pixels);
        t.partlyClearBlocks = PartlyClearBlocks(t.pixels);
      }
      break;
  }
  // Small pictures tell little beyond their fixed costs; the estimate
  // follows the machine's latest pace, half way at a time.
  const double megapixels = static_cast<double>(t.pixels->w) * t.pixels->h / 1e6;
  if (megapixels >= 0.1) {
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000 / SDL_GetPerformanceFrequency();
    msPerMegapixel[part] = (msPerMegapixel[part] + std::max(0.0, ms - MS_PER_PART) / megapixels) / 2;
  }
  return true;
}

// Decodes a picture file into t's texture and pixels; false, leaving t
// empty, when it cannot.
bool DecodeInto(const std::string& source, Texture& t) {
  for (int part = PART_PIXELS; part < PART_COUNT; ++part)
    if (!DecodePartInto(source, t, static_cast<DecodePart>(part))) return false;
  return true;
}

// Decodes a picture file into a texture no image uses yet; its id, or 0.
int DecodePicture(const std::string& source, const FileStamp& stamp) {
  Texture decoded;
  if (!DecodeInto(source, decoded)) return 0;
  const int id = nextTexture++;
  decoded.source = source;
  decoded.stamp = stamp;
  textures[id] = std::move(decoded);
  return id;
}

// The next part of a deferred picture; the last one ends its deferral. A
// file damaged, or changed size since its header was read, leaves it with
// nothing.
void DecodeDeferredPart(Texture& t) {
  const DecodePart part = NextPart(t);
  bool done = DecodePartInto(t.source, t, part);
  if (done && part == PART_PIXELS && (t.pixels->w != t.width || t.pixels->h != t.height)) {
    DestroyTexture(t);
    done = false;
  }
  if (!done || part == PART_RESTED) t.deferred = false;
}

// A deferred picture's pixels, decoded now (what parts of it were decoded
// ahead are kept). False when it has none.
bool Decoded(Texture& t) {
  while (t.deferred) DecodeDeferredPart(t);
  return t.texture != nullptr;
}

const Image* Find(int handle) {
  auto it = images.find(handle);
  return it == images.end() ? nullptr : &it->second;
}

// The image's rectangle with its colours inverted, alpha kept, as a texture
// of its own. Drawn with source rectangles moved by the rectangle's corner
// (see Source).
SDL_Texture* Inverted(Image& image) {
  const Texture& t = textures[image.texture];
  if (image.inverted || !t.pixels) return image.inverted;
  const SDL_Rect& r = image.rect;
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!copy) return nullptr;
  for (int y = 0; y < r.h; ++y) {
    const Uint32* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(t.pixels->pixels) +
                                                         (r.y + y) * t.pixels->pitch) + r.x;
    Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
    for (int x = 0; x < r.w; ++x) to[x] = from[x] ^ 0x00FFFFFFu;
  }
  image.inverted = SDL_CreateTextureFromSurface(Renderer(), copy);
  SDL_FreeSurface(copy);
  return image.inverted;
}

bool IsOpaque(Image& image) {
  if (image.cover < 0) image.cover = CoverageOf(textures[image.texture].pixels, image.rect);
  return image.cover == COVER_OPAQUE;
}

// Whether copying the rested pixels untinted gives exactly the pixels of
// tinting the picture's own, in the software renderer. A tinted copy always
// takes its general per-pixel path, which tints first and then does the
// rest; an untinted one takes the same path only while something else
// (an opacity below 255, additive blending) still asks for it. Otherwise it takes a shortcut: a straight copy (the
// same pixels, but only at the picture's own size: a stretched straight
// copy samples other source pixels), or a blend that matches only for
// pixels wholly clear or wholly opaque.
bool RestedGivesSamePixels(const Texture& t, const SDL_Rect& from, SDL_BlendMode mode, Uint8 alpha, bool sized) {
  switch (mode) {
    case SDL_BLENDMODE_NONE: return sized;
    case SDL_BLENDMODE_BLEND: return alpha < 255 || !PartlyClear(t, from);
    case SDL_BLENDMODE_ADD: return true;
    default: return false;
  }
}

// Chooses the texture and sets its blending for one draw. `plain` is a copy
// at the picture's own size, neither rotated nor mirrored: only such a copy
// of an opaque picture is sure to give the same pixels whether blended or
// not (a part of an opaque picture is opaque too). `sized` is a copy at the
// picture's own size, `turned` one rotated or mirrored. Inverted draws move
// their source rectangle into the inverted copy's own corner.
SDL_Texture* Prepare(Image& image, bool transparent, bool sized, bool turned, SDL_Rect& from) {
  const bool plain = sized && !turned;
  Texture& t = textures[image.texture];
  SDL_Texture* tex = t.texture;
  if (settings.blend == BLEND_INVSRC && Inverted(image)) {
    tex = image.inverted;
    from.x -= image.rect.x;
    from.y -= image.rect.y;
  }
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  Uint8 alpha = 255;
  switch (settings.blend) {
    case BLEND_NONE:
      mode = transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
      break;
    case BLEND_ALPHA:
    case BLEND_INVSRC:
      alpha = static_cast<Uint8>(settings.blendParam);
      break;
    case BLEND_ADD:
      mode = SDL_BLENDMODE_ADD;
      alpha = static_cast<Uint8>(settings.blendParam);
      break;
  }
  if (mode == SDL_BLENDMODE_BLEND && alpha == 255 && plain && IsOpaque(image)) mode = SDL_BLENDMODE_NONE;
  Uint8 r = settings.r, g = settings.g, b = settings.b;
  if (r == RESTING_LEVEL && g == RESTING_LEVEL && b == RESTING_LEVEL && tex == t.texture && t.rested &&
      restedCopies && RestedGivesSamePixels(t, from, mode, alpha, sized)) {
    tex = t.rested;
    r = g = b = 255;
  }
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_SetTextureColorMod(tex, r, g, b);
  return tex;
}

// True when a draw in the current blend settings cannot change a pixel.
bool Invisible() { return settings.blend != BLEND_NONE && settings.blendParam == 0; }

int RenderCopy(Image& image, const SDL_Rect* src, const SDL_FRect& dst, double degrees, bool mirrored,
               bool transparent) {
  if (!Decoded(textures[image.texture])) return -1;
  SDL_Rect from = src ? *src : image.rect;
  const bool sized = dst.w == static_cast<float>(from.w) && dst.h == static_cast<float>(from.h);
  SDL_Texture* tex = Prepare(image, transparent, sized, degrees != 0 || mirrored, from);
  SDL_RendererFlip flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  ++drawCount;
  drawnSinceClear = true;
  return SDL_RenderCopyExF(Renderer(), tex, &from, &dst, degrees, nullptr, flip) == 0 ? 0 : -1;
}

int RenderBox(const SDL_Rect& rect, uint32_t color, bool filled);
void RenderClear();

// Draws the kept list, each call in its own settings, and empties it.
void DrawPending() {
  if (pending.empty()) return;
  std::vector<PendingDraw> list;
  list.swap(pending);
  if (!Renderer()) return;
  const DrawSettings now = settings;
  for (const PendingDraw& d : list) {
    if (d.settings.clipped != settings.clipped || (d.settings.clipped && !SDL_RectEquals(&d.settings.clip, &settings.clip)))
      SDL_RenderSetClipRect(Renderer(), d.settings.clipped ? &d.settings.clip : nullptr);
    settings = d.settings;
    auto it = images.find(d.handle);
    switch (d.kind) {
      case PendingDraw::COPY:
        if (it != images.end())
          RenderCopy(it->second, d.hasSource ? &d.source : nullptr, d.to, d.degrees, d.mirrored, d.transparent);
        break;
      case PendingDraw::BOX: RenderBox(d.box, d.color, d.filled); break;
      case PendingDraw::CLEAR: RenderClear(); break;
    }
  }
  settings = now;
  SDL_RenderSetClipRect(Renderer(), settings.clipped ? &settings.clip : nullptr);
}

void Keep(PendingDraw d) {
  d.settings = settings;
  pending.push_back(d);
  if (pending.size() > PENDING_LIMIT) DrawPending();
}

int Copy(int handle, const SDL_Rect* src, const SDL_FRect& dst, double degrees, bool mirrored, bool transparent) {
  auto it = images.find(handle);
  if (it == images.end() || !Renderer()) return -1;
  if (Invisible()) return 0;
  if (!Rasterising()) {
    PendingDraw d(PendingDraw::COPY);
    d.handle = handle;
    d.hasSource = src != nullptr;
    if (src) d.source = *src;
    d.to = dst;
    d.degrees = degrees;
    d.mirrored = mirrored;
    d.transparent = transparent;
    Keep(d);
    return 0;
  }
  DrawPending();
  return RenderCopy(it->second, src, dst, degrees, mirrored, transparent);
}

SDL_FRect Rect(float x, float y, float w, float h) { return SDL_FRect{x, y, w, h}; }

}  // namespace

void ReapplyClip() {
  if (Renderer() && settings.clipped) SDL_RenderSetClipRect(Renderer(), &settings.clip);
}

int ImageCountForTests() { return static_cast<int>(images.size()); }

void UseRestedCopiesForTests(bool use) { restedCopies = use; }

std::vector<uint32_t> ReadScreenForTests() {
  std::vector<uint32_t> pixels(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
  if (!Renderer()) return {};
  DrawPending();
  if (SDL_RenderReadPixels(Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), SCREEN_WIDTH * 4) != 0)
    return {};
  for (uint32_t& p : pixels) p &= 0xFFFFFFu;  // the screen is opaque, whatever its alpha says
  return pixels;
}

int64_t DrawCount() { return drawCount; }

// A picture asked for ahead, decoded once and kept with no image on it
// while it is asked for.
void DecodeWanted(std::pair<const std::string, bool>& entry) {
  entry.second = true;
  const FileStamp stamp = GameFileStamp(entry.first);
  if (stamp.Exists() && !DecodedTexture(entry.first, stamp)) DecodePicture(entry.first, stamp);
}

void DecodeWantedPictures() {
  if (!Renderer()) return;
  DecodeDeferredImages();
  for (auto& entry : wantedPictures)
    if (!entry.second) DecodeWanted(entry);
}

bool DecodePictureAhead(double msLeft) {
  if (!Renderer()) return false;
  // One too long for now may leave room for a shorter one.
  for (auto& entry : textures) {
    Texture& t = entry.second;
    if (!t.deferred || ExpectedMs(NextPart(t), t.width, t.height) > msLeft) continue;
    DecodeDeferredPart(t);
    return true;
  }
  for (auto& entry : wantedPictures) {
    if (entry.second) continue;
    uint32_t w = 0, h = 0;
    if (PngHeaderSize(entry.first, w, h) && w <= MAX_PICTURE_SIDE && h <= MAX_PICTURE_SIDE) {
      double ms = 0;
      for (int part = PART_PIXELS; part < PART_COUNT; ++part)
        ms += ExpectedMs(static_cast<DecodePart>(part), static_cast<int>(w), static_cast<int>(h));
      if (ms > msLeft) continue;
    }
    DecodeWanted(entry);
    return true;
  }
  return false;
}

void LetGoOfUnusedPictures() {
  if (!picturesLetGo) return;
  picturesLetGo = false;
  DrawPending();
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.refs > 0 || wantedPictures.count(it->second.source) != 0) {
      ++it;
      continue;
    }
    DestroyTexture(it->second);
    it = textures.erase(it);
  }
}

void DestroyAllImages() {
  DrawPending();
  for (auto& entry : textures) DestroyTexture(entry.second);
  textures.clear();
  picturesLetGo = false;
  wantedPictures.clear();
  for (auto& entry : images) ForgetImage(entry.second);
  images.clear();
  settings = DrawSettings{};
  drawnSinceClear = true;  // the next screen may be a new one
  drawCount = 0;
}

int LoadImage(const std::string& path) {
  if (!Renderer()) return -1;
  const std::string source = NativePath(path);
  int id = wantedPictures.count(source) ? LatestTexture(source) : 0;
  if (!id) {
    const FileStamp stamp = GameFileStamp(source);
    if (!stamp.Exists()) return -1;
    id = DecodedTexture(source, stamp);
    if (!id) id = DecodePicture(source, stamp);
  }
  if (!id) return -1;
  const SDL_Surface* pixels = textures[id].pixels;
  return AddImage(id, SDL_Rect{0, 0, pixels->w, pixels->h});
}

int LoadImageDeferred(const std::string& path) {
  if (!Renderer()) return -1;
  const std::string source = NativePath(path);
  const FileStamp stamp = GameFileStamp(source);
  if (!stamp.Exists()) return -1;
  uint32_t w = 0, h = 0;
  // Decoded already, or not a PNG (no header to go by): as LoadImage.
  if (DecodedTexture(source, stamp) || !PngHeaderSize(source, w, h)) return LoadImage(path);
  if (w == 0 || h == 0 || w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE) return -1;
  for (const auto& entry : textures)
    if (entry.second.deferred && entry.second.source == source && entry.second.stamp == stamp)
      return AddImage(entry.first, SDL_Rect{0, 0, entry.second.width, entry.second.height});
  const int id = AddTexture(nullptr, nullptr);
  Texture& t = textures[id];
  t.source = source;
  t.stamp = stamp;
  t.deferred = true;
  t.width = static_cast<int>(w);
  t.height = static_cast<int>(h);
  return AddImage(id, SDL_Rect{0, 0, t.width, t.height});
}

int DecodeDeferredImages() {
  if (!Renderer()) return -1;
  for (auto& entry : textures) Decoded(entry.second);
  return 0;
}

int PreloadImages(const std::vector<std::string>& paths) {
  std::map<std::string, bool> wanted;
  for (const std::string& path : paths)
    if (!path.empty()) wanted[NativePath(path)] = false;
  // Those no longer asked for may go at the next flip, once no image uses them.
  picturesLetGo = true;
  wantedPictures = std::move(wanted);
  return 0;
}

int LoadSheet(const std::string& path, int count, int columns, int rows, int w, int h, int* out) {
  for (int i = 0; i < count; ++i) out[i] = -1;
  if (count <= 0 || columns <= 0 || rows <= 0 || w <= 0 || h <= 0 || count > columns * rows) return -1;
  int whole = LoadImage(path);
  if (whole < 0) return -1;
  const Image sheet = images[whole];
  if (sheet.rect.w < columns * w || sheet.rect.h < rows * h) {
    DeleteImage(whole);
    return -1;
  }
  for (int i = 0; i < count; ++i)
    out[i] = AddImage(sheet.texture, SDL_Rect{(i % columns) * w, (i / columns) * h, w, h});
  DeleteImage(whole);  // the cells keep the pixels alive
  return 0;
}

int DeriveImage(int src, int x, int y, int w, int h) {
  const Image* image = Find(src);
  if (!image || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > image->rect.w || y + h > image->rect.h) return -1;
  return AddImage(image->texture, SDL_Rect{image->rect.x + x, image->rect.y + y, w, h});
}

int MakeScreenImage(int w, int h) {
  if (!Renderer() || w <= 0 || h <= 0) return -1;
  SDL_Texture* texture = SDL_CreateTexture(Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return -1;
  return AddImage(AddTexture(texture, nullptr), SDL_Rect{0, 0, w, h});
}

int CopyScreen(int x1, int y1, int x2, int y2, int handle) {
  const Image* image = Find(handle);
  if (!image || !Renderer()) return -1;
  SDL_Rect area{x1, y1, std::min(x2 - x1, image->rect.w), std::min(y2 - y1, image->rect.h)};
  if (area.w <= 0 || area.h <= 0) return -1;
  // The copy is kept for later frames, so the screen it copies is drawn now.
  DrawPending();
  std::vector<Uint32> pixels(static_cast<size_t>(area.w) * area.h);
  if (SDL_RenderReadPixels(Renderer(), &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4) != 0) return -1;
  for (Uint32& p : pixels) p |= 0xFF000000u;  // the screen is opaque
  SDL_Rect to{image->rect.x, image->rect.y, area.w, area.h};
  if (!Decoded(textures[image->texture])) return -1;
  return SDL_UpdateTexture(textures[image->texture].texture, &to, pixels.data(), area.w * 4) == 0 ? 0 : -1;
}

Coverage GetCoverage(int handle, int x, int y, int w, int h) {
  const Image* image = Find(handle);
  if (!image || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image->rect.w || y + h > image->rect.h)
    return COVER_MIXED;
  Texture& t = textures[image->texture];
  Decoded(t);
  return CoverageOf(t.pixels, SDL_Rect{image->rect.x + x, image->rect.y + y, w, h});
}

int GetImageSize(int handle, int* w, int* h) {
  const Image* image = Find(handle);
  if (!image) return -1;
  if (w) *w = image->rect.w;
  if (h) *h = image->rect.h;
  return 0;
}

int DeleteImage(int handle) {
  auto it = images.find(handle);
  if (it == images.end()) return -1;
  DrawPending();
  it = images.find(handle);
  int texture = it->second.texture;
  ForgetImage(it->second);
  images.erase(it);
  ReleaseTexture(texture);
  return 0;
}

int DeleteAllImages() {
  DestroyAllImages();
  return 0;
}

int DrawImage(int x, int y, int image, bool transparent) {
  const Image* i = Find(image);
  if (!i) return -1;
  return Copy(image, nullptr, Rect(x, y, i->rect.w, i->rect.h), 0, false, transparent);
}

int DrawImageMirrored(int x, int y, int image, bool transparent) {
  const Image* i = Find(image);
  if (!i) return -1;
  return Copy(image, nullptr, Rect(x, y, i->rect.w, i->rect.h), 0, true, transparent);
}

int DrawStretched(int x1, int y1, int x2, int y2, int image, bool transparent) {
  if (!Find(image)) return -1;
  if (x2 <= x1 || y2 <= y1) return 0;
  return Copy(image, nullptr, Rect(x1, y1, x2 - x1, y2 - y1), 0, false, transparent);
}

int DrawRotated(float cx, float cy, double scale, double angle, int image, bool transparent, bool mirrored) {
  const Image* i = Find(image);
  if (!i) return -1;
  float w = static_cast<float>(i->rect.w * scale);
  float h = static_cast<float>(i->rect.h * scale);
  return Copy(image, nullptr, Rect(cx - w / 2, cy - h / 2, w, h), angle * 180.0 / M_PI, mirrored, transparent);
}

int DrawImageRect(int x, int y, int srcX, int srcY, int w, int h, int image, bool transparent, bool mirrored) {
  const Image* i = Find(image);
  if (!i) return -1;
  // Only the part of the asked rectangle that lies on the picture is drawn.
  int left = std::max(srcX, 0), top = std::max(srcY, 0);
  int right = std::min(srcX + w, i->rect.w), bottom = std::min(srcY + h, i->rect.h);
  if (right <= left || bottom <= top) return 0;
  SDL_Rect src{i->rect.x + left, i->rect.y + top, right - left, bottom - top};
  int dx = mirrored ? x + (srcX + w - right) : x + (left - srcX);
  return Copy(image, &src, Rect(dx, y + (top - srcY), src.w, src.h), 0, mirrored, transparent);
}

uint32_t MakeColor(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

namespace {

int RenderBox(const SDL_Rect& rect, uint32_t color, bool filled) {
  SDL_Renderer* r = Renderer();
  int red = (color >> 16) & 0xFF, green = (color >> 8) & 0xFF, blue = color & 0xFF;
  red = red * settings.r / 255;
  green = green * settings.g / 255;
  blue = blue * settings.b / 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  int alpha = settings.blendParam;
  switch (settings.blend) {
    case BLEND_NONE:
      mode = SDL_BLENDMODE_NONE;
      alpha = 255;
      break;
    case BLEND_ALPHA:
      break;
    case BLEND_ADD:
      mode = SDL_BLENDMODE_ADD;
      break;
    case BLEND_INVSRC:
      red = 255 - red;
      green = 255 - green;
      blue = 255 - blue;
      break;
  }
  if (mode == SDL_BLENDMODE_BLEND && alpha == 255) mode = SDL_BLENDMODE_NONE;
  ++drawCount;
  drawnSinceClear = true;
  SDL_SetRenderDrawBlendMode(r, mode);
  SDL_SetRenderDrawColor(r, static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue),
                         static_cast<Uint8>(alpha));
  return (filled ? SDL_RenderFillRect(r, &rect) : SDL_RenderDrawRect(r, &rect)) == 0 ? 0 : -1;
}

void RenderClear() {
  if (!drawnSinceClear) return;
  drawnSinceClear = false;
  SDL_Renderer* r = Renderer();
  // The whole back buffer is cleared whatever the clip area says.
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if (settings.clipped) SDL_RenderSetClipRect(r, &settings.clip);
}

}  // namespace

int DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool filled) {
  if (!Renderer()) return -1;
  if (x2 <= x1 || y2 <= y1 || Invisible()) return 0;
  const SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
  if (!Rasterising()) {
    PendingDraw d(PendingDraw::BOX);
    d.box = rect;
    d.color = color;
    d.filled = filled;
    Keep(d);
    return 0;
  }
  DrawPending();
  return RenderBox(rect, color, filled);
}

int SetBlendMode(BlendMode mode, int param) {
  if (mode != BLEND_NONE && mode != BLEND_ALPHA && mode != BLEND_ADD && mode != BLEND_INVSRC) return -1;
  settings.blend = mode;
  settings.blendParam = std::clamp(param, 0, 255);
  return 0;
}

int SetDrawBrightness(int r, int g, int b) {
  settings.r = static_cast<Uint8>(std::clamp(r, 0, 255));
  settings.g = static_cast<Uint8>(std::clamp(g, 0, 255));
  settings.b = static_cast<Uint8>(std::clamp(b, 0, 255));
  return 0;
}

int SetClipArea(int x1, int y1, int x2, int y2) {
  settings.clipped = true;
  settings.clip = SDL_Rect{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
  return Renderer() ? SDL_RenderSetClipRect(Renderer(), &settings.clip) : -1;
}

int ResetClipArea() {
  settings.clipped = false;
  return Renderer() ? SDL_RenderSetClipRect(Renderer(), nullptr) : -1;
}

int ClearScreen() {
  if (!Renderer()) return -1;
  if (!Rasterising()) {
    // Nothing drawn before a clear can show again.
    pending.clear();
    Keep(PendingDraw(PendingDraw::CLEAR));
    return 0;
  }
  pending.clear();
  RenderClear();
  return 0;
}

uint32_t ReadPixel(int x, int y) {
  SDL_Renderer* r = Renderer();
  if (!r || x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
  DrawPending();
  SDL_Rect one{x, y, 1, 1};
  Uint32 pixel = 0;
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  return pixel & 0xFFFFFF;
}

int SaveScreenshot(const std::string& path) {
  SDL_Renderer* r = Renderer();
  if (!r) return -1;
  DrawPending();
  // Read back as RGB: the software renderer writes destination alpha.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) return -1;
  int result = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch);
  if (result == 0 && !SavePng(shot, path)) result = -1;
  SDL_FreeSurface(shot);
  return result == 0 ? 0 : -1;
}

}  // namespace platform
