#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui/Widget.h"
#include "kernel/Handle.h"
#include "kernel/Spline.h"
#include "gui/GuiTextures.h"

class TiXmlElement;
class FormattedText;
class Texture2D;

// One credits line: an optional picture centred on (x, y) and an optional formatted text
// spelled out by lights, shown for time seconds.
struct CreditsLabel {
  GuiTexture picture;
  const FormattedText* text = nullptr;
  float time = 0.0f;
  int x = 0, y = 0;
};

// A drifting, twinkling light that now and then flies into a letter of a label and back.
struct CreditsParticle {
  // As a light.
  SplinePath<float> pathX, pathY, wobble;
  float pathPhase = 0.0f, pathSpeed = 0.0f;
  float size = 0.0f, twinkle = 0.0f, twinkleRate = 0.0f;
  float x = 0.0f, y = 0.0f, scale = 0.0f;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  // As a letter.
  bool letter = false;
  std::string character, font;
  SplinePath<float> flightX, flightY;
  float flightXPos = 0.0f, flightYPos = 0.0f;  // starts at the light, then where it flies
  float halfWidth = 0.0f, halfHeight = 0.0f;
  float progress = 0.0f, speed = 0.0f;
  float glow = 0.0f, glowRate = 0.0f;

  static CreditsParticle MakeLight();
  void NewColour();
  void UpdateLight(float dt, float visibility);
  // Label time T and countdown C of the label it spells.
  void UpdateLetter(float dt, float T, float C);
};

// The credits: lights drifting over the title screen's moving background; each label's
// letters are formed by lights that fly in and back. A press fades the screen out, after
// which "Exit" is posted every frame.
class Credits : public Widget {
 public:
  static constexpr int kParticles = 400;

  Credits(const std::string& name, const TiXmlElement& element);
  ~Credits() override;

  bool MouseDown(const Point& p) override;
  void MouseDoubleClick(const Point& /*p*/) override {}
  void Update(float dt) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  const std::vector<CreditsLabel>& Labels() const { return labels_; }
  std::vector<CreditsParticle>& Particles() { return particles_; }
  int NextParticle() const { return nextParticle_; }
  int CurrentLabel() const { return current_; }
  float Countdown() const { return countdown_; }
  float Visibility() const { return visibility_; }
  // The label picture's alpha factor at the current countdown.
  float PictureFactor() const;

 private:
  void Restart();
  void MakeLights();
  void ShowLabel(int index);
  void DrawLight(const CreditsParticle& particle);
  void DrawLetter(const CreditsParticle& particle, bool glow);

  std::vector<CreditsLabel> labels_;
  std::vector<CreditsParticle> particles_;
  int nextParticle_ = 0;
  int current_ = 0;
  float countdown_ = 0.0f;
  float visibility_ = 0.0f;
  bool fadingIn_ = true;
  Texture2D* light_ = nullptr;  // "#CreditsLight", the resource manager's
  Handle<Widget> background_;   // the title screen's "zMenu"
};
