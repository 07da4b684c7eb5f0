// The platform layer: the only door between the game and the machine.
//
// Everything the game draws, plays, reads from a device, waits for or asks of
// the clock and the random generator goes through these functions. Nothing
// outside src/platform includes SDL. Two back ends sit behind this one
// interface, chosen at start-up by PlatformOptions::headless:
//   - the window: an SDL window, the sound card and the real devices;
//   - headless: an off-screen 640 x 480 software surface, no audio device and
//     a virtual millisecond clock, so a run is deterministic and faster than
//     real time.
// Device input may come from a replay file in either back end.
//
// Handles are int; -1 means failure. Drawing with a bad handle returns -1 and
// never crashes. Paths may be written with '\' and are relative to the game
// folder (GameFolder: the folder of the executable, or of an installed
// game's data).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/device_state.h"
#include "platform/platform_options.h"
#include "platform/replay.h"

namespace platform {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// ---- Window and lifetime -------------------------------------------------

// Before Init: which back end, which replay, which seed (see PlatformOptions).
void Configure(const PlatformOptions& options);
const PlatformOptions& Options();

// Windowed (true) or full screen; may be switched while running.
int SetWindowed(bool windowed);
int SetWindowCaption(const std::string& caption);
// Before Init: the window's class (the desktop's app id), by which docks
// match the window to its menu entry.
int SetWindowClass(const std::string& appId);
// A PNG in the game folder; applied at Init and whenever it changes.
int SetWindowIcon(const std::string& path);
// Window size as a multiple of 640 x 480 (windowed mode only).
int SetWindowScale(double scale);
// The window sizes offered: half steps from 0.5 to 2.5 times 640 x 480.
constexpr double MIN_WINDOW_SCALE = 0.5;
// Whether a window at this scale fits the display's usable area (always
// true headless, where there is no display).
bool WindowScaleFits(double scale);
// Whether a window at this scale fits a display area of this size.
bool ScaleFits(double scale, int boundsW, int boundsH);
// The picture grows by whole steps only (sharp pixels) when it can, with
// black bars around; otherwise it fills the window at its 4:3 shape. The
// window can be resized, and Alt+Enter or F11 switch to full screen and back.
int SetIntegerScaling(bool on);
// The game keeps running while its window is not focused; with run true a
// full-screen window also stays up when focus moves elsewhere.
int SetRunWhileInactive(bool run);
// 0 on success, -1 when the window or renderer cannot be made.
int Init();
void Shutdown();

// ---- Frame ---------------------------------------------------------------

// One message pump: the unit of time of replays. 0, or -1 once the window
// has been closed (or the replay or --frames budget is exhausted).
int ProcessMessages();
// The window lost the focus since the previous pump (a blocking wait in
// between included): true for this pump.
bool FocusLost();
// Pads unplugged since the previous pump: bit n - 1 for pad n as it was
// numbered then (replays never unplug one).
uint32_t RemovedPads();
int ClearScreen();
// Shows the back buffer; keeps the game at 60 frames per second.
int Flip();
int FlipCount();
// Message pumps so far (one per frame and per blocking wait's step).
int PumpCount();
// Debug text is kept for developers and never drawn for players.
int ClearDebugText();
int DebugText(const std::string& text);

// Called at the end of every Flip (the trace writer hangs here).
void SetFlipObserver(std::function<void()> observer);
// Writes the back buffer as an RGB PNG. 0 or -1.
int SaveScreenshot(const std::string& path);
// Reads one back-buffer pixel as 0xRRGGBB (tests and tools).
uint32_t ReadPixel(int x, int y);

// ---- Images --------------------------------------------------------------

// No sheet of the game comes near this many pixels in either direction; a
// larger picture is refused as damaged (at 4096 x 4096 it takes 64 MB).
constexpr int MAX_PICTURE_SIDE = 4096;

// -1 for a file that cannot be read or a picture larger than
// MAX_PICTURE_SIDE either way (a PNG's header is checked before decoding, so
// a tiny damaged file claiming a huge size costs nothing).
int LoadImage(const std::string& path);
// As LoadImage, for a picture not needed yet (a boss's sheet at start-up):
// only a PNG's header is read now, and its pixels are decoded the first
// time they are drawn or read, at the next wait (WaitMs) or at
// DecodeDeferredImages, whichever comes first. A file found damaged then
// draws as nothing: its draws answer -1.
int LoadImageDeferred(const std::string& path);
// Decodes every deferred picture now: before play that no wait precedes.
int DecodeDeferredImages();
// Cuts a sheet row-major into `count` cells of w x h, `columns` per row;
// writes the handles to out (count entries). 0, or -1 with out all -1.
int LoadSheet(const std::string& path, int count, int columns, int rows, int w, int h, int* out);
// A sub-rectangle of an image, sharing its pixels.
int DeriveImage(int src, int x, int y, int w, int h);
// An off-screen image to copy screen contents into.
int MakeScreenImage(int w, int h);
// Copies the back-buffer rectangle (x1, y1)-(x2, y2) into an off-screen image.
int CopyScreen(int x1, int y1, int x2, int y2, int image);
int GetImageSize(int image, int* w, int* h);
// What a rectangle of a picture holds: nothing but fully transparent pixels
// (COVER_CLEAR, drawing it changes nothing), nothing but fully opaque ones
// (COVER_OPAQUE), or anything else (COVER_MIXED). Off-screen images, whose
// pixels only the screen holds, and rectangles not wholly on the picture are
// COVER_MIXED. Meant for load time: it reads every pixel of the rectangle.
enum Coverage { COVER_CLEAR = 0, COVER_OPAQUE = 1, COVER_MIXED = 2 };
Coverage GetCoverage(int image, int x, int y, int w, int h);
int DeleteImage(int image);
int DeleteAllImages();
// Picture files the game is about to load (a stage's chipset and
// backgrounds): decoded during the next wait (WaitMs, as PreloadSounds) and
// kept, so that loading them then decodes nothing. Each call replaces the
// list; pictures left out are let go once no image uses them. 0.
int PreloadImages(const std::vector<std::string>& paths);

// ---- Drawing -------------------------------------------------------------

enum BlendMode { BLEND_NONE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2, BLEND_INVSRC = 3 };

// `transparent` honours the picture's alpha channel; otherwise it is copied opaque.
int DrawImage(int x, int y, int image, bool transparent);
int DrawImageMirrored(int x, int y, int image, bool transparent);
int DrawStretched(int x1, int y1, int x2, int y2, int image, bool transparent);
// Centred on (cx, cy); angle in radians, clockwise on screen.
int DrawRotated(float cx, float cy, double scale, double angle, int image, bool transparent, bool mirrored);
int DrawImageRect(int x, int y, int srcX, int srcY, int w, int h, int image, bool transparent, bool mirrored);
uint32_t MakeColor(int r, int g, int b);
int DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool filled);
// param is the opacity 0-255 for every mode but BLEND_NONE.
int SetBlendMode(BlendMode mode, int param);
int SetDrawBrightness(int r, int g, int b);
int SetClipArea(int x1, int y1, int x2, int y2);
int ResetClipArea();
// Copies and box fills that reached the back buffer since Init (or the last
// DeleteAllImages). A draw that cannot change a pixel (at opacity 0) is
// skipped and not counted; so are draws on the flips --no-render leaves
// blank. For benchmarks and tests.
int64_t DrawCount();

