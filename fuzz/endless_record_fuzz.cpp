// Feeds arbitrary bytes to the endless record reader (endless_record.txt):
// the distance read must be one a run can reach, and written back it must
// read as itself. No crash and no sanitizer report.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "scene/endless_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("endless_record");
  fuzz::WriteFile(ENDLESS_RECORD_FILE, fuzz::Bytes(data, size));
  const uint32_t best = ReadEndlessRecord(ENDLESS_RECORD_FILE);
  if (best > MAX_ENDLESS_DISTANCE) __builtin_trap();
  if (!WriteEndlessRecord(ENDLESS_RECORD_FILE, best)) __builtin_trap();
  if (ReadEndlessRecord(ENDLESS_RECORD_FILE) != best) __builtin_trap();
  return 0;
}
