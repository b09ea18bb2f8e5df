// Point-cloud files of the particle effects.
#include "FuzzSupport.h"
#include "render/PointCloud.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParticlePointCloud cloud;
  cloud.Load(fuzz::WriteInput(data, size, "cloud.bin"));
  fuzz::ForgetReports();
  return 0;
}
