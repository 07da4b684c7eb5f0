// Keyboard and pads.
//
// Keys are reported by keyboard scan code (the numbering of the classic PC
// keyboard: Escape 1, Z 44, Up 200...), mapped from SDL's scancodes. Pads are
// read through SDL's game controller interface; their buttons are numbered as
// on a generic twin-stick pad, with Start as button 9 so that the default
// pause binding lands on it:
//   1 A   2 B   3 X   4 Y   5 LB   6 RB   7 LT   8 RT   9 Start   10 Back
//   11 left stick press   12 right stick press   13 Guide
// The keys and pad 1 are read once per message pump (or taken from the
// replay), so they hold still between two pumps.
#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_state.h"

namespace platform {
namespace {

// OpenPads stops at this many open controllers; the rest stay unopened.
constexpr int MAX_PADS = 16;
constexpr int STICK_DIRECTION_THRESHOLD = 16384;  // half of the stick's travel

struct KeyMapping {
  SDL_Scancode sdl;
  int code;
};

// Each code indexes the 256-bit key set in DeviceState, so it must stay below 256: bitset::set
// throws beyond that. KnownKeyCodes hands the codes out in this order.
const KeyMapping kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 1},       {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},            {SDL_SCANCODE_4, 5},           {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},            {SDL_SCANCODE_7, 8},           {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},           {SDL_SCANCODE_0, 11},          {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},      {SDL_SCANCODE_BACKSPACE, 14},  {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},           {SDL_SCANCODE_W, 17},          {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},           {SDL_SCANCODE_T, 20},          {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},           {SDL_SCANCODE_I, 23},          {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},           {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},      {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},           {SDL_SCANCODE_D, 32},          {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},           {SDL_SCANCODE_H, 35},          {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},           {SDL_SCANCODE_L, 38},          {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},  {SDL_SCANCODE_GRAVE, 41},      {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},   {SDL_SCANCODE_Z, 44},          {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},           {SDL_SCANCODE_V, 47},          {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},           {SDL_SCANCODE_M, 50},          {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},      {SDL_SCANCODE_SLASH, 53},      {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},       {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},    {SDL_SCANCODE_F1, 59},         {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},          {SDL_SCANCODE_F4, 62},         {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},          {SDL_SCANCODE_F7, 65},         {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},          {SDL_SCANCODE_F10, 68},        {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},  {SDL_SCANCODE_KP_7, 71},       {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},        {SDL_SCANCODE_KP_MINUS, 74},   {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},        {SDL_SCANCODE_KP_6, 77},       {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},        {SDL_SCANCODE_KP_2, 80},       {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},        {SDL_SCANCODE_KP_PERIOD, 83},  {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},         {SDL_SCANCODE_KP_ENTER, 156},  {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_DIVIDE, 181},  {SDL_SCANCODE_RALT, 184},      {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199},       {SDL_SCANCODE_UP, 200},        {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},       {SDL_SCANCODE_RIGHT, 205},     {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208},       {SDL_SCANCODE_PAGEDOWN, 209},  {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},     {SDL_SCANCODE_LGUI, 219},      {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
};

// Pad button k + 1 sits at bit 4 + k.
const SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_INVALID,   SDL_CONTROLLER_BUTTON_INVALID,    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
};
// SDL reports the triggers as axes, not buttons, so their places in kPadButtons are INVALID and
// LivePadButtons tests them separately.
constexpr int LEFT_TRIGGER_BUTTON = 7;
constexpr int RIGHT_TRIGGER_BUTTON = 8;

// Bits 0 to 3 hold the directions, so button 1 is 1 << 4 = 16 and button 9 is 1 << 12 = 4096.
int Bit(int button) { return 1 << (4 + button - 1); }

// Pads are numbered from 1 by their place in the list, so a number can pass to another controller
// once an earlier one is closed. Numbers out of range give null, which LivePadButtons and LivePov
// accept.
SDL_GameController* Pad(int pad) {
  const auto& pads = State().pads;
  return pad >= 1 && pad <= static_cast<int>(pads.size()) ? pads[static_cast<size_t>(pad - 1)] : nullptr;
}

// Builds the button word from the controller's present state: the cross and the left stick share
// the four direction bits, and the buttons follow from bit 4. A null controller reads as nothing
// pressed.
int LivePadButtons(SDL_GameController* c) {
  if (!c) return 0;
  int word = 0;
  auto pressed = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
  int lx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
  int ly = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
  // SDL's vertical axis grows downwards, so a positive value means down. Cross and stick are ORed,
  // so opposite directions can both be set when the two disagree.
  if (pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ly > STICK_DIRECTION_THRESHOLD) word |= 1;
  if (pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || lx < -STICK_DIRECTION_THRESHOLD) word |= 2;
  if (pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || lx > STICK_DIRECTION_THRESHOLD) word |= 4;
  if (pressed(SDL_CONTROLLER_BUTTON_DPAD_UP) || ly < -STICK_DIRECTION_THRESHOLD) word |= 8;
  for (int i = 0; i < static_cast<int>(sizeof kPadButtons / sizeof kPadButtons[0]); ++i)
    if (kPadButtons[i] != SDL_CONTROLLER_BUTTON_INVALID && pressed(kPadButtons[i])) word |= Bit(i + 1);
  // A trigger's axis runs from 0 at rest to 32767, so the stick's threshold also means half
  // pressed here.
  if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > STICK_DIRECTION_THRESHOLD)
    word |= Bit(LEFT_TRIGGER_BUTTON);
  if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > STICK_DIRECTION_THRESHOLD)
    word |= Bit(RIGHT_TRIGGER_BUTTON);
  return word;
}

