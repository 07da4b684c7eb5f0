// Window, frame, clock, random numbers, boxes and files.
#include "platform/platform.h"

#include <SDL.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/game_folders.h"
#include "platform/platform_state.h"
#include "platform/png_file.h"

namespace platform {

PlatformState& State() {
  static PlatformState state;
  return state;
}

namespace {

constexpr int FRAMES_PER_SECOND = 60;
// After a stall the limiter catches up at most this many frames, so one slow
// frame does not make the game race afterwards.
constexpr int MAX_CATCH_UP_FRAMES = 3;

void ApplyIcon() {
  PlatformState& s = State();
  if (!s.window || s.iconPath.empty()) return;
  SDL_Surface* icon = LoadPng(NativePath(s.iconPath), MAX_PICTURE_SIDE);
  if (!icon) return;
  SDL_SetWindowIcon(s.window, icon);
  SDL_FreeSurface(icon);
}

// The window's size at the chosen scale, made smaller by half steps until
// it fits the display (never below the smallest size).
void WindowSize(int& w, int& h) {
  const PlatformState& s = State();
  double scale = s.scale > 0 ? s.scale : 1.0;
  while (scale > MIN_WINDOW_SCALE && !WindowScaleFits(scale)) scale -= MIN_WINDOW_SCALE;
  w = static_cast<int>(SCREEN_WIDTH * scale);
  h = static_cast<int>(SCREEN_HEIGHT * scale);
}

// In full screen, and after a moment without the mouse moving, the pointer
// does not hide the game.
void UpdateCursor() {
  PlatformState& s = State();
  if (!s.window) return;
  constexpr uint64_t STILL_MS = 2000;
  const bool show = s.windowed && SDL_GetTicks64() - s.lastMouseMotionMs < STILL_MS;
  if (show != s.cursorShown) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  s.cursorShown = show;
}

void ApplyWindowMode() {
  PlatformState& s = State();
  if (!s.window) return;
  if (s.windowed) {
    SDL_SetWindowFullscreen(s.window, 0);
    int w = 0, h = 0;
    WindowSize(w, h);
    SDL_SetWindowSize(s.window, w, h);
    SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  UpdateCursor();
}

// Whether a renderer draws through an OpenGL driver that rasterises on the
// processor (see IsSoftwareRasteriser). Such a driver imitates a graphics
// card at a high cost per draw; SDL's software renderer copies our pixels
// straight and is several times cheaper there.
bool RasterisesOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  // The renderer's context is current: ask its driver for its name.
  constexpr unsigned GL_RENDERER_NAME = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
  return name && IsSoftwareRasteriser(reinterpret_cast<const char*>(name));
}

// Vertical sync only where it cannot hold the game under 60 frames a second:
// on a display refreshing 60 times a second or more. The frame limiter keeps
// the pace either way.
Uint32 VsyncFlag(SDL_Window* window) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate >= FRAMES_PER_SECOND ? SDL_RENDERER_PRESENTVSYNC : 0;
}

SDL_Window* MakeWindow() {
  PlatformState& s = State();
  int w = 0, h = 0;
  WindowSize(w, h);
  // Hidden until its renderer is settled, so a window made again does not
  // flash. The player may resize it (the picture keeps its shape, with
  // bars), and on a high-density display it gets every pixel there is.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (s.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  return SDL_CreateWindow(s.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
}

// SDL's software renderer drawing into a 640 x 480 picture of the game's
// own (headless runs, and windows without acceleration).
bool CreateScreenPicture() {
  PlatformState& s = State();
  s.screen = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s.screen) return false;
  SDL_SetSurfaceBlendMode(s.screen, SDL_BLENDMODE_NONE);  // copied as it is when shown
  s.renderer = SDL_CreateSoftwareRenderer(s.screen);
  return s.renderer != nullptr;
}

