#pragma once
#include <array>
#include <string>
#include <vector>

#include "gui/GuiTextures.h"
#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"
#include "screens/Presentation.h"

// A curve through the given keys with open-curve tangents.
SplinePath<float> PresentationCurve(const std::vector<float>& keys);

// Nothing but time: the zero-length first step only lets the veil come and go.
class DelayStep : public PresentationStep {
 public:
  explicit DelayStep(float seconds) : remaining(seconds) {}
  void Start() override {}
  void Update(float dt) override;
  void Draw() override {}
  bool IsDone() const override { return remaining <= 0.0f; }

  float remaining;
};

// The common part of the timed steps: time t of duration d, the title text's id and the
// widget the step drives, found at Start (the step is done at once without it).
class TimedStep : public PresentationStep {
 public:
  TimedStep(float duration, std::string titleId) : d(duration), titleId_(std::move(titleId)) {}
  bool IsDone() const override { return skipped_ || t >= d; }
  FormattedText* Title() override;
  float Progress() const override { return d > 0.0f ? t / d : 1.0f; }
  bool Skipped() const { return skipped_; }

  float t = 0.0f;
  float d;

 protected:
  // Looks the target up; a missing one makes the step skip itself.
  Widget* Target(const std::string& layerName, const std::string& widgetName);
  Widget* target() const { return target_.Get(); }
  void Advance(float dt) { t = std::min(t + dt, d); }

  Handle<Widget> target_;
  bool skipped_ = false;

 private:
  std::string titleId_;
};

// A scripted press: once, when the progress first reaches its threshold.
struct ScriptedPress {
  float threshold;
  Point at;
  bool done = false;
};

// A level layer drawn zoomed, with a drawn pointer that presses where it stands: the
// hidden-object level and the differences level.
class PointerStep : public TimedStep {
 public:
  PointerStep(float duration, std::string titleId, std::string layerName,
              const std::vector<float>& xKeys, const std::vector<float>& yKeys,
              std::vector<ScriptedPress> presses);
  void Draw() override;

  SplinePath<float> zoom, cursorX, cursorY;
  std::vector<ScriptedPress> presses;
  GuiTexture cursor;

 protected:
  // Gives the level widget each press that is due.
  void PressDue();

 private:
  std::string layerName_;
};

// The water hidden-object level: the pointer finds the last pieces and uses the items.
class ISpyStep : public PointerStep {
 public:
  ISpyStep();
  void Start() override;
  void Update(float dt) override;
  // The scene is not shown again: its pictures go.
  void Leave() override;
};

// The book menu breaking its locks one by one.
class BooksStep : public TimedStep {
 public:
  BooksStep();
  void Start() override;
  // The cards' and the differences level's pictures, shown two and three steps later, and
  // the book and card the cards step opens, come a few a frame meanwhile.
  void Enter() override;
  void Update(float dt) override;
  void Draw() override;

  SplinePath<float> zoom;
};

// A picture centred on the screen for half a second.
class PictureStep : public PresentationStep {
 public:
  explicit PictureStep(const std::string& pictureName);
  void Start() override { timer = 0.0f; }
  void Update(float dt) override;
  void Draw() override;
  bool IsDone() const override { return timer >= kDuration; }
  float Progress() const override { return timer / kDuration; }

  static constexpr float kDuration = 0.5f;
  float timer = 0.0f;
  GuiTexture picture;
};

// The chapter cards filling the open book layer by layer; its time runs on past its end
// while the veil comes in.
class CardsStep : public TimedStep {
 public:
  CardsStep();
  void Start() override;
  void Update(float dt) override;
  void Draw() override;

  SplinePath<float> zoom;
  float startMark = 0.0f;
};

// The differences level of the seventh card with two finds.
class DiffsStep : public PointerStep {
 public:
  DiffsStep();
  void Start() override;
  void Update(float dt) override;
};

// The click-to-start picture of the load screen.
class LoadScreenStep : public TimedStep {
 public:
  LoadScreenStep();
  void Start() override;
  void Update(float dt) override;
  void Draw() override;
};
