#include "input/option_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/game_folders.h"
#include "platform/platform.h"
#include "scene/scene_code.h"
#include "scene/screen_drawing.h"
#include "shell/assets.h"
#include "shell/bitmap_text.h"
#include "shell/game_state.h"
#include "shell/transition.h"

const OptionScreen* shownOptionScreen = nullptr;

namespace {

constexpr int WAIT_STEP_MS = 10;
constexpr int TEXT_SIZE = 24;

const char* const MENU_TEXT =
    "WINDOW SIZE\nCREDIT\n\nSET KEYS ALL\n DEVICE\n UP\n DOWN\n LEFT\n RIGHT\n ATTACK\n JUMP\n PAUSE\n\nDEFAULT\nEXIT";

const char* const MORE_TITLE = "MORE OPTIONS";
const char* const MORE_TEXT = "MUSIC VOLUME\nEFFECTS VOLUME\nINTEGER SCALING\nREDUCE FLASHING\n\nBACK";
const char* const MORE_HINT = "PAUSE: MORE OPTIONS";
constexpr int HINT_SIZE = 16, HINT_Y = 440;
constexpr int MORE_X = 160, MORE_TITLE_Y = 32, MORE_Y = 104, MORE_VALUE_X = 544;

// The empty line of the MORE OPTIONS text sits before BACK.
int MoreCursorY(int row) { return MORE_Y + TEXT_SIZE * row + (row >= OptionScreen::MORE_BACK ? TEXT_SIZE : 0); }

// The empty lines of the menu text sit before SET KEYS ALL and DEFAULT.
int CursorY(int row) {
  return 32 + TEXT_SIZE * row + (row >= OptionScreen::ROW_SET_KEYS_ALL ? TEXT_SIZE : 0) +
         (row >= OptionScreen::ROW_DEFAULT ? TEXT_SIZE : 0);
}

// The blocking waits of a capture. Each step pumps once, waits 10 ms and
// reads the devices; nothing is drawn meanwhile. They give up (false) when
// the window closes or Escape is pressed, and the capture is then abandoned.
template <typename Done>
bool WaitUntil(Input& input, Done done) {
  while (!done()) {
    if (!screen::WindowOpen()) return false;
    platform::WaitMs(WAIT_STEP_MS);
    input.Update();
  }
  return true;
}

bool WaitForRelease(Input& input) {
  return WaitUntil(input, [&input] { return input.lastDevice == 0; });
}

bool WaitForPress(Input& input) {
  return WaitUntil(input, [&input] { return input.lastDevice != 0; });
}

// Presses on any other device are ignored.
bool WaitForPressOn(Input& input, int device) {
  return WaitUntil(input, [&input, device] { return input.lastDevice == device; });
}

// One button row: the next press on the configured device becomes its
// binding. False when the capture was abandoned.
bool CaptureButton(OptionScreen& screen, int b, bool drawAfter) {
  screen.capturing[b] = 1;
  RunSpritesAndFlip();
  if (!WaitForRelease(screen.input) || !WaitForPressOn(screen.input, screen.settings.keyConfig.device)) {
    screen.capturing[b] = 0;
    return false;
  }
  PlaySoundEffect(SE_CONFIRM);
  AssignCode(screen, b, screen.input.lastCode, screen.input.lastKind);
  if (drawAfter) RunSpritesAndFlip();
  return WaitForRelease(screen.input);
}

// DEVICE: the device of the next press becomes the device, with the
// default bindings of its kind. Abandoned, the bindings stay as they were.
void ChooseDevice(OptionScreen& screen) {
  const KeyConfig keptConfig = screen.settings.keyConfig;
  const int keptPrevious = screen.settings.previousDevice;
  SetDevice(screen.settings, NO_DEVICE);
  RunSpritesAndFlip();
  if (!WaitForRelease(screen.input) || !WaitForPress(screen.input)) {
    screen.settings.keyConfig = keptConfig;
    screen.settings.previousDevice = keptPrevious;
    return;
  }
  PlaySoundEffect(SE_CONFIRM);
  SetDevice(screen.settings, screen.input.lastDevice);
  WaitForRelease(screen.input);
}

// SET KEYS ALL: the device first, then every button from UP to PAUSE.
// Abandoned part way, the bindings stay as they were.
void SetKeysAll(OptionScreen& screen) {
  Input& input = screen.input;
  OptionSettings& settings = screen.settings;
  const KeyConfig keptConfig = settings.keyConfig;
  const int keptPrevious = settings.previousDevice;
  auto abandon = [&] {
    settings.keyConfig = keptConfig;
    settings.previousDevice = keptPrevious;
  };
  int confirmedWith = input.lastDevice;
  screen.cursor = OptionScreen::ROW_DEVICE;
  RunSpritesAndFlip();
  if (!WaitForRelease(input) || !WaitForPress(input)) return abandon();
  PlaySoundEffect(SE_CONFIRM);
  int device = input.lastDevice;
  SetDevice(settings, device);
  // A device chosen from another device always starts from its defaults.
  if (confirmedWith != device) {
    ResetBindings(settings, device != KEYBOARD_DEVICE);
    SetDevice(settings, device);
  }
  if (!WaitForRelease(input)) return abandon();
  for (int b = 0; b < BUTTON_COUNT; ++b) {
    screen.cursor = OptionScreen::ROW_FIRST_BUTTON + b;
    if (!CaptureButton(screen, b, true)) return abandon();
  }
}

void ChangeValue(OptionScreen& screen, int step) {
  if (screen.cursor == OptionScreen::ROW_WINDOW_SIZE) {
    double& scale = screen.settings.windowScale;
    scale = StepWindowScale(scale, step, platform::WindowScaleFits);
  } else if (screen.cursor == OptionScreen::ROW_CREDIT) {
    creditsSetting += step;
    if (creditsSetting < MIN_CREDITS) creditsSetting = MAX_CREDITS;
    if (creditsSetting > MAX_CREDITS) creditsSetting = MIN_CREDITS;
  }
}

// The cursor keys of either page, each tested on its own: UP and DOWN move
// the cursor round the page's rows, LEFT and RIGHT change the value under
// it (change(-1) or change(1)); every press sounds.
template <typename Change>
void HandleCursorKeys(const std::array<int, BUTTON_COUNT>& held, int& cursor, int rowCount, Change change) {
  if (held[Input::UP] == 1) {
    PlaySoundEffect(SE_CURSOR);
    cursor = (cursor + rowCount - 1) % rowCount;
  }
  if (held[Input::DOWN] == 1) {
    PlaySoundEffect(SE_CURSOR);
    cursor = (cursor + 1) % rowCount;
  }
  if (held[Input::LEFT] == 1) {
    PlaySoundEffect(SE_CURSOR);
    change(-1);
  }
  if (held[Input::RIGHT] == 1) {
    PlaySoundEffect(SE_CURSOR);
    change(1);
  }
}

void ChangeMoreValue(OptionScreen& screen, int step) {
  PlayerSettings& player = screen.settings.player;
  auto volume = [step](int& v) { v = std::clamp(v + VOLUME_STEP * step, 0, MAX_VOLUME); };
  switch (screen.moreCursor) {
    case OptionScreen::MORE_MUSIC: volume(player.musicVolume); break;
    case OptionScreen::MORE_EFFECTS: volume(player.effectsVolume); break;
    case OptionScreen::MORE_INTEGER_SCALING: player.integerScaling = !player.integerScaling; break;
    case OptionScreen::MORE_REDUCE_FLASHING: player.reduceFlashing = !player.reduceFlashing; break;
    default: break;
  }
}

// One frame on the MORE OPTIONS page.
void HandleMoreInput(OptionScreen& screen) {
  const auto& held = screen.input.held[0];
  const bool onSwitch = screen.moreCursor == OptionScreen::MORE_INTEGER_SCALING ||
                        screen.moreCursor == OptionScreen::MORE_REDUCE_FLASHING;
  if (held[Input::PAUSE] == 1 || (held[Input::ATTACK] == 1 && screen.moreCursor == OptionScreen::MORE_BACK)) {
    PlaySoundEffect(SE_CONFIRM);
    screen.page = OptionScreen::PAGE_MAIN;
    return;
  }
  if (held[Input::ATTACK] == 1) {
    PlaySoundEffect(SE_CONFIRM);
    if (onSwitch) ChangeMoreValue(screen, 1);
    return;
  }
  HandleCursorKeys(held, screen.moreCursor, OptionScreen::MORE_ROW_COUNT,
                   [&screen](int step) { ChangeMoreValue(screen, step); });
}

void DrawMorePage(const OptionScreen& screen) {
  const PlayerSettings& player = screen.settings.player;
  DrawTextSized(MORE_TITLE, MORE_TITLE_Y, TEXT_SIZE, MORE_X);
  DrawTextSized(MORE_TEXT, MORE_Y, TEXT_SIZE, MORE_X);
  const std::string values[] = {std::to_string(player.musicVolume), std::to_string(player.effectsVolume),
                                player.integerScaling ? "ON" : "OFF", player.reduceFlashing ? "ON" : "OFF"};
  for (int row = 0; row < OptionScreen::MORE_BACK; ++row)
    DrawTextSized(values[row].c_str(), MoreCursorY(row), TEXT_SIZE, MORE_VALUE_X);
  DrawTextSized(">", MoreCursorY(screen.moreCursor), TEXT_SIZE, MORE_X - TEXT_SIZE);
}

// One frame of menu input; a fade-out to the title when EXIT is confirmed.
Transition* HandleMenuInput(OptionScreen& screen) {
  if (screen.page == OptionScreen::PAGE_MORE) {
    HandleMoreInput(screen);
    return nullptr;
  }
  Input& input = screen.input;
  const auto& held = input.held[0];
  if (held[Input::ATTACK] == 1) {
    PlaySoundEffect(SE_CONFIRM);
    switch (screen.cursor) {
      case OptionScreen::ROW_EXIT:
        return new Transition(false, SCENE_TITLE);
      case OptionScreen::ROW_SET_KEYS_ALL:
        SetKeysAll(screen);
        break;
      case OptionScreen::ROW_DEVICE:
        ChooseDevice(screen);
        break;
      case OptionScreen::ROW_DEFAULT:
        screen.settings.windowScale = 1.0;
        ResetBindings(screen.settings, input.padCount >= 1);
        break;
      default:
        if (screen.cursor >= OptionScreen::ROW_FIRST_BUTTON && screen.cursor < OptionScreen::ROW_DEFAULT)
          CaptureButton(screen, screen.cursor - OptionScreen::ROW_FIRST_BUTTON, false);
        break;
    }
    return nullptr;
  }
  if (held[Input::PAUSE] == 1) {
    PlaySoundEffect(SE_CONFIRM);
    screen.page = OptionScreen::PAGE_MORE;
    return nullptr;
  }
  HandleCursorKeys(held, screen.cursor, OptionScreen::ROW_COUNT, [&screen](int step) { ChangeValue(screen, step); });
  return nullptr;
}

}  // namespace

