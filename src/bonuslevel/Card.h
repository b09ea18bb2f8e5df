#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Point.h"
#include "render/PointCloud.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

// A difference's hit mask, as large as its patch, which may be at most 256 x 256 pixels:
// column groups of eight pixels, each a byte per row. Local pixel (x, y) of the patch, y from
// the picture's bottom, is bit x % 8 of byte (x / 8) * height + y.
constexpr int kHitMaskSide = 256;
class HitMask {
 public:
  // width x height clear bits; false (and no bits) for a size beyond the side or negative.
  bool Reset(int width, int height);
  void Set(int x, int y) { bits_[Index(x, y)] |= uint8_t(1u << (x % 8)); }
  // False outside the mask.
  bool Bit(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && ((bits_[Index(x, y)] >> (x % 8)) & 1u);
  }
  // The byte of pixels 8 * group .. 8 * group + 7 in row y; 0 outside the mask.
  uint8_t Byte(int group, int y) const {
    return group >= 0 && y >= 0 && group < (width_ + 7) / 8 && y < height_ ? bits_[Index(8 * group, y)] : 0;
  }
  size_t ByteCount() const { return bits_.size(); }

 private:
  size_t Index(int x, int y) const { return size_t(x / 8) * size_t(height_) + size_t(y); }

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> bits_;
};

// One patch painted over the right copy of a card.
struct Difference {
  std::string texture;                 // file name under the differences folder
  // Decoded once at reading for the mask and the size; uploaded from its file when first
  // drawn (or when its level starts), no pixel copy kept. Differences naming the same file
  // share it.
  std::shared_ptr<Texture2D> picture;
  int x = 0, y = 0;                    // lower-left corner relative to a copy's corner
  int width = 0, height = 0;           // the picture's image size
  HitMask mask;
  bool found = false;
  float fadeTimer = 1.0f;
};

// One layer of a card's picture, drawn over the background.
struct CardLayer {
  TextureRef picture;
  int x = 0, y = 0;
  std::string effect;   // the appear effect, empty for none
  std::string emitter;  // its point cloud's file, empty for none
  // The point cloud, read from its file when first asked for: every card is read with the
  // screens, and a layer's appear effect runs only when the book shows it appearing.
  const ParticlePointCloud& EmitterPoints() const;

 private:
  // Held apart so that its address stays put while the card list grows: a running appear
  // effect keeps a pointer to it.
  std::unique_ptr<ParticlePointCloud> emitterPoints_ = std::make_unique<ParticlePointCloud>();
  mutable bool emitterRead_ = false;
};

struct Card {
  std::string name;
  std::string fileName;
  TextureRef background;  // its image size is the card's size for clicks
  std::vector<Difference> differences;
  std::vector<CardLayer> layers;

  int Width() const { return background ? background->imageWidth : 0; }
  int Height() const { return background ? background->imageHeight : 0; }
};

// The folder of the patch pictures.
extern const char* const kDifferencesFolder;

// The most cards a list and differences a card may have: a few times the game's own.
constexpr int kMaxCards = 64;
constexpr int kMaxCardDifferences = 50;

// Reads the card list (root, then the first "Card" and every following sibling whatever its
// name). Cards, differences and layers that lack a required attribute, patches that do not
// load or are larger than the mask, and cards without differences are reported; the first
// three are skipped. A list with more cards, or a card with more differences, than the
// limits is reported and gives no cards. Differences naming one file share its picture.
void ReadDifferences(const std::string& fileName, ResourceManager& resources,
                     std::vector<Card>& cards);
// Reads a card file into the card's background and layers. False when the file does not
// load (the card then keeps no background and no layers).
bool LoadCardFile(Card& card, const std::string& fileName, ResourceManager& resources);
// Loads the patch picture of difference.texture from the differences folder and builds its
// mask from the loaded pixels; the picture is uploaded on demand. False (reported) when it
// does not load or is larger than the mask.
bool LoadDifferencePicture(Difference& difference);

// The opaque part (alpha above 8) of a BGRA picture (rows from the bottom, rowPixels pixels
// a row) grown by two pixels on every side and clipped to width x height. False, with the
// mask cleared, when the picture is larger than the mask.
bool BuildHitMask(HitMask& mask, const uint8_t* bgra, int rowPixels, int width, int height);
// The same from the picture just loaded into the difference's texture (the image scratch
// buffer), before any other picture loads.
bool BuildHitMask(Difference& difference);
bool MaskBit(const HitMask& mask, int x, int y);

// Whether (px, py) hits the difference placed at the copy whose lower-left corner is corner:
// inside the patch's rectangle, and any mask bit within +-radius of it.
bool HitTest(const Difference& difference, Point corner, int px, int py, int radius);
