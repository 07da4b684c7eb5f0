// Internal to the platform layer: the state its parts share.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/data_archive.h"
#include "platform/device_state.h"
#include "platform/game_folders.h"
#include "platform/mixer.h"
#include "platform/platform_options.h"
#include "platform/replay.h"
#include "platform/replay_recorder.h"

namespace platform {

// The data archives standing in for missing top folders (game_files.h).
struct Archives {
  std::string key;
  std::map<std::string, std::unique_ptr<DataArchive>> open;  // by top folder; null: no archive
  std::set<std::string> reported;                            // archives whose problem was told
};

struct PlatformState {
  PlatformOptions options;
  bool initialised = false;

  // Window settings, applied at Init and whenever they change afterwards.
  bool windowed = true;
  double scale = 1.0;
  // The picture grows by whole steps only (sharp pixels), with black bars.
  bool integerScaling = false;
  // The mouse pointer: hidden in full screen and after a moment still.
  uint64_t lastMouseMotionMs = 0;
  bool cursorShown = true;
  std::string caption;
  std::string iconPath;

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* backBuffer = nullptr;  // window: drawn into, then scaled to the window
  SDL_Surface* screen = nullptr;      // headless: the software renderer draws here

  std::unique_ptr<Clock> clock;
  int flips = 0;
  int pumps = 0;  // message pumps so far: the replay steps a run has used
  bool closed = false;
  // What happened to the window and the pads since the previous pump (seen
  // by the game for one pump), and what has happened since this pump began
  // (a blocking wait handles the window's events too).
  bool focusLost = false, focusLostPending = false;
  uint32_t padsRemoved = 0, padsRemovedPending = 0;  // bit n - 1 for pad n
  // An output the run was asked for could not be written (FailOutput).
  bool outputFailed = false;
  std::optional<DataLocation> dataLocation;  // found at the first GameData call
  std::optional<SaveFolders> saveFolders;    // chosen at the first ConfigFolder or RecordFolder call
  std::string windowClass;
  Archives archives;
  uint64_t nextFlipTicks = 0;  // frame limiter, in performance-counter ticks
  std::function<void()> flipObserver;

  std::mt19937 random;

  // Input: the keys and pad 1 as held during the current pump.
  std::optional<Replay> replay;
  ReplayRecorder recorder;
  DeviceState devices;
  std::function<void(DeviceState&)> inputSource;
  std::vector<SDL_GameController*> pads;

  // Sound.
  bool audioOpen = false;
  bool audioHooked = false;
  int64_t audioFramesDone = 0;  // headless: frames the mixer has moved on
  Mixer mixer;
  std::vector<std::string> startedSounds;

  std::vector<std::pair<std::string, std::string>> shownBoxes;
  std::string debugText;
};

PlatformState& State();

// Whether this frame's draw calls touch pixels (see PlatformOptions::noRender).
bool Rasterising();
// Whether an OpenGL driver of this name (its GL_RENDERER string) draws with
// the processor: Mesa's llvmpipe and softpipe and their like, what a machine
// without a graphics card, or a display without acceleration, offers.
bool IsSoftwareRasteriser(const std::string& glRendererName);
// Whether the machine has a graphics device, judged from its device folder
// (/dev) on Linux; elsewhere always true. Without one, OpenGL is not tried.
bool HasGraphicsDevice(const std::string& devices);
// Headless: moves the mixer on to the virtual clock.
void SyncAudio();

// Parts of Init and Shutdown that live beside the code they set up.
bool OpenAudio();
void CloseAudio();
// Decode the sound and picture files asked for ahead that are not decoded
// yet: the work a wait is put to.
void DecodeWantedSounds();
void DecodeWantedPictures();
// One piece of that work, for a flip's spare time: a deferred sound, or a
// slice of a sound file asked for ahead (well under a millisecond of music).
// False when nothing is left to do.
bool DecodeSoundAhead();
// One deferred or asked-for picture, if its decoding is expected to take
// under msLeft milliseconds. False when nothing is left to do, or nothing
// fits in that time.
bool DecodePictureAhead(double msLeft);
// At a flip: decoded sound files and pictures no handle uses any more are
// let go (until then, loading the same file again decodes nothing).
void LetGoOfUnusedSounds();
void LetGoOfUnusedPictures();
void OpenPads();
void ClosePads();
// Lets go of a pad that was unplugged, so one plugged in again is pad 1
// again. Its number (1-16), or 0 when it was not open.
int ClosePad(int instanceId);
// Handles the window's and the pads' events (close, focus, full screen,
// hot-plug, the pointer) without reading the devices: every pump and every
// slice of a blocking wait in a window calls it.
void HandleWindowEvents();
// Where the 640 x 480 picture goes in a window's drawable area of this
// size: centred, as large as fits at 4:3, or by whole steps with
// integerScaling when at least one step fits.
SDL_Rect PictureRect(int outputW, int outputH, bool integerScaling);
// Whether a renderer is SDL's software one.
bool IsSoftwareRenderer(SDL_Renderer* renderer);
// Copies the 640 x 480 picture into a window's frame buffer at fit, opaque,
// each pixel of the frame showing the picture's pixel under its centre
// (nearest neighbour: by whole steps, each pixel becomes a square block).
void ShowPicture(SDL_Surface* picture, SDL_Surface* frame, const SDL_Rect& fit);
void ReadDevices(DeviceState& state);
int ImageCountForTests();
// Whether draws at the resting brightness use the pictures' rested copies
// (on unless a test compares them with tinted draws).
void UseRestedCopiesForTests(bool use);
// The whole back buffer as 0x00RRGGBB, row by row; empty on failure.
std::vector<uint32_t> ReadScreenForTests();
void DestroyAllImages();
// The renderer forgets the clip area when its target changes.
void ReapplyClip();

}  // namespace platform
