#pragma once
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace tone_test {

// Writes a mono 22050 Hz sine tone in the given libsndfile format. The tone has a whole
// number of cycles per second, so that it loops without a seam.
inline void WriteTone(const std::string& path, float hz, float seconds, int format) {
  const int rate = 22050;
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> frames(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i] = 0.3f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / rate);
  sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size()));
  sf_close(file);
}

}  // namespace tone_test
