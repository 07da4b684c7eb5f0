#pragma once
#include <cstdint>
#include <vector>

// Interleaved stereo float samples. A circular buffer wraps every write around
// its length: a loop rendered into it continues seamlessly from its end into
// its start, release tails included.
class StereoBuffer {
 public:
  StereoBuffer(int64_t frames, bool circular) : frames_(frames), circular_(circular), data_(2 * frames, 0.0f) {}

  void Add(int64_t frame, float left, float right) {
    if (circular_) {
      frame = Wrap(frame);
    } else if (frame < 0 || frame >= frames_) {
      return;
    }
    data_[2 * frame] += left;
    data_[2 * frame + 1] += right;
  }

  void Scale(int64_t frame, float gain) {
    int64_t at = Wrap(frame);
    if (at < 0 || at >= frames_) return;
    data_[2 * at] *= gain;
    data_[2 * at + 1] *= gain;
  }

  float Left(int64_t frame) const { return data_[2 * Wrap(frame)]; }
  float Right(int64_t frame) const { return data_[2 * Wrap(frame) + 1]; }
  int64_t Frames() const { return frames_; }
  bool Circular() const { return circular_; }

 private:
  int64_t Wrap(int64_t frame) const {
    // Nearly every frame is already inside or one lap past the end: no division for those.
    if (!circular_ || (frame >= 0 && frame < frames_)) return frame;
    if (frame >= frames_ && frame < 2 * frames_) return frame - frames_;
    frame %= frames_;
    return frame < 0 ? frame + frames_ : frame;
  }

  int64_t frames_;
  bool circular_;
  std::vector<float> data_;
};
