// The presentation's states, veil, step sequence and titles.
#include "screens/Presentation.h"

#include <algorithm>
#include <cmath>

#include "gui/WidgetFactory.h"
#include "kernel/Faerie.h"
#include "kernel/FrameLog.h"
#include "kernel/HintRequest.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "kernel/Vec3.h"
#include "kernel/Xml.h"
#include "render/FormattedText.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "screens/LoadScreen.h"
#include "screens/PresentationSteps.h"

namespace {

constexpr int kTitleKeys = 31;
constexpr float kRowStagger = 0.02f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

Presentation::Presentation(const std::string& name) : Widget(name) {
  // Over the first thirtieth of a step a row shrinks from ten times its size and becomes
  // opaque; then it pulses between 1 and 1.01.
  titleScale.addKey(10.0f);
  titleAlpha.addKey(0.0f);
  for (int i = 1; i < kTitleKeys; ++i) {
    titleScale.addKey(i % 2 == 1 ? 1.0f : 1.01f);
    titleAlpha.addKey(1.0f);
  }
  titleScale.CalculateGradient(false);
  titleAlpha.CalculateGradient(false);
}

Presentation::Presentation(const std::string& name, const TiXmlElement& element)
    : Presentation(name) {
  // Test runs play the show faster; the shipped layer leaves it at 1. Nonsense is ignored.
  float scale = 1.0f;
  if (ReadFloatAttribute(&element, "timeScale", scale) && scale > 0.0f && scale <= 100.0f)
    timeScale = scale;
}

Presentation::~Presentation() = default;

PresentationStep* Presentation::CurrentStep() const {
  if (stepIndex < 0 || stepIndex >= static_cast<int>(steps.size())) return nullptr;
  return steps[static_cast<size_t>(stepIndex)].get();
}

float Presentation::TitleScaleAt(float progress) const {
  return std::max(1.0f, titleScale.getGlobalFrame(progress));
}

float Presentation::TitleAlphaAt(float progress) const {
  return Clamp01(titleAlpha.getGlobalFrame(progress));
}

// ---------------------------------------------------------------- messages and states

void Presentation::AcceptMessage(const Message& message) {
  if (message.is("PreparePresentation")) {
    PrepareTitleFonts();
  } else if (message.is("Activate")) {
    SetState(kAsking);
    Widget* zeroScreen = PresentationTargets::Find("Presentation", "ZeroScreen");
    veil = HandleOf(zeroScreen);
    SetVeilAlpha(0);
    // The last step shows the click-to-start picture, released after the start to save
    // memory: it is made again for the show (the script releases it when the show closes).
    if (auto* loadScreen =
            dynamic_cast<LoadScreenWidget*>(PresentationTargets::Find("LoadScreen", "LoadScreen"))) {
      FrameLog::Scope noted([] { return std::string("click-to-start pictures for the show"); });
      loadScreen->MakePresentationPictures();
    }
    BuildSteps();
  } else if (message.is("FaerieYes")) {
    SetState(kRunning);
  } else if (message.is("FaerieNo")) {
    state = kClosing;
  }
}

void Presentation::SetState(int k) {
  state = k;
  if (k == kAsking) {
    Ask();
  } else if (k == kRunning) {
    GetFaerie().Hide(false, false);
    stepIndex = 0;
    fadeTimer = -fadeTime;
  }
}

void Presentation::Ask() {
  Faerie& faerie = GetFaerie();
  faerie.ClearJobs();
  faerie.SetPosition(250.0f, 300.0f);
  faerie.AddJobPreset("Idle");
  if (!faerie.LastJob()) {
    // Without the preset she still hovers and asks; the question is the only way on.
    Log().Print("Presentation: no fairy preset Idle; she hovers without it");
    faerie.AddPlayJob("Idle", -1);
  }
  if (Widget* hint = PresentationTargets::Find("Hint", "Hint"))
    hint->AcceptMessage(Message("SetYesNoButtonSet", 1));
  if (HintRequest* last = faerie.LastJob()) {
    last->SetHint(0.2f, "PresentationAsking", true, Handle<Widget>(), Message());
  } else {
    // Nobody could ask: close rather than wait for an answer that never comes.
    Log().Print("Presentation: the fairy has no step to ask with; the presentation closes");
    state = kClosing;
    return;
  }
  faerie.NextJob();
  faerie.Show(false, false);
}

std::vector<std::unique_ptr<PresentationStep>> Presentation::MakeSteps() {
  std::vector<std::unique_ptr<PresentationStep>> made;
  made.push_back(std::make_unique<DelayStep>(0.0f));
  made.push_back(std::make_unique<ISpyStep>());
  made.push_back(std::make_unique<BooksStep>());
  made.push_back(std::make_unique<PictureStep>("#PresentationImage3"));
  made.push_back(std::make_unique<CardsStep>());
  made.push_back(std::make_unique<DiffsStep>());
  made.push_back(std::make_unique<LoadScreenStep>());
  return made;
}

void Presentation::BuildSteps() {
  steps = MakeSteps();
  stepIndex = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    FrameLog::Scope noted([i] { return "presentation step " + std::to_string(i) + " started"; });
    steps[i]->Start();
  }
  FrameLog::Scope noted([] { return std::string("presentation's pictures"); });
  GetResourceManager().UploadResourceGroup("PresentationTextures");
}

