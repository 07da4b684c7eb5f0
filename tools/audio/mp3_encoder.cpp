/*
 * Feeds the samples to LAME in blocks, flushes what the encoder still holds, then overwrites the
 * first frame of the output with the finished Info frame. That frame sums up the whole stream, so
 * it can be fetched only after the flush and before the encoder is closed. Each way out after a
 * successful lame_init closes the encoder once.
 */
#include "mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>

#include "pcm16.h"

bool Mp3Encoder::Encode(const std::vector<float>& stereo, std::vector<unsigned char>* out, std::string* error) {
  lame_t lame = lame_init();
  if (!lame) {
    *error = "lame_init failed";
    return false;
  }
  lame_set_in_samplerate(lame, 44100);
  lame_set_out_samplerate(lame, 44100);
  lame_set_num_channels(lame, 2);
  lame_set_mode(lame, JOINT_STEREO);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, 128);
  lame_set_quality(lame, 3);
  lame_set_bWriteVbrTag(lame, 1);  // the Info frame with the gapless figures
  lame_set_write_id3tag_automatic(lame, 0);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    *error = "lame_init_params failed";
    return false;
  }

  const size_t chunk = 4096;
  std::vector<short> pcm(2 * chunk);
  // LAME's worst case for one call, 1.25 bytes a frame plus 7200: 4096 * 5 / 4 + 7200 = 12320
  // bytes.
  std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
  size_t frames = stereo.size() / 2;
  out->clear();
  for (size_t at = 0; at < frames; at += chunk) {
    size_t n = std::min(chunk, frames - at);
    // `at` counts frames, so the block starts at float 2 * at; the last block may be shorter.
    for (size_t i = 0; i < 2 * n; ++i) pcm[i] = ToPcm16(stereo[2 * at + i]);
    int bytes = lame_encode_buffer_interleaved(lame, pcm.data(), static_cast<int>(n), buffer.data(),
                                               static_cast<int>(buffer.size()));
    if (bytes < 0) {
      lame_close(lame);
      *error = "lame_encode_buffer_interleaved failed";
      return false;
    }
    out->insert(out->end(), buffer.begin(), buffer.begin() + bytes);
  }
  int bytes = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
  if (bytes < 0) {
    lame_close(lame);
    *error = "lame_encode_flush failed";
    return false;
  }
  out->insert(out->end(), buffer.begin(), buffer.begin() + bytes);

  // The stream began with a placeholder frame; put the finished Info frame there.
  unsigned char tag[2880];
  size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  lame_close(lame);
  // Keeps the copy below inside *out, whose length it does not change.
  if (tagSize == 0 || tagSize > out->size()) {
    *error = "no Info frame";
    return false;
  }
  std::copy(tag, tag + tagSize, out->begin());
  return true;
}
