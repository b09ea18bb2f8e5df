/*
 * Reads a spawn-point cloud from a binary file or from memory and checks every value before
 * storing any of it. Parse commits radius and points only after the whole layout is valid; Load
 * adds file access and the error report.
 */
#include "render/PointCloud.h"

#include "kernel/ByteReader.h"
#include "kernel/ErrorReport.h"
#include "kernel/XmlNumbers.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {
// Spawn points and their radius are screen offsets: anything beyond is a broken file (and
// would overflow the spawn arithmetic).
bool OnScreenScale(int32_t value) {
  return value >= -NumberLimits::kCoordinate && value <= NumberLimits::kCoordinate;
}
}  // namespace

bool ParticlePointCloud::Parse(const std::string& bytes) {
  if (bytes.size() < 8) return false;
  const int32_t r = ByteReader::Int32At(bytes, 0);
  const int32_t count = ByteReader::Int32At(bytes, 4);
  // Dividing the remaining size avoids overflowing 8 * count: 24 bytes allow at most 2 points.
  if (count < 0 || (bytes.size() - 8) / 8 < static_cast<size_t>(count)) return false;
  if (r < 0 || !OnScreenScale(r)) return false;
  std::vector<ParticleCloudPoint> read(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    read[i].x = ByteReader::Int32At(bytes, 8 + 8 * static_cast<size_t>(i));
    read[i].y = ByteReader::Int32At(bytes, 12 + 8 * static_cast<size_t>(i));
    if (!OnScreenScale(read[i].x) || !OnScreenScale(read[i].y)) return false;
  }
  // Nothing is assigned until every point passes, so a failed Parse leaves the cloud as it was.
  radius = r;
  points = std::move(read);
  return true;
}

bool ParticlePointCloud::Load(const std::string& path) {
  std::string bytes;
  const Files::ReadResult read = Files::ReadWholeFile(Files::ResolvePath(path), bytes);
  // A file that cannot be read for any reason but size fails silently; an oversized one is
  // reported below.
  if (!read && !read.TooLarge()) return false;
  if (!read || !Parse(bytes)) {
    points.clear();
    radius = 0;
    ReportError(W("Облако точек"), W("Неверный файл облака точек: ") + path);
    return false;
  }
  // A valid file with a count of 0 still returns false.
  return !points.empty();
}
