// Feeds arbitrary bytes to the FMF map reader: the buffer alone (every value
// of a bounded corner read and written back, planes, a copy), then as a
// story map that is searched for its entrance and goal, collided with,
// followed by the camera and drawn. No crash, no hang (a damaged header
// must not make a search walk cells that were never loaded) and no
// sanitizer report.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "enemy/enemy.h"
#include "enemy/item.h"
#include "fuzz_folder.h"
#include "map/fmf_buffer.h"
#include "map/map.h"
#include "shell/game_state.h"
#include "shell/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("fmf");
  fuzz::WriteFile("map/damaged.fmf", fuzz::Bytes(data, size));

  FmfBuffer fmf;
  if (fmf.Read("map\\damaged.fmf")) {
    const uint32_t cols = std::min<uint32_t>(fmf.width, 64) + 1, rows = std::min<uint32_t>(fmf.height, 64) + 1;
    for (int layer = 0; layer <= std::min<int>(fmf.layers, 6); ++layer) {
      fmf.Plane(static_cast<uint8_t>(layer));
      for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t col = 0; col < cols; ++col) {
          const int value = fmf.GetValue(static_cast<uint8_t>(layer), col, row);
          if (value < -1 || value > 65535) __builtin_trap();
          fmf.SetValue(static_cast<uint8_t>(layer), col, row, value);
        }
    }
    FmfBuffer copy;
    copy.CopyFrom(fmf);
  }

  Map* map = new Map(false);
  map->OpenFmf("damaged");
  map->FindEntrance(0);
  map->FindGoal();
  map->HitTest(10.0f, 10.0f, 40.0f, 60.0f, 3.0f, 7.0f);
  bool onGround = false, dropThrough = false;
  map->MoveBody(onGround, dropThrough, 40.0f, 40.0f, 60.0f, 90.0f, -5.0f, 9.0f);
  const auto scroll = map->ComputeCamera(300.0f, 200.0f);
  scrollX = static_cast<int>(std::clamp(scroll.first, -1e6f, 1e6f));
  scrollY = static_cast<int>(std::clamp(scroll.second, -1e6f, 1e6f));
  map->SpawnAtEdges(32.0f, 0.0f);
  RunSprites();
  scrollX = scrollY = 0;
  enemyList.KillAll();
  itemList.KillAll();
  map->Kill();
  RunSprites();
  RunSprites();
  platform::TakeShownBoxes();
  return 0;
}