// An accelerated renderer when the machine really has one, else SDL's
// software renderer on the game's own picture (CreateScreenPicture).
// SDL_RENDER_DRIVER in the environment names the driver outright (opengl,
// opengles2, software), and is taken as it is.
bool CreateWindowAndRenderer() {
  PlatformState& s = State();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // crisp pixels when scaled
  // The software renderer shows its frames through the window's own frame
  // buffer, not through an OpenGL texture (unless the environment says so).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const bool driverNamed = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  s.window = MakeWindow();
  if (!s.window) return false;
  const Uint32 vsync = VsyncFlag(s.window);
  // Without a graphics device OpenGL can only rasterise on the processor:
  // asking it would cost start-up time and memory only to give way.
  if (driverNamed || HasGraphicsDevice("/dev"))
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | vsync | SDL_RENDERER_TARGETTEXTURE);
  if (s.renderer && !driverNamed && RasterisesOnTheProcessor(s.renderer)) {
    SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
    // That renderer turned the window into an OpenGL one; start afresh.
    SDL_DestroyWindow(s.window);
    s.window = MakeWindow();
    if (!s.window) return false;
  }
  if (s.renderer && IsSoftwareRenderer(s.renderer)) {
    SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
  }
  if (!s.renderer) {
    // Without acceleration the game draws into a picture of its own, as a
    // headless run does, and Present copies it into the window's frame
    // buffer itself: SDL's software renderer on the window would draw into
    // a target texture and stretch that pixel by pixel on its slowest path.
    if (!CreateScreenPicture()) return false;
    ApplyIcon();
    SDL_ShowWindow(s.window);
    return true;
  }
  s.backBuffer = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, SCREEN_WIDTH,
                                   SCREEN_HEIGHT);
  if (!s.backBuffer) return false;
  SDL_SetRenderTarget(s.renderer, s.backBuffer);
  ApplyIcon();
  SDL_ShowWindow(s.window);
  return true;
}

// Only bars around the picture need clearing, when there are any.
bool LeavesBars(const SDL_Rect& fit, int outputW, int outputH) {
  return fit.x > 0 || fit.y > 0 || fit.w < outputW || fit.h < outputH;
}

// Shows the back buffer in the window, fitted with its 4:3 shape kept.
void Present() {
  PlatformState& s = State();
  if (s.screen) {
    SDL_Surface* frame = SDL_GetWindowSurface(s.window);
    if (!frame) return;
    const SDL_Rect fit = PictureRect(frame->w, frame->h, s.integerScaling);
    if (LeavesBars(fit, frame->w, frame->h)) SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 0, 0, 0));
    SDL_RenderFlush(s.renderer);  // every draw is in the picture
    ShowPicture(s.screen, frame, fit);
    SDL_UpdateWindowSurface(s.window);
    return;
  }
  SDL_SetRenderTarget(s.renderer, nullptr);
  SDL_RenderSetClipRect(s.renderer, nullptr);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
  const SDL_Rect fit = PictureRect(ow, oh, s.integerScaling);
  if (LeavesBars(fit, ow, oh)) {
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
  }
  SDL_SetTextureBlendMode(s.backBuffer, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(s.backBuffer, 255, 255, 255);
  SDL_SetTextureAlphaMod(s.backBuffer, 255);
  SDL_RenderCopy(s.renderer, s.backBuffer, nullptr, &fit);
  SDL_RenderPresent(s.renderer);
  SDL_SetRenderTarget(s.renderer, s.backBuffer);
  ReapplyClip();
}

// Holds the window at 60 frames per second whatever the display refreshes at
// and whether or not the flip waits for it.
void LimitFrameRate() {
  PlatformState& s = State();
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = freq / FRAMES_PER_SECOND;
  uint64_t now = SDL_GetPerformanceCounter();
  if (s.nextFlipTicks == 0 || now > s.nextFlipTicks + period * MAX_CATCH_UP_FRAMES) {
    s.nextFlipTicks = now + period;
    return;
  }
#ifdef __EMSCRIPTEN__
  // In a page the wait is the browser's turn, which shows the frame and
  // hands the game its events: a late frame still gives it one.
  emscripten_sleep(now < s.nextFlipTicks ? static_cast<unsigned>((s.nextFlipTicks - now) * 1000 / freq) : 0);
#else
  if (now < s.nextFlipTicks) {
    // Sleep to within half a millisecond of the time (a sleep may wake a
    // little late), then yield until it comes: a whole millisecond of
    // yielding a frame would cost a few per cent of a core.
    constexpr uint64_t YIELD_US = 500;
    const uint64_t waitUs = (s.nextFlipTicks - now) * 1000000 / freq;
    if (waitUs > YIELD_US) std::this_thread::sleep_for(std::chrono::microseconds(waitUs - YIELD_US));
    while (SDL_GetPerformanceCounter() < s.nextFlipTicks) SDL_Delay(0);
  }
#endif
  s.nextFlipTicks += period;
}

