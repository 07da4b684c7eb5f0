#include "platform/replay_recorder.h"

#include "platform/replay.h"

namespace platform {

ReplayRecorder::~ReplayRecorder() { Close(); }

bool ReplayRecorder::Open(const std::string& path, uint32_t seed, int pads) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  std::fprintf(file_, "kavun-replay 1\nseed %u\npads %d\n", seed, pads);
  std::fflush(file_);
  return true;
}

void ReplayRecorder::Record(const DeviceState& state) {
  if (!file_) return;
  if (pendingCount_ > 0 && state != pending_) WritePending();
  pending_ = state;
  ++pendingCount_;
}

void ReplayRecorder::WritePending() {
  if (pendingCount_ == 0) return;
  std::string tokens = ReplayStateTokens(pending_);
  std::fprintf(file_, "%lld%s%s\n", static_cast<long long>(pendingCount_), tokens.empty() ? "" : " ",
               tokens.c_str());
  std::fflush(file_);
  pendingCount_ = 0;
}

void ReplayRecorder::Close() {
  if (!file_) return;
  WritePending();
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace platform
