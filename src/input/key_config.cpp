/*
 * Holds the button bindings in three forms: the KeyConfig in memory, its fixed-length record on
 * disk and the names a player reads. One pair of default tables feeds both new configurations and
 * repairs. Encoding and decoding walk the fields in the same order, so they must change together,
 * along with KEY_CONFIG_BYTES. Decoding checks only the length; the codes are judged by
 * RepairKeyConfig, which therefore belongs after it.
 */
#include "input/key_config.h"

#include "shell/atomic_file.h"

namespace {

// In Button order, as KeyName reads them: UP, DOWN, LEFT, RIGHT, Z, X, SPACE. The pad table shares
// the order, since both are indexed by button.
constexpr std::array<int, BUTTON_COUNT> kDefaultKeys{200, 208, 203, 205, 44, 45, 57};
// Pad: down, left, right, up on the cross; buttons 1, 2 and 9.
constexpr std::array<int, BUTTON_COUNT> kDefaultPadCodes{8, 1, 2, 4, 16, 32, 4096};

// Lowest byte first whatever the machine's own byte order: 4096 becomes 00 10 00 00, and -1
// becomes four FF bytes.
void PutInt32(std::string& out, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

int32_t GetInt32(const std::string& in, size_t at) {
  uint32_t v = 0;
  // The cast to uint8_t comes first because a signed char of 0x80 or more would be sign-extended
  // and set all the higher bits. The caller guarantees four bytes from at.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

}  // namespace

int DefaultKey(int button) { return button >= 0 && button < BUTTON_COUNT ? kDefaultKeys[button] : -1; }

KeyConfig DefaultKeyConfig(bool pad) {
  KeyConfig config;
  config.device = pad ? 1 : KEYBOARD_DEVICE;
  for (int b = 0; b < BUTTON_COUNT; ++b) config.codes[b] = pad ? kDefaultPadCodes[b] : kDefaultKeys[b];
  config.kinds.fill(PAD_BUTTON_WORD);
  return config;
}

int RepairKeyConfig(KeyConfig& config) {
  const bool keyboard = config.device == KEYBOARD_DEVICE;
  // With no known device there is no telling which table applies, so nothing is touched.
  if (!keyboard && (config.device < 1 || config.device > 16)) return 0;
  int repaired = 0;
  for (int b = 0; b < BUTTON_COUNT; ++b) {
    const uint32_t code = static_cast<uint32_t>(config.codes[b]);
    // Being unsigned, a negative scan code turns huge and fails the range. For a pad, code & (code
    // - 1) clears the lowest set bit, so only a single bit leaves 0: 4096 & 4095 is 0 and passes,
    // 3 & 2 is 2 and is replaced.
    const bool names = keyboard ? code >= 1 && code <= 255 : code != 0 && (code & (code - 1)) == 0;
    if (names) continue;
    config.codes[b] = keyboard ? kDefaultKeys[b] : kDefaultPadCodes[b];
    // The default pad codes are bits of the button word, so the kind must be reset with the code.
    config.kinds[b] = PAD_BUTTON_WORD;
    ++repaired;
  }
  return repaired;
}

std::string EncodeKeyConfigs(const std::vector<KeyConfig>& configs) {
  std::string out;
  for (const KeyConfig& config : configs) {
    PutInt32(out, config.device);
    for (int32_t code : config.codes) PutInt32(out, code);
    for (uint8_t kind : config.kinds) out += static_cast<char>(kind);
  }
  return out;
}

bool DecodeKeyConfigs(const std::string& bytes, std::vector<KeyConfig>& out) {
  // The size of out is an input: the caller sets it to the number of slots expected. Checking
  // first keeps every later read in bounds.
  if (bytes.size() != out.size() * KEY_CONFIG_BYTES) return false;
  for (size_t p = 0; p < out.size(); ++p) {
    size_t at = p * KEY_CONFIG_BYTES;
    out[p].device = GetInt32(bytes, at);
    for (int b = 0; b < BUTTON_COUNT; ++b) out[p].codes[b] = GetInt32(bytes, at + 4 + 4 * b);
    for (int b = 0; b < BUTTON_COUNT; ++b) out[p].kinds[b] = static_cast<uint8_t>(bytes[at + 32 + b]);
  }
  return true;
}

int SaveKeyConfig(int playerCount, const KeyConfig* configs, const std::string& path) {
  // A count of zero or less gives no slots, and an empty file is written.
  std::vector<KeyConfig> slots(configs, configs + (playerCount > 0 ? playerCount : 0));
  return WriteFileAtomically(path, EncodeKeyConfigs(slots)) ? 0 : -1;
}

std::string KeyName(int scanCode) {
  if (scanCode == -1) return "N/A";
  if (scanCode >= 2 && scanCode <= 11) return std::string(1, "1234567890"[scanCode - 2]);
  if (scanCode >= 16 && scanCode <= 25) return std::string(1, "QWERTYUIOP"[scanCode - 16]);
  if (scanCode >= 30 && scanCode <= 38) return std::string(1, "ASDFGHJKL"[scanCode - 30]);
  if (scanCode >= 44 && scanCode <= 50) return std::string(1, "ZXCVBNM"[scanCode - 44]);
  // Every other key the keyboard reader knows, named in the letters the
  // options screen can draw (capitals, digits, "/ : ; < = > ? @ [ .").
  static const struct {
    int code;
    const char* name;
  } kNames[] = {
      {1, "ESC"},        {12, "MINUS"},      {13, "="},           {14, "BACKSPACE"},   {15, "TAB"},
      {26, "["},         {27, "RBRACKET"},   {28, "ENTER"},       {29, "L CTRL"},      {39, ";"},
      {40, "QUOTE"},     {41, "BACKQUOTE"},  {42, "L SHIFT"},     {43, "BACKSLASH"},   {51, "COMMA"},
      {52, "."},         {53, "/"},          {54, "R SHIFT"},     {55, "NUM STAR"},    {56, "L ALT"},
      {57, "SPACE"},     {58, "CAPS LOCK"},  {59, "F1"},          {60, "F2"},          {61, "F3"},
      {62, "F4"},        {63, "F5"},         {64, "F6"},          {65, "F7"},          {66, "F8"},
      {67, "F9"},        {68, "F10"},        {69, "NUM LOCK"},    {70, "SCR LOCK"},    {71, "NUM 7"},
      {72, "NUM 8"},     {73, "NUM 9"},      {74, "NUM MINUS"},   {75, "NUM 4"},       {76, "NUM 5"},
      {77, "NUM 6"},     {78, "NUM PLUS"},   {79, "NUM 1"},       {80, "NUM 2"},       {81, "NUM 3"},
      {82, "NUM 0"},     {83, "NUM ."},      {87, "F11"},         {88, "F12"},         {156, "NUM ENTER"},
      {157, "R CTRL"},   {181, "NUM /"},     {184, "R ALT"},      {197, "BREAK"},      {199, "HOME"},
      {200, "UP"},       {201, "PAGE UP"},   {203, "LEFT"},       {205, "RIGHT"},      {207, "END"},
      {208, "DOWN"},     {209, "PAGE DOWN"}, {210, "INSERT"},     {211, "DELETE"},     {219, "L SUPER"},
      {220, "R SUPER"},  {221, "MENU"},
  };
  for (const auto& key : kNames)
    if (key.code == scanCode) return key.name;
  return "";
}

std::string PadCodeName(int code) {
  switch (code) {
    case -1: return "N/A";
    case 1: return "DOWN";
    case 2: return "LEFT";
    case 4: return "RIGHT";
    case 8: return "UP";
    default: break;
  }
  // Buttons 1-28 sit at bits 4-31, one bit each.
  for (int k = 0; k < 28; ++k)
    if (static_cast<uint32_t>(code) == (1u << (4 + k))) return std::to_string(k + 1);
  return "";
}

std::string DeviceName(int device) {
  if (device == KEYBOARD_DEVICE) return "KEY";
  if (device == NO_DEVICE) return "N/A";
  if (device >= 1 && device <= 16) return "PAD" + std::to_string(device);
  return "";
}
