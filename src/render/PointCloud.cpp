#include "render/PointCloud.h"

#include <cstring>

#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

int32_t ReadInt32(const std::string& bytes, size_t offset) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool ParticlePointCloud::Parse(const std::string& bytes) {
  if (bytes.size() < 8) return false;
  const int32_t r = ReadInt32(bytes, 0);
  const int32_t count = ReadInt32(bytes, 4);
  if (count < 0 || (bytes.size() - 8) / 8 < static_cast<size_t>(count)) return false;
  radius = r;
  points.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    points[i].x = ReadInt32(bytes, 8 + 8 * static_cast<size_t>(i));
    points[i].y = ReadInt32(bytes, 12 + 8 * static_cast<size_t>(i));
  }
  return true;
}

bool ParticlePointCloud::Load(const std::string& path) {
  std::string bytes;
  if (!Files::ReadWholeFile(Files::ResolvePath(path), bytes)) return false;
  if (!Parse(bytes)) {
    points.clear();
    radius = 0;
    ReportError(W("Облако точек"), W("Неверный файл облака точек: ") + path);
    return false;
  }
  return !points.empty();
}
