// Which OpenGL drivers count as drawing with the processor: a window on such
// a driver gets SDL's software renderer instead (unless SDL_RENDER_DRIVER
// names a driver). Names as the drivers report them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform_state.h"

namespace platform {
namespace {

TEST(RendererChoiceTest, SoftwareRasterisersAreToldFromGraphicsCards) {
  const struct {
    const char* name;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"SwiftShader Device (Subzero) (0x0000C0DE)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Mesa)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.name), c.software) << c.name;
}

#ifdef __linux__
// OpenGL is not even tried on a machine without a graphics device.
TEST(RendererChoiceTest, GraphicsDevicesAreFoundInTheDeviceFolder) {
  const struct {
    const char* device;  // made in an empty device folder; "" for none
    bool found;
  } cases[] = {{"", false}, {"dri/card0", true}, {"dri/renderD128", true}, {"nvidia0", true}, {"dri/other", false}};
  const std::filesystem::path root = ::testing::TempDir() + "devices_" + std::to_string(getpid());
  for (const auto& c : cases) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "dri");
    if (*c.device) std::ofstream(root / c.device).put('\n');
    EXPECT_EQ(HasGraphicsDevice(root.string()), c.found) << c.device;
  }
  std::filesystem::remove_all(root);
}
#endif

}  // namespace
}  // namespace platform
