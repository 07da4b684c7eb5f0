// The map metadata file, map\NAME.txt: which chipset, music and background
// a map uses and where its exits lead.
//
// The file is a sequence of entries separated by whitespace (spaces, tabs,
// line breaks), taken in file order; an entry holds no whitespace:
//   CHIPSET=NAME   loads img\NAME.png, chipset\NAME.csv, chipset\NAME.lua
//   MOVEnn=NAME    exit nn (01-07) leads to map NAME. The two characters
//                  after MOVE are the number and the name starts at the
//                  eighth character, whatever the seventh is.
//   BGM=PATH       the stage music descriptor (e.g. bgm\stage01.txt); the
//                  same descriptor as the last map keeps the music playing
//   BACK=FILE      the background picture img\FILE (extension included)
//   JUMPER=A       A or B; any other letter is warned about and ignored
// An unknown entry stops the reading; entries before it stay in effect.
// The file must end right after its last entry: trailing whitespace reads
// as one more, empty entry, which is rejected.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "map/map.h"
#include "platform/game_files.h"
#include "platform/platform.h"
#include "shell/music_record.h"

namespace {

bool StartsWith(const std::string& entry, const char* prefix) {
  size_t length = std::strlen(prefix);
  return entry.size() >= length && entry.compare(0, length, prefix) == 0;
}

}  // namespace

StageFiles ListStageFiles(const std::string& stageFile) {
  std::istringstream stage = platform::OpenGameFile(stageFile);
  char first[32] = {};  // the first map's name, as OpenStage reads it
  stage.getline(first, sizeof first);
  return ListMapFiles({first});
}

StageFiles ListMapFiles(const std::vector<std::string>& firstMaps) {
  std::vector<std::string> maps;
  StageFiles files;
  auto addOnce = [](std::vector<std::string>& list, const std::string& item) {
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  };
  for (const std::string& first : firstMaps) addOnce(maps, first);
  for (size_t i = 0; i < maps.size(); ++i) {
    std::istringstream in = platform::OpenGameFile("map\\" + maps[i] + ".txt");
    for (std::string entry; in >> entry;) {
      if (StartsWith(entry, "BGM=")) addOnce(files.music, entry.substr(4));
      if (StartsWith(entry, "CHIPSET=")) addOnce(files.pictures, "img\\" + entry.substr(8) + ".png");
      if (StartsWith(entry, "BACK=")) addOnce(files.pictures, "img\\" + entry.substr(5));
      if (StartsWith(entry, "MOVE") && entry.size() > 7) addOnce(maps, entry.substr(7));
    }
  }
  return files;
}

bool Map::OpenMetaData(const std::string& mapName) {
  for (;;) {
    std::istringstream in = platform::OpenGameFile("map\\" + mapName + ".txt");
    if (in.good()) return ReadMetaData(in);
    std::string text = mapName + ".txt";
    if (in.bad())
      text += " 読み込み時に致命的なエラーが発生しました。";
    else if (in.eof() && !in.fail())
      text += " EOFに到達しました。\n空のファイルでないか確認して下さい。";
    else
      text += " 致命的ではないエラーが発生しました。";
    if (platform::ShowRetryCancel("Map::OpenMetaData", text) == platform::BOX_CANCEL) return true;
  }
}

bool Map::ReadMetaData(std::istream& stream) {
  if (stream.eof()) return false;
  while (!stream.eof()) {
    std::string entry;
    stream >> entry;
    if (ReadMetaData(entry) == -1) {
      platform::ShowWarning("Map::ReadMetaData(std::ifstream&)",
                            "マップメタデータ読み込み時にエラーが発生しました。\nメタデータの読み込みを中断します。");
      return true;
    }
  }
  return false;
}

int Map::ReadMetaData(const std::string& entry) {
  if (StartsWith(entry, "CHIPSET=")) {
    LoadChipSet(entry.substr(8));
    return 1;
  }
  if (StartsWith(entry, "MOVE")) {
    int number = static_cast<int>(std::strtol(entry.substr(4, 2).c_str(), nullptr, 10));
    std::string target = entry.size() > 7 ? entry.substr(7) : std::string();
    if (number >= 1 && number <= EXIT_COUNT) exits[static_cast<size_t>(number - 1)] = target;
    return 2;
  }
  if (StartsWith(entry, "BGM=")) {
    std::string descriptor = entry.substr(4);
    if (descriptor != bgmName) {
      bgmName = descriptor;
      stageMusic.Stop();
      stageMusic.Load(descriptor);
      stageMusic.Restart();
    } else if (!stageMusic.IsPlaying()) {
      stageMusic.Restart();
    }
    return 4;
  }
  if (StartsWith(entry, "BACK=")) {
    if (backgroundImage != -1) platform::DeleteImage(backgroundImage);
    backgroundImage = platform::LoadImage("img\\" + entry.substr(5));
    backLoaded = true;
    return 8;
  }
  if (StartsWith(entry, "JUMPER=")) {
    if (entry.size() < 8 || (entry[7] != 'A' && entry[7] != 'B'))
      platform::ShowWarning("Map::ReadMetaData(std::string&)", "JUMPERの値が不正な値です。デフォルトの値を使用します。");
    return 16;
  }
  platform::ShowWarning("Map::ReadMetaData(const std::string& str)", "不明な文字列 " + entry + " が読み込まれました。");
  return -1;
}
