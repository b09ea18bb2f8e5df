/*
 * Cuts a loaded picture into a grid of fixed-size chunk textures, each backed by its own pixel
 * buffer, and uploads, releases and draws them as one. CreateBigTextureFromElement sets the chunk
 * sides and the ignored cells from a resource element before calling Load, which rebuilds the
 * chunk list. Upload, Release and Draw then walk that list in the order Load built it. Each
 * chunk's texture record points into that chunk's pixel vector, so the chunks vector holds the
 * bytes every texture reads.
 */
#include "render/BigTexture.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "kernel/ErrorReport.h"
#include "kernel/XmlNumbers.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"

// Zero or negative means unset and gives 256; otherwise the value is clamped into kMinChunkSize ..
// kMaxPictureSide and then rounded up, so 100 becomes 128 and 5 becomes 16.
int BigTexture::ChunkSize(int requested) {
  if (requested <= 0) return 256;
  return NextPowerOfTwo(std::clamp(requested, kMinChunkSize, kMaxPictureSide));
}

bool BigTexture::Load(const std::string& path) {
  // Cleared before anything can fail, so a failed load leaves the big texture with no chunks and a
  // 0 x 0 grid.
  chunks.clear();
  rows = columns = 0;
  Texture picture;
  if (!picture.LoadPixels(path)) return false;
  const ImageInfo& image = picture.image;
  int width = image.width, height = image.height;
  size_t bpp = size_t(image.bytesPerPixel);
  if (chunkWidth <= 0 || chunkHeight <= 0) return false;
  // A chunk larger than the picture would only hold padding: 64 MiB for a 1-pixel picture
  // asking for 4096 x 4096.
  chunkWidth = std::min(chunkWidth, std::max(kMinChunkSize, NextPowerOfTwo(width)));
  chunkHeight = std::min(chunkHeight, std::max(kMinChunkSize, NextPowerOfTwo(height)));
  // Ceiling division: a 600-pixel-wide picture with 256-pixel chunks gives 2 full columns plus 1
  // partial one, so 3.
  columns = width / chunkWidth + (width % chunkWidth ? 1 : 0);
  rows = height / chunkHeight + (height % chunkHeight ? 1 : 0);

  // Chunks copy straight out of the loaded picture; cells beyond it stay transparent black.
  const uint8_t* source = ImageScratch().Data();
  size_t sourceRow = size_t(width) * bpp;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      // Skipped cells get no entry at all, so chunks can hold fewer than rows x columns entries
      // and an index into it is not a cell number; each chunk carries its own x and y.
      if (ignored.count(std::make_pair(i, j))) continue;
      Chunk chunk;
      chunk.x = j * chunkWidth;
      chunk.y = i * chunkHeight;
      // Zero-filled first, so the part of an edge chunk beyond the picture keeps zero bytes.
      chunk.pixels.assign(size_t(chunkWidth) * chunkHeight * bpp, 0);
      // Edge chunks copy only what is left of the picture: with width 600 and chunk width 256, the
      // third column copies 600 - 512 = 88 pixels per row.
      int copyWidth = std::min(chunkWidth, width - chunk.x);
      int copyRows = std::min(chunkHeight, height - chunk.y);
      for (int r = 0; r < copyRows; ++r)
        std::memcpy(&chunk.pixels[size_t(r) * chunkWidth * bpp],
                    source + size_t(chunk.y + r) * sourceRow + size_t(chunk.x) * bpp,
                    size_t(copyWidth) * bpp);
      chunk.texture = std::make_unique<Texture>();
      ImageInfo& record = chunk.texture->image;
      record.width = chunkWidth;
      record.height = chunkHeight;
      record.bytesPerPixel = image.bytesPerPixel;
      record.hasAlpha = image.hasAlpha;
      record.pixels = chunk.pixels.data();  // borrowed: the big texture keeps the buffer
      record.ownsPixels = false;
      chunks.push_back(std::move(chunk));
    }
  }
  return true;
}

void BigTexture::Upload() {
  for (Chunk& chunk : chunks)
    GetRenderDevice().UploadTextureFrom(*chunk.texture, chunk.pixels.data());
}

void BigTexture::Release() {
  for (Chunk& chunk : chunks) chunk.texture->Release();
}

void BigTexture::Draw(int x, int y) {
  RenderDevice& device = GetRenderDevice();
  for (Chunk& chunk : chunks) {
    chunk.texture->Bind();
    // Each chunk is drawn at the full chunk size, padding included, offset by its place in the
    // grid.
    device.DrawRect(x + chunk.x, y + chunk.y, chunkWidth, chunkHeight);
  }
}

BigTexture* CreateBigTextureFromElement(const TiXmlElement* element) {
  // Only a missing element or path gives nullptr; a picture that fails to load still yields an
  // object with no chunks.
  if (!element || !element->Attribute("path")) return nullptr;
  BigTexture* big = new BigTexture();
  big->chunkWidth =
      BigTexture::ChunkSize(BoundedIntAttribute(element, "chunkWidth", INT_MIN, INT_MAX, 0));
  big->chunkHeight =
      BigTexture::ChunkSize(BoundedIntAttribute(element, "chunkHeight", INT_MIN, INT_MAX, 0));
  for (const TiXmlElement* e = element->FirstChildElement("ignore"); e;
       e = e->NextSiblingElement("ignore")) {
    // A repeated row and column pair collapses into one set entry.
    int row = 0, col = 0;
    // An ignored cell needs both its row and its column.
    if (e->QueryIntAttribute("row", &row) == TIXML_SUCCESS &&
        e->QueryIntAttribute("col", &col) == TIXML_SUCCESS)
      big->ignored.emplace(row, col);
  }
  // Load runs last because it reads the chunk sides and the ignored set filled in above.
  big->Load(element->Attribute("path"));
  return big;
}
