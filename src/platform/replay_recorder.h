// Writes the device input of a run as a replay file (format in replay.h).
// Equal consecutive pumps are merged into one line; each finished line is
// flushed at once so a run that ends abruptly still leaves a usable file.
// Record and Close answer false once a write has failed (a full disk): the
// recording is then incomplete and the run must say so.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/device_state.h"
#include "platform/replay.h"

namespace platform {

class ReplayRecorder {
 public:
  ReplayRecorder() = default;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  ~ReplayRecorder();

  bool Open(const std::string& path, uint32_t seed, int pads);
  // Adds the bindings line to the header. Only before the first step line
  // is written (the game knows its bindings before its first pump); later
  // it is ignored. False when the write failed.
  bool WriteBindings(const ReplayBindings& bindings);
  // False when this or an earlier write failed (then only once: the file is
  // let go).
  bool Record(const DeviceState& state);
  // False when the last writes or the closing failed.
  bool Close();

 private:
  bool WritePending();

  std::FILE* file_ = nullptr;
  DeviceState pending_;
  int64_t pendingCount_ = 0;
  bool stepWritten_ = false;
};

}  // namespace platform
