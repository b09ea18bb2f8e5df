#pragma once
#include <memory>
#include <set>
#include <string>

#include "gui/Widget.h"
#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"

class ParticleEffect;
class Texture2D;
class TiXmlElement;

// The key-found panel over a completed hidden-object level: the realm's key fades in over
// the scene (the earth fairy explains it), pulses until clicked, then flies to the middle
// of the screen with a flame while the scene darkens, and stands there in its aura while
// the fairy congratulates. Closing her hint posts "FinishISpyLevelComplete". It takes
// every press while shown.
//
// Messages: "StartISpyLevelComplete" (integer realm; writes the level's log line first),
// "KeyClicked", "CloseISpyLevelComplete".
class ISpyLevelComplete : public PointerlessWidget {
 public:
  enum State { kIdle = 0, kAppearing = 1, kWaiting = 2, kFlying = 3, kShown = 4 };

  ISpyLevelComplete(const std::string& name, const TiXmlElement& element);
  explicit ISpyLevelComplete(const std::string& name);
  ~ISpyLevelComplete() override;

  bool MouseDown(const Point& p) override;
  void Draw() override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  // Loads the realm's key and aura (none outside 0..3) and lets the key appear.
  void Start(int realm);
  // Whether the key, drawn as it stands, shows a pixel within 5 pixels of the point.
  bool KeyHit(const Point& p) const;
  // The line the HTML log gets for a finished level.
  static std::string LogLine(int completedLevels, float levelTime, int hintsUsed);

  int state = kIdle;
  int realm = -1;
  std::unique_ptr<Texture2D> key, aura;
  float auraAlpha = 0.0f;
  Point corner, centre;
  float angle = 0.0f;
  float xZoom = 1.0f, yZoom = 1.0f;
  float keyAlpha = 0.0f;
  Handle<Widget> blackScreen;
  Handle<ParticleEffect> appearEffect;
  SplinePath<float> xCurve, yCurve, angleCurve, xZoomCurve, yZoomCurve;
  Handle<ParticleEffect> moveEffect;
  Handle<ParticleEffect> glowEffect;
  float timer = 0.0f;
  float glowPhase = 0.0f;

 protected:
  virtual void PlaySample(const std::string& sample);

 private:
  void KeyClicked();
  void UpdateFlight(float dt);
  void EndFlight();
  void ExplainKey();
  void Congratulate();
  void SetBlackScreenAlpha(int alpha);
  void WriteLogLine();
  ParticleEffect* StartEffect(const std::string& name, const Point& at);
  void DrawKey(int alpha) const;
  void ReportOnce(const std::string& text);

  std::set<std::string> reported_;
};