// A frame's spare time, before it is due, decodes ahead what the game will
// need (the figures and sounds still deferred, the files asked for ahead),
// a piece at a time while a piece is expected to fit, so that a scene
// prepared during a fade-out opens without a stall. Headless runs, which
// have no spare time, decode one piece a flip.
void DecodeAhead() {
  PlatformState& s = State();
  if (!s.window) {
    if (!DecodeSoundAhead()) DecodePictureAhead(INFINITY);
    return;
  }
  if (s.nextFlipTicks == 0) return;
  // Room left for the last piece to run over and for the present.
  constexpr double RESERVE_MS = 2;
  const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
  for (;;) {
    const double msLeft =
        (static_cast<double>(s.nextFlipTicks) - static_cast<double>(SDL_GetPerformanceCounter())) / ticksPerMs -
        RESERVE_MS;
    if (msLeft <= 0 || (!DecodeSoundAhead() && !DecodePictureAhead(msLeft))) return;
  }
}

std::string ShotPath(int flip) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", flip);
  std::string dir = State().options.shotDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + name;
}

// A row of the picture, each pixel `step` times over, opaque: the whole
// steps a window shows it by. The common ones get loops of their own,
// which the compiler unrolls and vectorises.
template <int STEP>
void WidenRow(const Uint32* from, int width, Uint32* to) {
  for (int x = 0; x < width; ++x)
    for (int k = 0; k < STEP; ++k) to[x * STEP + k] = from[x] | 0xFF000000u;
}

void WidenRow(const Uint32* from, int width, Uint32* to, int step) {
  for (int x = 0; x < width; ++x)
    for (int k = 0; k < step; ++k) *to++ = from[x] | 0xFF000000u;
}

}  // namespace

void ShowPicture(SDL_Surface* picture, SDL_Surface* frame, const SDL_Rect& fit) {
  const Uint32 format = frame->format->format;
  const bool sameLayout = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
  if (!sameLayout || picture->format->format != SDL_PIXELFORMAT_ARGB8888 || fit.w <= 0 || fit.h <= 0 ||
      fit.x < 0 || fit.y < 0 || fit.x + fit.w > frame->w || fit.y + fit.h > frame->h) {
    SDL_Rect to = fit;
    SDL_BlitScaled(picture, nullptr, frame, &to);
    return;
  }
  if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return;
  auto row = [](SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
  };
  // Each pixel of the frame shows the picture's pixel under its centre.
  auto under = [](int i, int from, int to) { return static_cast<int>((2 * int64_t{i} + 1) * from / (2 * int64_t{to})); };
  const int step = fit.w / picture->w;
  const bool whole = fit.w == picture->w * step && fit.h == picture->h * step;
  // Which picture column each frame column shows, kept from frame to frame
  // while the sizes stay.
  static std::vector<int> columns;
  static int columnsOf = 0;  // the picture width they were made for
  if (!whole && (columns.size() != static_cast<size_t>(fit.w) || columnsOf != picture->w)) {
    columns.resize(static_cast<size_t>(fit.w));
    for (int x = 0; x < fit.w; ++x) columns[static_cast<size_t>(x)] = under(x, picture->w, fit.w);
    columnsOf = picture->w;
  }
  int shown = -1;  // the picture's row the last frame row showed
  for (int y = 0; y < fit.h; ++y) {
    Uint32* to = row(frame, fit.y + y) + fit.x;
    const int from = under(y, picture->h, fit.h);
    if (from == shown) {
      std::memcpy(to, row(frame, fit.y + y - 1) + fit.x, static_cast<size_t>(fit.w) * 4);
      continue;
    }
    shown = from;
    const Uint32* source = row(picture, from);
    if (!whole) {
      for (int x = 0; x < fit.w; ++x) to[x] = source[columns[static_cast<size_t>(x)]] | 0xFF000000u;
      continue;
    }
    switch (step) {
      case 1: WidenRow<1>(source, picture->w, to); break;
      case 2: WidenRow<2>(source, picture->w, to); break;
      case 3: WidenRow<3>(source, picture->w, to); break;
      default: WidenRow(source, picture->w, to, step); break;
    }
  }
  if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

SDL_Rect PictureRect(int outputW, int outputH, bool integerScaling) {
  SDL_Rect fit{0, 0, outputW, outputH};
  const int whole = std::min(outputW / SCREEN_WIDTH, outputH / SCREEN_HEIGHT);
  if (integerScaling && whole >= 1) {
    fit.w = SCREEN_WIDTH * whole;
    fit.h = SCREEN_HEIGHT * whole;
  } else if (outputW * SCREEN_HEIGHT > outputH * SCREEN_WIDTH) {
    fit.w = outputH * SCREEN_WIDTH / SCREEN_HEIGHT;
  } else {
    fit.h = outputW * SCREEN_HEIGHT / SCREEN_WIDTH;
  }
  fit.x = (outputW - fit.w) / 2;
  fit.y = (outputH - fit.h) / 2;
  return fit;
}

bool ScaleFits(double scale, int boundsW, int boundsH) {
  return SCREEN_WIDTH * scale <= boundsW && SCREEN_HEIGHT * scale <= boundsH;
}

bool WindowScaleFits(double scale) {
  const PlatformState& s = State();
  if (s.options.headless || !SDL_WasInit(SDL_INIT_VIDEO)) return true;
  const int display = s.window ? SDL_GetWindowDisplayIndex(s.window) : 0;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return true;
  return ScaleFits(scale, usable.w, usable.h);
}

int SetIntegerScaling(bool on) {
  State().integerScaling = on;
  return 0;
}

bool FocusLost() { return State().focusLost; }
uint32_t RemovedPads() { return State().padsRemoved; }

void HandleWindowEvents() {
  PlatformState& s = State();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        s.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.focusLostPending = true;
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (!s.replay) OpenPads();
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (!s.replay)
          if (const int pad = ClosePad(e.cdevice.which)) s.padsRemovedPending |= 1u << (pad - 1);
        break;
      case SDL_KEYDOWN: {
        // Alt+Enter and F11 switch between the window and full screen.
        const SDL_Keysym& key = e.key.keysym;
        const bool altEnter = key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT) != 0;
        if (!e.key.repeat && s.window && (altEnter || key.scancode == SDL_SCANCODE_F11)) {
          s.windowed = !s.windowed;
          ApplyWindowMode();
        }
        break;
      }
      case SDL_MOUSEMOTION:
        s.lastMouseMotionMs = SDL_GetTicks64();
        UpdateCursor();
        break;
      default:
        break;
    }
  }
}

