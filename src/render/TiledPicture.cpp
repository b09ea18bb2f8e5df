#include "render/TiledPicture.h"

#include <cstring>

#include "render/ImageFiles.h"
#include "render/RenderDevice.h"

namespace {

// Copies the w x h part at (x, y) of a picture width pixels wide to target, row by row. The
// target may be the picture's own start: row r moves from ((y + r) * width + x) to r * w,
// never past a row not yet moved.
void CopyPart(const uint8_t* picture, int width, int x, int y, int w, int h, uint8_t* target) {
  const size_t rowBytes = size_t(w) * 4;
  for (int r = 0; r < h; ++r)
    std::memmove(target + size_t(r) * rowBytes, picture + (size_t(y + r) * width + x) * 4, rowBytes);
}

// A tile re-made on demand (after a device release) decodes the picture again and keeps
// only its own part, moved to the start of the image scratch buffer.
class PictureTile : public Texture2D {
 public:
  PictureTile(const std::string& path, int x, int y, int w, int h) : x_(x), y_(y) {
    sourcePath = path;
    imageWidth = paddedWidth = w;
    imageHeight = paddedHeight = h;
  }

  // Describes the tile as a loaded 4-byte picture of its own size.
  void DescribeImage() {
    image.width = paddedWidth;
    image.height = paddedHeight;
    image.bytesPerPixel = 4;
    image.hasAlpha = true;  // as every 2D texture: uploaded with an alpha channel
  }

 protected:
  bool LoadFromSource() override {
    const std::string path = sourcePath;
    if (!LoadPixels(path)) return false;
    const int pictureWidth = image.width, pictureHeight = image.height;
    if (image.bytesPerPixel != 4 || x_ + paddedWidth > pictureWidth ||
        y_ + paddedHeight > pictureHeight)
      return false;
    uint8_t* pixels = ImageScratch().Data();
    CopyPart(pixels, pictureWidth, x_, y_, paddedWidth, paddedHeight, pixels);
    DescribeImage();
    return true;
  }

 private:
  int x_, y_;
};

}  // namespace

std::vector<int> TiledPicture::PowerOfTwoParts(int n) {
  std::vector<int> parts;
  for (int bit = 30; bit >= 0; --bit)
    if (n > 0 && (n >> bit) & 1) parts.push_back(1 << bit);
  return parts;
}

bool TiledPicture::Load(const std::string& path) {
  tiles.clear();
  width = height = 0;
  Texture picture;
  if (!picture.LoadPixels(path)) return false;
  if (picture.image.bytesPerPixel != 4) return false;
  width = picture.image.width;
  height = picture.image.height;
  const uint8_t* source = ImageScratch().Data();
  std::vector<uint8_t> part;
  int y = 0;
  for (int h : PowerOfTwoParts(height)) {
    int x = 0;
    for (int w : PowerOfTwoParts(width)) {
      part.resize(size_t(w) * h * 4);
      CopyPart(source, width, x, y, w, h, part.data());
      auto tile = std::make_unique<PictureTile>(path, x, y, w, h);
      tile->DescribeImage();
      GetRenderDevice().UploadTextureFrom(*tile, part.data());
      tiles.push_back({std::move(tile), x, y});
      x += w;
    }
    y += h;
  }
  picture.image.MarkUnloaded();
  return true;
}

void TiledPicture::Draw(int x, int y) {
  for (Tile& tile : tiles) {
    tile.texture->Bind();
    tile.texture->DrawAt(Point(x + tile.x, y + tile.y));
  }
}

void TiledPicture::Release() {
  for (Tile& tile : tiles) tile.texture->Release();
}
