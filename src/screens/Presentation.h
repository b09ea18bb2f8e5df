#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/Widget.h"
#include "kernel/Handle.h"
#include "kernel/Spline.h"

class FormattedText;
class TiXmlElement;

// One scene of the presentation, driven and drawn by the presentation itself.
class PresentationStep {
 public:
  virtual ~PresentationStep() = default;
  // Prepares the step; every step is started when the sequence is built.
  virtual void Start() = 0;
  virtual void Update(float dt) = 0;
  virtual void Draw() = 0;
  virtual bool IsDone() const = 0;
  // The step becomes the shown one, or is replaced by the next (under the opaque veil).
  virtual void Enter() {}
  virtual void Leave() {}
  // The title drawn over the step; none by default.
  virtual FormattedText* Title() { return nullptr; }
  // How far the step has run, 0..1 (its titles zoom in by it).
  virtual float Progress() const { return 0.0f; }
};

// The widgets the steps drive, found by layer and name. A widget that is missing is
// reported once (per layer and name, for the program's life) and answered as null, so that
// the step that needs it can pass over itself.
class PresentationTargets {
 public:
  static Widget* Find(const std::string& layerName, const std::string& widgetName);
  // Forgets which misses were reported (tests).
  static void ForgetReports();
};

// The self-running show of the play modes: the fairy asks (state 1), then seven steps run
// with a title that zooms in and a white veil between them (state 2), then it posts
// "ClosePresentation" every frame until its layer's script takes it away (state 3).
class Presentation : public Widget {
 public:
  enum State { kIdle = 0, kAsking = 1, kRunning = 2, kClosing = 3 };

  explicit Presentation(const std::string& name);
  Presentation(const std::string& name, const TiXmlElement& element);
  ~Presentation() override;

  // The presentation takes no press.
  bool MouseDown(const Point& /*p*/) override { return false; }
  void MouseDoubleClick(const Point& /*p*/) override {}
  void Update(float dt) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  void SetState(int k);
  // Replaces the steps by the seven of the show, starts each and uploads the show's
  // pictures.
  void BuildSteps();
  void DrawTitle();

  // The title rows' zoom and opacity at a step's progress, as drawn (zoom never below 1,
  // opacity 0..1).
  float TitleScaleAt(float progress) const;
  float TitleAlphaAt(float progress) const;
  // The veil's alpha now (0..255), whether or not the veil widget exists.
  int VeilAlpha() const { return veilAlpha_; }
  PresentationStep* CurrentStep() const;

  int state = kIdle;
  std::vector<std::unique_ptr<PresentationStep>> steps;
  int stepIndex = -1;
  float fadeTime = 0.5f;
  float fadeTimer = 0.0f;
  Handle<Widget> veil;
  SplinePath<float> titleScale;
  SplinePath<float> titleAlpha;
  // How much faster than real time the show runs (the layer element's "timeScale").
  float timeScale = 1.0f;

 private:
  void SetVeilAlpha(int alpha);
  void Ask();
  // The seven steps of the show, not started.
  static std::vector<std::unique_ptr<PresentationStep>> MakeSteps();
  // Read when first drawn, the titles' fonts (the game's largest among them) would hold up
  // the show's first frame: "PreparePresentation", sent before the fade into the show, has
  // them decoded and uploaded while the screen is black.
  void PrepareTitleFonts();

  int veilAlpha_ = 0;
};

// Enters "Presentation" into the widget factory (when absent).
void RegisterPresentationFactory();