bool HasGraphicsDevice(const std::string& devices) {
#ifdef __linux__
  // Kernel graphics drivers show as dri/card* or dri/renderD*; NVIDIA's own
  // driver as nvidia0.
  const std::string dri = devices + "/dri/";
  for (const char* name : {"card0", "card1", "renderD128", "renderD129"})
    if (access((dri + name).c_str(), F_OK) == 0) return true;
  return access((devices + "/nvidia0").c_str(), F_OK) == 0;
#else
  (void)devices;
  return true;
#endif
}

bool IsSoftwareRasteriser(const std::string& glRendererName) {
  std::string lower;
  for (char c : glRendererName) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"})
    if (lower.find(software) != std::string::npos) return true;
  return false;
}

void Configure(const PlatformOptions& options) { State().options = options; }
const PlatformOptions& Options() { return State().options; }

const ReplayBindings* PlaybackBindings() {
  const PlatformState& s = State();
  return s.replay && s.replay->bindings ? &*s.replay->bindings : nullptr;
}

bool PlayingReplay() { return State().replay.has_value(); }

void RecordBindings(const ReplayBindings& bindings) {
  PlatformState& s = State();
  if (!s.recorder.WriteBindings(bindings)) FailOutput("cannot write replay " + s.options.recordPath);
}

int SetWindowed(bool windowed) {
  State().windowed = windowed;
  ApplyWindowMode();
  return 0;
}

int SetWindowCaption(const std::string& caption) {
  PlatformState& s = State();
  s.caption = caption;
  if (s.window) SDL_SetWindowTitle(s.window, caption.c_str());
  return 0;
}

int SetWindowIcon(const std::string& path) {
  State().iconPath = path;
  ApplyIcon();
  return 0;
}

int SetWindowScale(double scale) {
  if (scale <= 0) return -1;
  State().scale = scale;
  ApplyWindowMode();
  return 0;
}

int SetWindowClass(const std::string& appId) {
  State().windowClass = appId;
  return 0;
}

int SetRunWhileInactive(bool run) {
  // SDL keeps running unfocused windows anyway; a full-screen window would
  // still minimise itself when it loses focus unless told not to.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, run ? "0" : "1");
  return 0;
}