// Scales SDL's -32768..32767 to -1000..1000. The division truncates towards zero: 16384 gives 500,
// and both -32767 and -32768 give -1000.
int StickValue(int raw) { return raw * 1000 / 32767 < -1000 ? -1000 : raw * 1000 / 32767; }

void ReadRightStick(SDL_GameController* c, int& x, int& y) {
  x = StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
  y = StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
}

// The pad's cross read as a hat.
int LivePov(SDL_GameController* c) {
  if (!c) return -1;
  bool up = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
  bool down = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  bool left = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  bool right = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  // Opposite directions cancel out, so left and right held together count as neither.
  int dx = (right ? 1 : 0) - (left ? 1 : 0), dy = (down ? 1 : 0) - (up ? 1 : 0);
  static const int kAngles[3][3] = {{31500, 0, 4500}, {27000, -1, 9000}, {22500, 18000, 13500}};
  // Rows run up, centre, down and columns left, centre, right. Up with right is dy = -1, dx = 1,
  // which picks row 0, column 2: 4500, or 45 degrees clockwise from up.
  return kAngles[dy + 1][dx + 1];
}

}  // namespace

// Can be called again when a controller is plugged in: those already open are skipped and new ones
// go to the end of the list, so existing pad numbers hold.
void OpenPads() {
  PlatformState& s = State();
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (int i = 0; i < SDL_NumJoysticks() && static_cast<int>(s.pads.size()) < MAX_PADS; ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The loop index is only a position in SDL's present device list; the instance id stays with a
    // controller while it is connected, so that is what is compared.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    bool open = false;
    for (SDL_GameController* c : s.pads)
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) open = true;
    if (open) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) s.pads.push_back(c);
  }
}

// Returns the number the pad had, or 0 when no open pad has that instance id. Pads after it move
// down by one: closing pad 1 of three turns pads 2 and 3 into 1 and 2.
int ClosePad(int instanceId) {
  auto& pads = State().pads;
  for (auto it = pads.begin(); it != pads.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
      SDL_GameControllerClose(*it);
      // The number has to be worked out before the erase, which invalidates the iterator.
      const int number = static_cast<int>(it - pads.begin()) + 1;
      pads.erase(it);
      return number;
    }
  }
  return 0;
}

void ClosePads() {
  for (SDL_GameController* c : State().pads) SDL_GameControllerClose(c);
  // The closed pointers must not stay in the list, or Pad would hand them out again.
  State().pads.clear();
}

// Fills one snapshot of the keyboard and pad 1. It starts from the neutral state, so headless runs
// and a missing pad leave no keys, no buttons, a centred stick and a hat of -1.
void ReadDevices(DeviceState& state) {
  state = DeviceState{};
  if (State().options.headless) return;
  int count = 0;
  // The array belongs to SDL and is indexed by SDL scancode; count is its length, checked before
  // each lookup.
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (const KeyMapping& k : kKeys)
    if (k.sdl < count && keys[k.sdl]) state.keys.set(static_cast<size_t>(k.code));
  if (SDL_GameController* c = Pad(1)) {
    state.pad = static_cast<uint32_t>(LivePadButtons(c));
    ReadRightStick(c, state.stickX, state.stickY);
    state.pov = LivePov(c);
  }
}

// Takes a button as its single bit in the button word, not as its number. The result is empty
// during a replay, for a pad that is not open, and for a direction, a combination or a button
// without a name.
std::string PadButtonLabel(int pad, int code) {
  SDL_GameController* c = State().replay ? nullptr : Pad(pad);
  if (!c) return "";
  int button = 0;
  // Covers bits 4 to 31, compared unsigned because the last one is the sign bit of an int. Code
  // 4096 matches at k = 8, giving button 9, START on an Xbox pad.
  for (int k = 0; k < 28; ++k)
    if (static_cast<uint32_t>(code) == (1u << (4 + k))) button = k + 1;
  if (button == 0) return "";
  // In pad button order (see the top of this file): the names printed on
  // the pad, as the family it belongs to prints them.
  static const char* const kXbox[] = {"A", "B", "X", "Y", "LB", "RB", "LT", "RT", "START", "BACK", "LS", "RS", "GUIDE"};
  static const char* const kPlayStation[] = {"CROSS", "CIRCLE", "SQUARE", "TRIANGLE", "L1",   "R1", "L2",
                                             "R2",    "OPTIONS", "SHARE", "L3",       "R3",   "PS"};
  static const char* const kNintendo[] = {"B", "A", "Y", "X", "L", "R", "ZL", "ZR", "PLUS", "MINUS", "LS", "RS", "HOME"};
  // Taken from kXbox but used as the bound for all three tables, so they must keep the same length
  // and order.
  constexpr int NAMED = static_cast<int>(sizeof kXbox / sizeof kXbox[0]);
  if (button > NAMED) return "";
  switch (SDL_GameControllerGetType(c)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return kPlayStation[button - 1];
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      // SDL reads these by position (A is the lower button), which the pad
      // labels B, unless it was told to follow the labels.
      return SDL_GetHintBoolean(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, SDL_TRUE) ? kXbox[button - 1]
                                                                                  : kNintendo[button - 1];
    // Controllers of any other type, including ones SDL cannot identify, get the Xbox names.
    default:
      return kXbox[button - 1];
  }
}