void Presentation::PrepareTitleFonts() {
  // Steps not started yet: they only name their titles.
  for (const auto& step : MakeSteps()) {
    const FormattedText* title = step->Title();
    if (!title) continue;
    for (size_t row = 0; row < title->rows.size(); ++row)
      GetResourceManager().PrepareFont(title->GetRowFont(int(row)));
  }
}

void Presentation::SetVeilAlpha(int alpha) {
  veilAlpha_ = std::clamp(alpha, 0, 255);
  if (Widget* zeroScreen = veil.Get()) zeroScreen->color = Color(255, 255, 255, veilAlpha_);
}

// ---------------------------------------------------------------- frame

void Presentation::Update(float dt) {
  dt *= timeScale;
  if (state == kClosing) {
    Core::GetMessageManager().putMessage(Message("ClosePresentation"));
    return;
  }
  if (state != kRunning) return;
  PresentationStep* step = CurrentStep();
  if (!step) {
    state = kClosing;
    return;
  }
  fadeTimer += dt;
  const float phase = fadeTime > 0.0f ? fadeTimer / fadeTime : 0.0f;
  if (fadeTimer < 0.0f) {
    // The veil comes in over the end of the step, which still runs.
    SetVeilAlpha(static_cast<int>((phase + 1.0f) * 255.0f));
    step->Update(dt);
  } else if (fadeTimer >= fadeTime) {
    // The veil's last step out stops short of clear at any frame rate: it is gone now.
    if (veilAlpha_ != 0) SetVeilAlpha(0);
    step->Update(dt);
    fadeTimer = fadeTime;
    if (step->IsDone()) fadeTimer = -fadeTime;
  } else {
    // The veil goes out; a finished step is replaced while it is still opaque.
    SetVeilAlpha(static_cast<int>(255.0f - phase * 255.0f));
    if (step->IsDone()) {
      step->Leave();
      ++stepIndex;
      if (PresentationStep* next = CurrentStep()) next->Enter();
      if (stepIndex < static_cast<int>(steps.size()))
        Log().Print("Presentation: step " + std::to_string(stepIndex) + " of " +
                    std::to_string(steps.size() - 1));
    }
  }
}

void Presentation::Draw() {
  if (state == kRunning) {
    if (PresentationStep* step = CurrentStep()) {
      RenderDevice& device = GetRenderDevice();
      if (fadeTimer < 0.0f) {
        // The leaving step zooms up to three times while the veil whitens.
        device.PushMatrix();
        device.Translate(Vec3(400.0f, 300.0f, 0.0f));
        device.Scale(1.0f + 2.0f * (float(veilAlpha_) / 255.0f));
        device.Translate(Vec3(-400.0f, -300.0f, 0.0f));
        step->Draw();
        DrawTitle();
        device.PopMatrix();
      } else {
        step->Draw();
        DrawTitle();
      }
    }
  }
  if (state != kIdle) {
    RenderDevice& device = GetRenderDevice();
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    device.SetWhite();
    GetFaerie().Draw();
  }
}

void Presentation::DrawTitle() {
  PresentationStep* step = CurrentStep();
  FormattedText* title = step ? step->Title() : nullptr;
  if (!title || title->rows.empty()) return;
  RenderDevice& device = GetRenderDevice();
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  const float p = step->Progress();
  // The shadow 8 pixels right and 5 lower, then the text; each row zooms in 0.02 of the
  // step after the one above it.
  for (const bool shadow : {true, false}) {
    const float x = shadow ? 408.0f : 400.0f;
    float y = shadow ? 445.0f : 450.0f;
    for (size_t i = 0; i < title->rows.size(); ++i) {
      const TextParagraph& row = title->rows[i];
      const float ti = std::max(0.0f, p - kRowStagger * float(i));
      y -= std::trunc(float(row.height) * row.scale);
      const std::string font = title->GetRowFont(int(i));
      if (shadow)
        device.BindFontAlpha(font);
      else
        device.BindFont(font);
      device.PushMatrix();
      device.Translate(Vec3(x, y, 0.0f));
      device.Scale(TitleScaleAt(ti));
      const float alpha = TitleAlphaAt(ti);
      if (shadow)
        device.SetColor(Color(0, 0, 0, int(alpha * 128.0f)));
      else
        device.SetColor(Color(255, 255, 255, int(alpha * 255.0f)));
      device.Translate(Vec3(-x, -y, 0.0f));
      device.PushMatrix();
      device.Translate(Vec3(x, y, 0.0f));
      device.FillStringBuffer(title->GetRowText(int(i)));
      device.ScaleXYZ(row.scale, row.scale, 1.0f);
      device.Translate(Vec3(-float(device.textWidth) / 2.0f, 0.0f, 0.0f));
      if (device.GetColor() >= 0x01000000u)
        for (int g = 0; g < device.glyphCount; ++g)
          device.DrawQuadVertices(&device.textVertices[size_t(g) * 4]);
      device.PopMatrix();
      device.SetWhite();
      device.PopMatrix();
    }
  }
}

void RegisterPresentationFactory() {
  WidgetFactory::Register("Presentation", &CreateNamedWidget<Presentation>);
}
