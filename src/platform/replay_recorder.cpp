/*
 * Run-length encodes device states into a replay file: Record counts equal pumps, and a change of
 * state makes WritePending write the finished line. Open must come first, and Close writes the
 * step still being counted. While file_ is null, recording calls do nothing and answer true.
 */
#include "platform/replay_recorder.h"

#include "platform/replay.h"

namespace platform {

// The result is lost here, so an owner that must report a failed ending calls Close itself.
ReplayRecorder::~ReplayRecorder() { Close(); }

bool ReplayRecorder::Open(const std::string& path, uint32_t seed, int pads) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  const bool written =
      std::fprintf(file_, "kavun-replay 1\nseed %u\npads %d\n", seed, pads) > 0 && std::fflush(file_) == 0;
  if (!written) {
    std::fclose(file_);
    file_ = nullptr;
  }
  stepWritten_ = false;
  return written;
}

bool ReplayRecorder::WriteBindings(const ReplayBindings& bindings) {
  if (!file_ || stepWritten_) return true;
  if (std::fputs(ReplayBindingsLine(bindings).c_str(), file_) >= 0 && std::fflush(file_) == 0) return true;
  std::fclose(file_);
  file_ = nullptr;
  return false;
}

bool ReplayRecorder::Record(const DeviceState& state) {
  if (!file_) return true;
  // Three equal pumps and then a different one write a single line starting with 3.
  if (pendingCount_ > 0 && state != pending_ && !WritePending()) {
    // The file is given up: one failure is reported, not one a pump.
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  pending_ = state;
  ++pendingCount_;
  return true;
}

bool ReplayRecorder::WritePending() {
  if (pendingCount_ == 0) return true;
  std::string tokens = ReplayStateTokens(pending_);
  const bool written = std::fprintf(file_, "%lld%s%s\n", static_cast<long long>(pendingCount_),
                                    tokens.empty() ? "" : " ", tokens.c_str()) > 0 &&
                       std::fflush(file_) == 0;
  pendingCount_ = 0;
  stepWritten_ = true;
  return written;
}

bool ReplayRecorder::Close() {
  if (!file_) return true;
  bool written = WritePending();
  // fclose stands first in the condition so that the file is released even when the last write
  // failed.
  written = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  return written;
}

}  // namespace platform
