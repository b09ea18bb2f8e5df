#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Points around which particles are born (a card of the differences levels owns one and
// hands it to its effect with ParticleEffect::SetSpawnPoints).
struct ParticleCloudPoint {
  int32_t x = 0;
  int32_t y = 0;
};

class ParticlePointCloud {
 public:
  // Reads the binary file: radius, count, then count (x, y) pairs, all little-endian
  // 32-bit signed integers. A missing file leaves the cloud as it was without a report;
  // a file whose count does not match its size (or is negative), or whose radius or points
  // lie beyond 10,000 (a negative radius too), is reported and leaves the cloud empty.
  // True when points were read.
  bool Load(const std::string& path);
  // The same from bytes already in memory (no report); false on a bad layout.
  bool Parse(const std::string& bytes);

  std::vector<ParticleCloudPoint> points;
  int32_t radius = 0;
};
