#pragma once
#include <memory>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "render/Texture.h"

class TiXmlElement;

// A picture larger than one texture should be, cut into a grid of chunk textures
// (chunkWidth x chunkHeight, powers of two). Cells named as ignored get no texture. The chunk
// pixels stay in memory, so the chunks can be uploaded again after a release.
class BigTexture {
 public:
  struct Chunk {
    std::unique_ptr<Texture> texture;
    std::vector<uint8_t> pixels;  // chunkWidth x chunkHeight BGRA, rows from the bottom
    int x = 0, y = 0;             // offset from the big texture's origin
  };

  BigTexture() = default;
  // Loads the picture and cuts it into chunks; false (no chunks) when it cannot be read.
  // Chunk sides larger than the picture's (rounded up to a power of two) come down to it.
  bool Load(const std::string& path);
  void Upload();
  void Release();
  // Every chunk at (x, y) plus its offset, in the current colour.
  void Draw(int x, int y);

  // A size from the resource list: above 0 held to 16 .. the largest picture side and
  // rounded up to a power of two, else 256 (a 1-pixel chunk would make a texture per pixel,
  // a huge one gigabytes per chunk).
  static int ChunkSize(int requested);
  static constexpr int kMinChunkSize = 16;

  int chunkWidth = 256, chunkHeight = 256;
  int rows = 0, columns = 0;
  std::vector<Chunk> chunks;  // row 0 first, columns left to right
  std::set<std::pair<int, int>> ignored;  // (row, column)
};

// A "bigtexture" resource entry; nullptr without "path".
BigTexture* CreateBigTextureFromElement(const TiXmlElement* element);
