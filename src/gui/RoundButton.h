#pragma once
#include <string>
#include <vector>

#include "gui/GuiTextures.h"
#include "render/Texture.h"
#include "gui/Widget.h"
#include "render/Effects.h"

class TiXmlElement;
class ParticleEffect;

// The part of a padded texture that its picture covers.
struct TextureRegion {
  float width = 0, height = 0;
  float uLeft = 0, uRight = 0, vBottom = 0, vTop = 0;
  static TextureRegion FromTexture(const Texture2D* texture);
};
// The region with its lower-left corner at (x, y), with whatever texture is bound.
void DrawTextureRegion(const TextureRegion& region, float x, float y);

// Is p inside the circle of radius r around centre?
bool InCircle(const Point& p, const Point& centre, int r);

// A ball-shaped button: a core picture (optionally turned and filled from below by a second
// core), a caption that breathes and glows while hovered, a shading layer that changes while
// pressed, an optional board behind it and two optional particle effects. The hit area is
// the circle inscribed in the core picture. Posts (name, "down") and (name, "press").
class RoundButton : public Widget {
 public:
  RoundButton(const std::string& name, const TiXmlElement& element);
  ~RoundButton() override;

  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  // The rectangle of the core picture; the hit circle rests on its lower-left corner.
  void SetBallRect(const IntRect& rect);

  Texture2D* shadowNormalTexture = nullptr;
  Texture2D* shadowPressedTexture = nullptr;
  Texture2D* textTexture = nullptr;
  Texture2D* shadowTextTexture = nullptr;
  Texture2D* boardTexture = nullptr;
  int boardX = 0, boardY = 0;
  TextureRegion shadowNormalRegion, shadowPressedRegion, textRegion, shadowTextRegion,
      boardRegion;
  int radius = 0;
  int centreX = 0, centreY = 0;
  bool enabled = true;
  float pressPhase = 0.0f;
  float pressShiftX = 0.0f, pressShiftY = 0.0f;
  int pressAlpha = 0;  // 0..255
  float angle = 0.0f;
  bool rotated = false;
  bool releasing = false;
  float wobblePhase = 0.0f;
  EffectList ballEffects;
  ParticleEffect* ballEffect = nullptr;
  ParticleEffect* hoverEffect = nullptr;
  float glow = 0.0f;
  Texture2D* core2Texture = nullptr;
  TextureRegion core2Region;
  float blendFactor = 0.0f;
  int textOffsetX = 0, textOffsetY = 0;
  int pressOffsetX = 0, pressOffsetY = 0;
  Texture2D* coreTexture = nullptr;
  TextureRegion coreRegion;

 private:
  // The texture of a layer-file name, kept alive with the button.
  Texture2D* Hold(const char* textureName, TextureRegion* region);
  ParticleEffect* StartEffect(const char* effectName);

  std::vector<GuiTexture> holders_;
};
