#pragma once
#include <array>
#include <string>

#include "gui/Widget.h"
#include "kernel/Handle.h"
#include "render/Effects.h"

class TiXmlElement;
class Texture2D;
class ParticleEffect;

// The closing picture after the last level: a town under a dusk sky with a sun, drifting
// clouds and chimney smoke, the fairy seated and changing her pose now and then, and on the
// right a black panel in which the epilogue scrolls up while five flames wander over it. A
// press or any key posts "Continue" for the layer's script.
class FinalScreen : public PointerlessWidget {
 public:
  static constexpr float kPanelLeft = 515.0f;
  static constexpr float kScrollSeconds = 120.0f;
  // Where she sits on the ledge: far enough from the frame's left edge that her open wings
  // stay inside it.
  static constexpr float kSeatX = 64.0f, kSeatY = 111.0f;
  static constexpr const char* kSeatedLoop = "001 Siting  02";
  static constexpr const char* kPoses[2] = {"001 Siting   add   01  1", "001 Siting  add2  01"};

  struct Cloud {
    float x = 0.0f, y = 0.0f;
    Texture2D* picture = nullptr;
    float speed = 0.0f;
  };
  // A flame over the panel: its place and strength are sums of three sines of its clock.
  struct Flame {
    Handle<ParticleEffect> effect;  // the flame list keeps the effect
    float t = 0.0f;
    float ax1 = 0, ax2 = 0, ax3 = 0, ay1 = 0, ay2 = 0, ay3 = 0, as1 = 0, as2 = 0, as3 = 0;
    float X() const;
    float Y() const;
    float Strength() const;
  };

  FinalScreen(const std::string& name, const TiXmlElement& element);
  explicit FinalScreen(const std::string& name);
  ~FinalScreen() override;

  bool MouseDown(const Point& p) override;
  void Update(float dt) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  // One step of the epilogue's scroll (a 120-second cycle).
  void AdvanceScroll(float dt);

  Texture2D* sky = nullptr;
  Texture2D* town = nullptr;
  Texture2D* cloudPictures[2] = {nullptr, nullptr};
  Texture2D* frame = nullptr;
  std::array<Cloud, 6> clouds;
  EffectList sunEffects;
  EffectList flameEffects;
  std::array<Flame, 5> flames;
  float scrollPhase = 0.0f;
  float clock = 0.0f;
  float poseCountdown = 0.0f;

 private:
  void UpdateClouds(float dt);
  void UpdateFlames(float dt);
  void UpdatePose(float dt);
  void DrawClouds();
  void DrawEpilogue();
};
