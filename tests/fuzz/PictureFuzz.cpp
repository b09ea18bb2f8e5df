// PNG, JPEG and TGA pictures: the decoders, the size query and the padding after them. The
// first byte chooses the reader, the rest is the file.
#include "FuzzSupport.h"
#include "render/ImageFiles.h"
#include "render/ImageInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"input.png", "input.jpg", "input.tga"};
  const std::string name = kNames[data[0] % 3];
  const std::string path = fuzz::WriteInput(data + 1, size - 1, name);
  GfxFileInfoCache().clear();
  ImageInfo size_only;
  ReadImageInfo(size_only, path);
  ImageInfo image;
  if (LoadImageFile(image, path)) PadImageToPowerOfTwo(image);
  fuzz::ForgetReports();
  return 0;
}
