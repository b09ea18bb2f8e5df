#pragma once
#include <memory>
#include <string>
#include <vector>

#include "render/Texture.h"

// A picture cut into power-of-two textures that cover it exactly: its width and its height
// are split into their powers of two (800 = 512 + 256 + 32), so no texture holds padding. A
// full-window picture then takes its own size on the device, not the next power of two
// squared (800 x 600: 1.8 MiB instead of 4). Each tile is drawn at 1:1 with point sampling,
// so the picture draws the same as one padded texture would.
class TiledPicture {
 public:
  // One tile: its texture (own size = padded size) and where it stands in the picture
  // (from the lower-left corner).
  struct Tile {
    std::unique_ptr<Texture2D> texture;
    int x = 0, y = 0;
  };

  // Decodes the picture once and uploads its tiles; false (no tiles) when it cannot be read
  // (the image loader has reported it).
  bool Load(const std::string& path);
  // Every tile at 1:1 with the picture's lower-left corner at (x, y), in the current colour.
  void Draw(int x, int y);
  // Frees the tiles' device textures; a later Draw makes each again from the file.
  void Release();

  // The powers of two that make up n, largest first (none for n <= 0).
  static std::vector<int> PowerOfTwoParts(int n);

  int width = 0, height = 0;
  std::vector<Tile> tiles;
};