// ---- Sound ---------------------------------------------------------------

// The play types keep the numbers the music descriptors store.
enum PlayType { PLAY_NORMAL = 0, PLAY_BACK = 1, PLAY_LOOP = 3 };

// Room for three overlapping playbacks; a fourth restarts the oldest.
int LoadSound(const std::string& path);
// As LoadSound, for a sound not needed yet (the sound effects at start-up):
// only the file's presence is checked now, and it is decoded at its first
// play, at the next wait (WaitMs) or at DecodeDeferredSounds, whichever comes
// first. A file found damaged then plays as silence.
int LoadSoundDeferred(const std::string& path);
// Decodes every deferred sound now: before play that no wait precedes.
int DecodeDeferredSounds();
// PLAY_NORMAL blocks until the sound ends. fromStart false continues from the
// handle's current position (where it was stopped, or as set below).
int PlaySound(int sound, PlayType type, bool fromStart);
int StopSound(int sound);
// 1 playing, 0 not, -1 bad handle.
int IsSoundPlaying(int sound);
int SetSoundVolume(int volume, int sound);
// 0-255, or -1 for a bad handle.
int GetSoundVolume(int sound);
// Position in samples at 44 100 Hz for the next play that does not rewind.
int SetSoundPosition(int samples, int sound);
int GetSoundPosition(int sound);
// Where a looped playback restarts once it reaches the end.
int SetSoundLoopPositionMs(int ms, int sound);
int DeleteSound(int sound);
int DeleteAllSounds();
// Sound files the game is about to load (a stage's music, decoded whole):
// they are decoded during the next wait (a blocking screen's WaitMs, whose
// time they use up first) or at the latest when loaded, and from then on load
// without a look at the disk. Each call replaces the list; files left out
// are let go once no handle uses them. 0.
int PreloadSounds(const std::vector<std::string>& paths);
// The players' volumes, 0-100 % each: music (the music channel and the
// files of bgm/) and effects (every other sound). Applied at once, to
// sounds already playing too. Both are 100 until set.
int SetVolumes(int musicPercent, int effectsPercent);
// The music channel: one file at a time.
int PlayMusic(const std::string& path, PlayType type);
int StopMusic();
int IsMusicPlaying();
// File names of sounds and music started since the last call (the trace).
std::vector<std::string> TakeStartedSounds();