int Init() {
  PlatformState& s = State();
  if (s.initialised) return 0;
  const PlatformOptions& o = s.options;

  std::string replayError;
  if (!o.replayPath.empty()) {
    s.replay = Replay::Load(o.replayPath, replayError);
    if (!s.replay) {
      std::fprintf(stderr, "%s\n", replayError.c_str());
      return -1;
    }
  }

  if (o.headless) {
    // No window: the dummy video driver stands in (no audio device is
    // opened at all).
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  if (!s.windowClass.empty()) {
    // SDL reads these when it makes the window; a class the player set
    // in the environment stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", s.windowClass.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", s.windowClass.c_str(), 0);
  }
  // Headless runs take events too (none come from outside: tests push
  // them), but a signal still ends them as it always did.
  if (o.headless) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Uint32 systems = SDL_INIT_TIMER | SDL_INIT_EVENTS | (o.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  if (SDL_Init(systems) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return -1;
  }
  bool screenMade = o.headless ? CreateScreenPicture() : CreateWindowAndRenderer();
  if (!screenMade) {
    std::fprintf(stderr, "cannot open the screen: %s\n", SDL_GetError());
    Shutdown();
    return -1;
  }
  s.clock = std::make_unique<Clock>(o.headless);

  uint32_t seed = 1;
  if (o.seed)
    seed = *o.seed;
  else if (s.replay && s.replay->seed)
    seed = *s.replay->seed;
  else if (!o.headless)
    seed = static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(SDL_GetPerformanceCounter());
  s.random.seed(seed);
  std::srand(seed);

  OpenAudio();
  if (!s.replay && !o.headless) OpenPads();
  s.flips = 0;
  s.pumps = 0;
  s.closed = false;
  s.outputFailed = false;
  if (!o.recordPath.empty() && !s.recorder.Open(o.recordPath, seed, GetPadCount()))
    FailOutput("cannot write replay " + o.recordPath);
  s.initialised = true;
  ClearScreen();
  return 0;
}

void Shutdown() {
  PlatformState& s = State();
  if (!s.recorder.Close()) FailOutput("cannot write replay " + s.options.recordPath);
  DeleteAllSounds();
  CloseAudio();
  DestroyAllImages();
  ClosePads();
  if (s.backBuffer) SDL_DestroyTexture(s.backBuffer);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  if (s.screen) SDL_FreeSurface(s.screen);
  s.backBuffer = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
  s.screen = nullptr;
  s.replay.reset();
  s.clock.reset();
  s.flipObserver = nullptr;
  s.initialised = false;
  SDL_Quit();
}

int ProcessMessages() {
  PlatformState& s = State();
  if (!s.initialised) return -1;
  HandleWindowEvents();
  // What came since the previous pump, waits included, is this pump's news.
  // A focus lost and found again meanwhile (a desktop switching the window
  // to full screen and back may do that) is no news.
  const bool focused = s.window && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  s.focusLost = std::exchange(s.focusLostPending, false) && !focused;
  s.padsRemoved = std::exchange(s.padsRemovedPending, 0u);
  if (s.options.frames > 0 && s.flips >= s.options.frames) s.closed = true;
  ++s.pumps;
  if (s.replay) {
    if (!s.replay->Advance()) s.closed = true;
    s.devices = s.replay->Current();
  } else {
    ReadDevices(s.devices);
  }
  if (s.inputSource && !s.closed) s.inputSource(s.devices);
  if (!s.closed && !s.recorder.Record(s.devices)) FailOutput("cannot write replay " + s.options.recordPath);
  return s.closed ? -1 : 0;
}

int Flip() {
  PlatformState& s = State();
  if (!s.initialised) return -1;
  ++s.flips;
  if (s.options.shots.count(s.flips) && !s.outputFailed && SaveScreenshot(ShotPath(s.flips)) != 0)
    FailOutput("cannot write screenshot " + ShotPath(s.flips));
  DecodeAhead();
  if (s.window) {
    // The frame waits for its time and then shows: how long the game took
    // to make it does not move when it appears.
    LimitFrameRate();
    Present();
    UpdateCursor();
  }
#ifdef __EMSCRIPTEN__
  // A headless run in a page runs as fast as it can, but lets the page
  // answer now and then (its clock is virtual: nothing else changes).
  if (!s.window) {
    static double lastTurn = emscripten_get_now();
    constexpr double TURN_EVERY_MS = 100;
    if (emscripten_get_now() - lastTurn > TURN_EVERY_MS) {
      emscripten_sleep(0);
      lastTurn = emscripten_get_now();
    }
  }
#endif
  s.clock->AdvanceFlip();
  SyncAudio();
  if (s.flipObserver) s.flipObserver();
  // What the observer did not take is dropped, so nothing piles up.
  s.startedSounds.clear();
  s.shownBoxes.clear();
  LetGoOfUnusedSounds();
  LetGoOfUnusedPictures();
  return 0;
}

int FlipCount() { return State().flips; }

int PumpCount() { return State().pumps; }

void SetFlipObserver(std::function<void()> observer) { State().flipObserver = std::move(observer); }

bool Rasterising() {
  const PlatformState& s = State();
  return !s.options.noRender || s.options.shots.count(s.flips + 1) != 0;
}

int ClearDebugText() {
  State().debugText.clear();
  return 0;
}

int DebugText(const std::string& text) {
  State().debugText += text;
  return 0;
}

int GetMilliseconds() {
  const PlatformState& s = State();
  return s.clock ? s.clock->Milliseconds() : 0;
}

int WaitMs(int ms) {
  PlatformState& s = State();
  if (!s.clock) return -1;
  // The wait's time goes to decoding what was asked for ahead first; the
  // virtual clock does not see that time at all.
  const int start = s.clock->Milliseconds();
  DecodeWantedSounds();
  DecodeWantedPictures();
  if (s.clock->IsVirtual()) {
    s.clock->Wait(ms - (s.clock->Milliseconds() - start));
  } else {
    // A window keeps answering while the game waits: a close ends the wait.
    constexpr int SLICE_MS = 5;
    for (int left = ms - (s.clock->Milliseconds() - start); left > 0 && !s.closed;
         left = ms - (s.clock->Milliseconds() - start)) {
      HandleWindowEvents();
      s.clock->Wait(std::min(left, SLICE_MS));
    }
  }
  SyncAudio();
  return 0;
}

int GetRandom(int n) {
  if (n <= 0) return 0;
  uint64_t r = State().random();
  return static_cast<int>((r * (static_cast<uint64_t>(n) + 1)) >> 32);
}

void FailOutput(const std::string& message) {
  PlatformState& s = State();
  std::fprintf(stderr, "kavun: %s\n", message.c_str());
  s.outputFailed = true;
  s.closed = true;
}

bool OutputFailed() { return State().outputFailed; }

int ShowWarning(const std::string& caption, const std::string& text) {
  PlatformState& s = State();
  s.shownBoxes.emplace_back(caption, text);
  if (s.options.headless || !s.window) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return 0;
  }
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), s.window) == 0 ? 0 : -1;
}