std::vector<int> KnownKeyCodes() {
  std::vector<int> codes;
  for (const KeyMapping& k : kKeys) codes.push_back(k.code);
  return codes;
}

// Answers from the last snapshot, not the live keyboard. The range check comes first because
// bitset::test throws on an index of 256 or more.
bool IsKeyDown(int code) {
  return code >= 0 && code < 256 && State().devices.keys.test(static_cast<size_t>(code));
}

// The caller's buffer must hold 256 bytes; each becomes 1 for down or 0 for up. Before
// initialisation it returns -1 and leaves the buffer untouched.
int GetKeyState(uint8_t* keys) {
  if (!State().initialised) return -1;
  for (int i = 0; i < 256; ++i) keys[i] = State().devices.keys.test(static_cast<size_t>(i)) ? 1 : 0;
  return 0;
}

int GetPadCount() {
  const PlatformState& s = State();
  // A replay reports its own pad count, whatever is plugged in, so range checks built on it do not
  // depend on the hardware.
  if (s.replay) return s.replay->pads;
  return static_cast<int>(s.pads.size());
}

int GetPadButtons(int pad) {
  const PlatformState& s = State();
  if (pad < 1 || pad > GetPadCount()) return 0;
  if (pad == 1) return static_cast<int>(s.devices.pad);
  // Only pad 1 is part of the snapshot. Other pads are read live, so their buttons may change
  // between two pumps, and in a replay they read as 0.
  return s.replay ? 0 : LivePadButtons(Pad(pad));
}

int GetPadButtonsWithKeyboard() {
  // Pairs of key scan code and button word bit: the arrows give the direction bits, Z (44) gives
  // 16, button 1, and Escape (1) gives 4096, button 9.
  static const int kKeyBits[][2] = {{208, 1},  {203, 2},  {205, 4},   {200, 8},   {44, 16},
                                    {45, 32},  {46, 64},  {30, 128},  {31, 256},  {32, 512},
                                    {16, 1024}, {17, 2048}, {1, 4096}, {57, 8192}};
  int word = GetPadButtons(1);
  for (const auto& kb : kKeyBits)
    if (IsKeyDown(kb[0])) word |= kb[1];
  return word;
}

// Returns -1 for a pad that does not exist and leaves x and y alone. Either pointer may be null
// when the caller wants one axis. During a replay, pads other than 1 read as centred.
int GetRightStick(int pad, int* x, int* y) {
  const PlatformState& s = State();
  if (pad < 1 || pad > GetPadCount()) return -1;
  int sx = 0, sy = 0;
  if (pad == 1) {
    sx = s.devices.stickX;
    sy = s.devices.stickY;
  } else if (SDL_GameController* c = s.replay ? nullptr : Pad(pad)) {
    ReadRightStick(c, sx, sy);
  }
  if (x) *x = sx;
  if (y) *y = sy;
  return 0;
}

// Only hat 0 exists, the pad's cross. The result -1 stands for a centred hat as well as for a
// wrong pad or hat number.
int GetPovAngle(int pad, int hat) {
  const PlatformState& s = State();
  if (pad < 1 || pad > GetPadCount() || hat != 0) return -1;
  if (pad == 1) return s.devices.pov;
  return s.replay ? -1 : LivePov(Pad(pad));
}

void SetInputSource(std::function<void(DeviceState&)> source) { State().inputSource = std::move(source); }

// Blocks until a key or pad button is down, returning 0, or until ProcessMessages reports
// non-zero, returning -1. Input already held at the call ends the wait after the first pump.
int WaitAnyInput() {
  for (;;) {
    if (ProcessMessages() != 0) return -1;
    const DeviceState& d = State().devices;
    // The button word includes the left stick's directions, so pushing that stick counts as input;
    // the right stick does not.
    if (d.keys.any() || d.pad != 0) return 0;
    for (int pad = 2; pad <= GetPadCount(); ++pad)
      if (GetPadButtons(pad) != 0) return 0;
    // Pauses between rounds so that the loop does not spin.
    WaitMs(10);
  }
}

}  // namespace platform
