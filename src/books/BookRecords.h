#pragma once
#include <string>

#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "render/Mesh.h"
#include "render/ResourceManager.h"

class ParticleEffect;

// The records of the book menu: one per book, one per chapter icon, the motes round the
// centre ring and the flying pieces of a broken lock.

// Where a texture lies in its picture: horizontal and vertical texture ranges.
struct TextureRegion {
  float uLeft = 0.0f, uRight = 1.0f, vBottom = 0.0f, vTop = 1.0f;
  bool operator==(const TextureRegion& o) const {
    return uLeft == o.uLeft && uRight == o.uRight && vBottom == o.vBottom && vTop == o.vTop;
  }
};

// One book of the menu. It owns its front-cover mesh (a device buffer), so it can only be
// moved, never copied: no buffer is ever released twice.
struct BookElement {
  BookElement() = default;
  BookElement(BookElement&&) = default;
  BookElement& operator=(BookElement&&) = default;
  BookElement(const BookElement&) = delete;
  BookElement& operator=(const BookElement&) = delete;

  Point position;  // lower-left corner of the flat picture (y up)
  bool available = false;
  bool unlocking = false;
  float unlockProgress = 0.0f;
  float fade = 1.0f;
  float glowTimer = 10.0f;
  float openProgress = 0.0f;
  float lockJiggle = 0.0f;
  float shake = 0.0f;
  float wobble = 0.0f;
  float lift = 0.0f;
  int lockShift = 0;
  Point borderOffset;

  // Each texture is empty when it did not load; the drawing then leaves it out.
  TextureRef picture, lightPicture, coverTexture, ornamentLeft, ornamentRight, borderPicture;
  // The names they were asked for, as the file gives them (the light name derived).
  std::string pictureName, lightPictureName, coverName, ornamentLeftName, ornamentRightName,
      borderName;
  std::string frontMeshPath;
  Mesh frontMesh;

  // Locked books are drawn grey with their straps and lock.
  bool Locked() const { return !available; }
};

// One chapter icon on the menu; the n-th icon stands for page n.
struct IconButton {
  IconButton() = default;
  IconButton(IconButton&&) = default;
  IconButton& operator=(IconButton&&) = default;
  IconButton(const IconButton&) = delete;
  IconButton& operator=(const IconButton&) = delete;

  // The cell of the 4 x 4 icon atlas for texId: column texId % 4, row texId / 4 from the top.
  static TextureRegion RegionOf(int texId);

  IntRect rect;  // also the hit rectangle
  TextureRef shadowPicture, pressedShadowPicture, substratePicture, iconsPicture;
  float glow = 0.0f;
  float phase = 0.0f;
  float speed = 5.0f;
  bool pressed = false, hovered = false, pulsing = false;
  TextureRegion iconRegion;
  Point pressOffset{2, -2};
  std::string name = "IconButton";
  Point progressPosition;
  float progressAngle = 0.0f;
  int buttonId = 0;
  bool active = false;
};

// A glowing mote round the centre ring.
struct LightMote {
  float homeX = 0.0f, homeY = 0.0f;
  float t = 0.0f;      // clock
  float speed = 1.0f;  // clock units per second
  float a = 0.0f, b = 0.0f;
  float fx = 1.0f, fy = 1.0f;

  // A new mote on the ring round the screen centre, from the game's generator.
  static LightMote Random();
  void Update(float dt) { t += speed * dt; }
  // Its place and opacity (0..25) at its clock.
  float X() const;
  float Y() const;
  int Opacity() const;
};

// A flying piece of a broken lock: its own picture, or a cell of "#LockPieces".
struct LockPiece {
  float x = 0.0f, y = 0.0f;
  float startX = 0.0f, startY = 0.0f;
  float vx = 0.0f, vy = 0.0f;
  float acceleration = 0.0f;
  float angle = 0.0f;  // degrees
  float spin = 0.0f;   // degrees per second
  TextureRegion region;
  float opacity = 255.0f;
  float life = 0.0f;
  // One of the widget's own pictures (a clasp half); null: the atlas cell.
  Texture2D* picture = nullptr;
  // A flame riding the piece (one of the widget's effects), or none.
  Handle<ParticleEffect> effect;
};