BoxAnswer ShowRetryCancel(const std::string& caption, const std::string& text) {
  PlatformState& s = State();
  s.shownBoxes.emplace_back(caption, text);
  if (s.options.headless || !s.window) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return BOX_CANCEL;
  }
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, BOX_RETRY, "Retry"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, BOX_CANCEL, "Cancel"},
  };
  SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, s.window, caption.c_str(), text.c_str(), 2, buttons, nullptr};
  int choice = BOX_CANCEL;
  // A box that cannot be shown answers Cancel, so a loader never loops on Retry.
  if (SDL_ShowMessageBox(&box, &choice) != 0 || choice < 0) return BOX_CANCEL;
  return choice == BOX_RETRY ? BOX_RETRY : BOX_CANCEL;
}

std::vector<std::pair<std::string, std::string>> TakeShownBoxes() {
  std::vector<std::pair<std::string, std::string>> out;
  out.swap(State().shownBoxes);
  return out;
}

void ShowStartupError(const std::string& text, bool headless) {
  std::fprintf(stderr, "kavun: %s\n", text.c_str());
  // Started from a menu, the player sees no standard error.
  if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kavun", text.c_str(), nullptr);
}
namespace {
bool debugOutputOn = true;
}  // namespace

void SetDebugOutput(bool on) { debugOutputOn = on; }

void DebugOutput(const std::string& text) {
  if (debugOutputOn) std::fputs(text.c_str(), stderr);
}

void ConnectTerminal() {
#ifdef _WIN32
  // Output already going somewhere (a file, a pipe, Wine's terminal) stays.
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error && error != INVALID_HANDLE_VALUE && GetFileType(error) != FILE_TYPE_UNKNOWN) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  std::freopen("CONOUT$", "w", stdout);
  std::freopen("CONOUT$", "w", stderr);
#endif
}

std::string NativePath(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string GameFolder() { return GameData().folder; }

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || IsAbsolutePath(path)) return path;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

int EnterGameFolder() { return chdir(GameFolder().c_str()) == 0 ? 0 : -1; }

}  // namespace platform
