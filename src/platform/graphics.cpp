// Images and drawing.
//
// Every image handle names a rectangle of a texture; sheet cells and derived
// images share their texture's pixels, which live until the last image on it
// is deleted. A picture's colours-inverted twin, used by the inverted-source
// blend mode, is made the first time it is needed.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/platform.h"
#include "platform/platform_state.h"

namespace platform {
namespace {

struct Texture {
  SDL_Texture* texture = nullptr;
  SDL_Texture* inverted = nullptr;
  SDL_Surface* pixels = nullptr;  // kept to build the inverted twin
  int refs = 0;
};

struct Image {
  int texture;
  SDL_Rect rect;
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

SDL_Renderer* Renderer() { return State().renderer; }

int AddImage(int texture, SDL_Rect rect) {
  textures[texture].refs++;
  int handle = nextImage++;
  images[handle] = Image{texture, rect};
  return handle;
}

int AddTexture(SDL_Texture* texture, SDL_Surface* pixels) {
  int id = nextTexture++;
  Texture& t = textures[id];
  t.texture = texture;
  t.pixels = pixels;
  return id;
}

void ReleaseTexture(int id) {
  auto it = textures.find(id);
  if (it == textures.end() || --it->second.refs > 0) return;
  SDL_DestroyTexture(it->second.texture);
  if (it->second.inverted) SDL_DestroyTexture(it->second.inverted);
  if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
  textures.erase(it);
}

const Image* Find(int handle) {
  auto it = images.find(handle);
  return it == images.end() ? nullptr : &it->second;
}

SDL_Texture* InvertedTwin(Texture& t) {
  if (t.inverted || !t.pixels) return t.inverted ? t.inverted : t.texture;
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(t.pixels, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!copy) return t.texture;
  SDL_LockSurface(copy);
  for (int y = 0; y < copy->h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
    for (int x = 0; x < copy->w; ++x) row[x] ^= 0x00FFFFFFu;
  }
  SDL_UnlockSurface(copy);
  t.inverted = SDL_CreateTextureFromSurface(Renderer(), copy);
  SDL_FreeSurface(copy);
  return t.inverted ? t.inverted : t.texture;
}

// Chooses the texture and sets its blending for one draw.
SDL_Texture* Prepare(const Image& image, bool transparent) {
  Texture& t = textures[image.texture];
  SDL_Texture* tex = settings.blend == BLEND_INVSRC ? InvertedTwin(t) : t.texture;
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
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_SetTextureColorMod(tex, settings.r, settings.g, settings.b);
  return tex;
}

int Copy(int handle, const SDL_Rect* src, const SDL_FRect& dst, double degrees, bool mirrored, bool transparent) {
  const Image* image = Find(handle);
  if (!image || !Renderer()) return -1;
  if (!Rasterising()) return 0;
  SDL_Texture* tex = Prepare(*image, transparent);
  SDL_Rect from = src ? *src : image->rect;
  SDL_RendererFlip flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  return SDL_RenderCopyExF(Renderer(), tex, &from, &dst, degrees, nullptr, flip) == 0 ? 0 : -1;
}

SDL_FRect Rect(float x, float y, float w, float h) { return SDL_FRect{x, y, w, h}; }

}  // namespace

void ReapplyClip() {
  if (Renderer() && settings.clipped) SDL_RenderSetClipRect(Renderer(), &settings.clip);
}

int ImageCountForTests() { return static_cast<int>(images.size()); }

void DestroyAllImages() {
  for (auto& entry : textures) {
    SDL_DestroyTexture(entry.second.texture);
    if (entry.second.inverted) SDL_DestroyTexture(entry.second.inverted);
    if (entry.second.pixels) SDL_FreeSurface(entry.second.pixels);
  }
  textures.clear();
  images.clear();
  settings = DrawSettings{};
}

int LoadImage(const std::string& path) {
  if (!Renderer()) return -1;
  SDL_Surface* loaded = IMG_Load(NativePath(path).c_str());
  if (!loaded) return -1;
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!pixels) return -1;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(Renderer(), pixels);
  if (!texture) {
    SDL_FreeSurface(pixels);
    return -1;
  }
  return AddImage(AddTexture(texture, pixels), SDL_Rect{0, 0, pixels->w, pixels->h});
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
  if (!Rasterising()) return 0;
  std::vector<Uint32> pixels(static_cast<size_t>(area.w) * area.h);
  if (SDL_RenderReadPixels(Renderer(), &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4) != 0) return -1;
  for (Uint32& p : pixels) p |= 0xFF000000u;  // the screen is opaque
  SDL_Rect to{image->rect.x, image->rect.y, area.w, area.h};
  return SDL_UpdateTexture(textures[image->texture].texture, &to, pixels.data(), area.w * 4) == 0 ? 0 : -1;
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
  int texture = it->second.texture;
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

int DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool filled) {
  SDL_Renderer* r = Renderer();
  if (!r) return -1;
  if (!Rasterising() || x2 <= x1 || y2 <= y1) return 0;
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
  SDL_SetRenderDrawBlendMode(r, mode);
  SDL_SetRenderDrawColor(r, static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue),
                         static_cast<Uint8>(alpha));
  SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
  return (filled ? SDL_RenderFillRect(r, &rect) : SDL_RenderDrawRect(r, &rect)) == 0 ? 0 : -1;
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
  SDL_Renderer* r = Renderer();
  if (!r) return -1;
  if (!Rasterising()) return 0;
  // The whole back buffer is cleared whatever the clip area says.
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if (settings.clipped) SDL_RenderSetClipRect(r, &settings.clip);
  return 0;
}

uint32_t ReadPixel(int x, int y) {
  SDL_Renderer* r = Renderer();
  if (!r || x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
  SDL_Rect one{x, y, 1, 1};
  Uint32 pixel = 0;
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  return pixel & 0xFFFFFF;
}

int SaveScreenshot(const std::string& path) {
  SDL_Renderer* r = Renderer();
  if (!r) return -1;
  // Read back as RGB: the software renderer writes destination alpha.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) return -1;
  int result = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch);
  if (result == 0) result = IMG_SavePNG(shot, path.c_str());
  SDL_FreeSurface(shot);
  return result == 0 ? 0 : -1;
}

}  // namespace platform