std::string WindowScaleText(double windowScale) {
  if (windowScale == 0) return "FULL";
  int tenths = static_cast<int>(std::trunc(windowScale * 10));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void AssignCode(OptionScreen& screen, int b, int code, int kind) {
  if (b < 0 || b >= BUTTON_COUNT) return;
  KeyConfig& config = screen.settings.keyConfig;
  screen.capturing[b] = 0;
  for (int i = 0; i < BUTTON_COUNT; ++i) {
    if (config.codes[i] == code && config.kinds[i] == kind) {
      config.codes[i] = config.codes[b];
      config.kinds[i] = config.kinds[b];
      break;
    }
  }
  config.codes[b] = code;
  config.kinds[b] = static_cast<uint8_t>(kind);
}

OptionScreen::OptionScreen(Input& input) : Sprite(PRIORITY_MENU), input(input), settings(input) {
  LoadSettings(settings, input, platform::ConfigPath(SETTINGS_FILE));
  settings.player = appliedPlayerSettings;
  shownOptionScreen = this;
}

OptionScreen::~OptionScreen() {
  if (shownOptionScreen == this) shownOptionScreen = nullptr;
}

int OptionScreen::Update() {
  platform::DrawImage(0, 0, SheetImage(SHEET_OPTION_BG), false);
  if (page == PAGE_MORE) {
    DrawMorePage(*this);
    return 0;
  }
  DrawTextSized(MENU_TEXT, 32, TEXT_SIZE, 160);
  DrawTextSized(MORE_HINT, HINT_Y, HINT_SIZE, 
                platform::SCREEN_WIDTH / 2 - HINT_SIZE * static_cast<int>(std::strlen(MORE_HINT)) / 2);
  DrawTextSized(std::to_string(creditsSetting).c_str(), 56, TEXT_SIZE, 504);
  DrawTextSized(WindowScaleText(settings.windowScale).c_str(), 32, TEXT_SIZE, 480);
  bool indented = cursor >= ROW_DEVICE && cursor < ROW_DEFAULT;
  DrawTextSized(">", CursorY(cursor), TEXT_SIZE, indented ? 160 : 136);
  const KeyConfig& config = settings.keyConfig;
  DrawTextSized(DeviceName(config.device).c_str(), 128, TEXT_SIZE, 400);
  for (int b = 0; b < BUTTON_COUNT; ++b) {
    std::string value;
    if (capturing[b] || config.device == NO_DEVICE) {
      value = "N/A";
    } else if (config.device == KEYBOARD_DEVICE) {
      value = KeyName(config.codes[b]);
    } else {
      // The pad's own name for a button (A, CROSS, START) when it is
      // plugged in, else its number.
      const int pad = config.device;
      value = config.kinds[b] == PAD_BUTTON_WORD ? platform::PadButtonLabel(pad, config.codes[b]) : "";
      if (value.empty()) value = PadCodeName(config.codes[b]);
    }
    DrawTextSized(value.c_str(), 152 + TEXT_SIZE * b, TEXT_SIZE, 400);
  }
  return 0;
}

int OptionsScene(Input& input) {
  Transition* fade = new Transition(true);
  OptionScreen* options = new OptionScreen(input);
  for (;;) {
    if (!screen::WindowOpen()) {
      // Left without EXIT: nothing is applied or written.
      options->Kill();
      if (fade) fade->Kill();
      return SCENE_TITLE;
    }
    input.Update();
    if (!fade) {
      fade = HandleMenuInput(*options);
    } else if (int next = TakeFinishedFade(fade)) {
      // Applied and saved before the screen is killed: a killed sprite is
      // not touched again.
      ApplySettings(options->settings);
      // The settings hold for this run either way; a player whose choices
      // will be gone at the next start is told so.
      const std::string settingsPath = platform::ConfigPath(SETTINGS_FILE), keyPath = platform::ConfigPath(KEY_CONFIG_FILE),
                        playerPath = platform::ConfigPath(PLAYER_SETTINGS_FILE);
      if (SaveSettings(options->settings, settingsPath, keyPath, playerPath) != 0)
        platform::ShowWarning("SaveSettings", settingsPath + " / " + keyPath + " / " + playerPath +
                                                  " に設定を保存できませんでした。\n" + "設定はこのプレイの間だけ有効です。");
      options->Kill();
      return next;
    }
    platform::ClearDebugText();
    RunSpritesAndFlip();
  }
}