// ---- Input ---------------------------------------------------------------

// Key codes are keyboard scan codes (Escape 1, Z 44, Up 200...).
bool IsKeyDown(int code);
// The scan codes of every key the keyboard reader knows (and so every key
// a button can be bound to).
std::vector<int> KnownKeyCodes();
// 256 bytes, non-zero for a key that is down. 0 or -1.
int GetKeyState(uint8_t* keys);
int GetPadCount();
// Pads are numbered 1-16. Bits: 1 down, 2 left, 4 right, 8 up, then button
// k + 1 at bit 4 + k. 0 for a pad that is not there.
int GetPadButtons(int pad);
// The name printed on pad n's button at this bit of its button word
// ("A", "CROSS", "START"...), as the pad's family labels it; "" when no such
// pad is plugged in (a replay's pads have no names) or the bit is no button.
std::string PadButtonLabel(int pad, int code);
// Pad 1 mixed with the keyboard: arrows, Z X C A S D Q W, Escape and Space
// act as the directions and buttons 1-10.
int GetPadButtonsWithKeyboard();
// -1000..1000 each. 0 or -1.
int GetRightStick(int pad, int* x, int* y);
// Hundredths of a degree clockwise from up; -1 centred or absent.
int GetPovAngle(int pad, int hat);
// Pumps and waits until any key or pad button is down. 0, or -1 when the
// window closed meanwhile.
int WaitAnyInput();
// For tools that play the game (tools/replay's bot): called at every pump
// after the devices or the replay were read, it may change what is held
// this pump; the recording and the game see the result. Empty: none.
void SetInputSource(std::function<void(DeviceState&)> source);

// The bindings the replay being played was recorded with; null when no
// replay plays or it gives none (a replay made before they were recorded:
// the default keys).
const ReplayBindings* PlaybackBindings();
// Whether device input comes from a replay.
bool PlayingReplay();
// Writes the bindings in use into the replay being recorded (if any).
void RecordBindings(const ReplayBindings& bindings);

// ---- Time and random -----------------------------------------------------

int GetMilliseconds();
int WaitMs(int ms);
// 0..n inclusive, from the Mersenne Twister seeded at Init.
int GetRandom(int n);

// ---- Boxes and debugger output -------------------------------------------

enum BoxAnswer { BOX_RETRY = 0, BOX_CANCEL = 1 };
int ShowWarning(const std::string& caption, const std::string& text);
BoxAnswer ShowRetryCancel(const std::string& caption, const std::string& text);
// [caption, text] of boxes shown since the last call (the trace).
std::vector<std::pair<std::string, std::string>> TakeShownBoxes();
// Developer diagnostics, never shown to the player: standard error while
// switched on (the game switches it on for --debug only; tools and tests
// keep it on).
void DebugOutput(const std::string& text);
void SetDebugOutput(bool on);

// ---- Files ---------------------------------------------------------------

// First thing at start-up. Windows: the game is a windowed program, which
// has no standard output or error of its own; started from a console, it
// writes them there. Elsewhere nothing to do.
void ConnectTerminal();

// An output the run was asked for (a screenshot, the recording, the trace)
// could not be written: writes message to standard error and ends the run
// as if the window had been closed, so a run never looks like it succeeded
// while its output is missing.
void FailOutput(const std::string& message);
// Whether FailOutput was called since Init.
bool OutputFailed();

// A message that stops the game before it starts (no game data): on
// standard error, and in a box when there is a desktop to show it on.
void ShowStartupError(const std::string& text, bool headless);

// A game path with '\' turned into '/'.
std::string NativePath(const std::string& path);
// The folder holding the game data, ending in '/' (see game_folders.h for
// where it is looked for and where settings and records go); empty when
// no game data was found.
std::string GameFolder();
// Makes the game folder the working directory, so every relative path of the
// game (and of its scripts) resolves there. 0 or -1.
int EnterGameFolder();
// A path given on the command line, made absolute before the game folder
// becomes the working directory.
std::string AbsolutePath(const std::string& path);

}  // namespace platform
