#include "render/PointCloud.h"

#include "kernel/ByteReader.h"
#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

bool ParticlePointCloud::Parse(const std::string& bytes) {
  if (bytes.size() < 8) return false;
  const int32_t r = ByteReader::Int32At(bytes, 0);
  const int32_t count = ByteReader::Int32At(bytes, 4);
  if (count < 0 || (bytes.size() - 8) / 8 < static_cast<size_t>(count)) return false;
  radius = r;
  points.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    points[i].x = ByteReader::Int32At(bytes, 8 + 8 * static_cast<size_t>(i));
    points[i].y = ByteReader::Int32At(bytes, 12 + 8 * static_cast<size_t>(i));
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
