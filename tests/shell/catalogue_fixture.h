// A game folder in a temporary directory with the pictures and sounds a
// test writes into it, entered as the working directory (the catalogue
// reads paths relative to it), and the platform running headless.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/png_file.h"
#include "shell/assets.h"
#include "headless_platform.h"

class CatalogueFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    folder_ = ::testing::TempDir() + "catalogue_" + std::to_string(getpid());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ + "/img");
    std::filesystem::create_directories(folder_ + "/snd");
    ASSERT_EQ(chdir(folder_.c_str()), 0);
    ASSERT_EQ(StartHeadlessPlatform(), 0);
  }
  void TearDown() override {
    ReleaseCatalogue();
    platform::Shutdown();
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    std::filesystem::remove_all(folder_);
  }

  // A w x h picture whose pixel (x, y) has colour(x, y) as 0xAARRGGBB.
  static void WritePicture(const std::string& game, int w, int h, const std::function<uint32_t(int, int)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = colour(x, y);
    platform::SavePng(s, platform::NativePath(game));
    SDL_FreeSurface(s);
  }
  static void WriteSolid(const std::string& game, int w, int h) {
    WritePicture(game, w, h, [](int, int) { return 0xFF808080u; });
  }
  // A short silent 16-bit stereo WAV.
  static void WriteSound(const std::string& game) {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data(400, '\0');
    std::ofstream(platform::NativePath(game), std::ios::binary)
        << "RIFF" + u32(36 + 400) + "WAVEfmt " + u32(16) + u16(1) + u16(2) + u32(44100) + u32(44100 * 4) + u16(4) +
               u16(16) + "data" + u32(400) + data;
  }
  static void WriteFonts() {
    WriteSolid(SheetFile(SHEET_CHAR_08), 128, 64);
    WriteSolid(SheetFile(SHEET_CHAR_16), 256, 128);
    WriteSolid(SheetFile(SHEET_CHAR_24), 384, 384);
  }

 private:
  std::string previous_, folder_;
};
