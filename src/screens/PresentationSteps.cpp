// The seven steps of the presentation: each drives one screen's widget by its messages,
// Update and MouseDown, and draws it inside the presentation.
#include "screens/PresentationSteps.h"

#include <algorithm>
#include <set>

#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/ErrorReport.h"
#include "kernel/Vec3.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

// The fixed point of every step zoom; PictureStep centres its picture on the same 400, 300 written
// out.
constexpr float kCentreX = 400.0f, kCentreY = 300.0f;

// Scales the drawing by s about the screen's centre; the caller pops.
void PushZoom(float s) {
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  // At s = 1.1 a point at (500, 300) is drawn at (510, 300), while the centre itself stays put.
  device.Translate(Vec3(kCentreX, kCentreY, 0.0f));
  device.Scale(s);
  device.Translate(Vec3(-kCentreX, -kCentreY, 0.0f));
}

// Lets callers pass a target that was never found, or has gone, without checking; the message is
// then dropped.
void Send(Widget* widget, const Message& message) {
  if (widget) widget->AcceptMessage(message);
}

// A function-local static: one set for the program's life, made on first use, keyed
// "layer/widget".
std::set<std::string>& ReportedMisses() {
  static std::set<std::string> reported;
  return reported;
}

}  // namespace

// ---------------------------------------------------------------- shared parts

Widget* PresentationTargets::Find(const std::string& layerName, const std::string& widgetName) {
  Layer* layer = Core::GetGUIManager().getLayer(layerName);
  Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
  // insert(...).second is true only for a pair not yet in the set, so each miss is logged once
  // until ForgetReports empties it; the null is still returned on every call.
  if (!widget && ReportedMisses().insert(layerName + "/" + widgetName).second)
    LogError("Presentation: no widget " + widgetName + " in layer " + layerName +
             "; what needs it is passed over");
  return widget;
}

void PresentationTargets::ForgetReports() { ReportedMisses().clear(); }

SplinePath<float> PresentationCurve(const std::vector<float>& keys) {
  SplinePath<float> curve;
  for (float key : keys) curve.addKey(key);
  curve.CalculateGradient(false);
  return curve;
}

// Clamped at zero so IsDone holds from then on; the show's zero-second delay is done before its
// first update.
void DelayStep::Update(float dt) { remaining = std::max(0.0f, remaining - dt); }

// Null for a skipped step or an empty id, as the load screen step has, so DrawTitle draws no title
// then.
FormattedText* TimedStep::Title() {
  if (skipped_ || titleId_.empty()) return nullptr;
  return FindFormattedText(titleId_);
}

// Each Start calls this, so the handle and skipped_ are set afresh whenever the sequence is built;
// a miss makes IsDone true and the steps' Update and Draw return at once.
Widget* TimedStep::Target(const std::string& layerName, const std::string& widgetName) {
  Widget* widget = PresentationTargets::Find(layerName, widgetName);
  target_ = HandleOf(widget);
  skipped_ = widget == nullptr;
  return widget;
}

// ---------------------------------------------------------------- pointer steps

PointerStep::PointerStep(float duration, std::string titleId, std::string layerName,
                         const std::vector<float>& xKeys, const std::vector<float>& yKeys,
                         std::vector<ScriptedPress> pressList)
    : TimedStep(duration, std::move(titleId)),
      zoom(PresentationCurve({0.0f, 0.05f, 0.1f})),
      cursorX(PresentationCurve(xKeys)),
      cursorY(PresentationCurve(yKeys)),
      presses(std::move(pressList)),
      cursor(GetGuiTexture("#PresentationCursor", true)),
      layerName_(std::move(layerName)) {}

// Presses fire in list order, and a frame that jumps past several thresholds fires each of them:
// progress going from 0.45 to 0.62 in ISpyStep fires the 0.5 and 0.6 presses together.
void PointerStep::PressDue() {
  const float p = Progress();
  for (ScriptedPress& press : presses) {
    if (press.done || p < press.threshold) continue;
    press.done = true;
    // The widget may have gone since the last press (a layer reloaded).
    if (Widget* level = target()) level->MouseDown(press.at);
  }
}

void PointerStep::Draw() {
  if (skipped_) return;
  RenderDevice& device = GetRenderDevice();
  const float p = Progress();
  // The zoom keys 0, 0.05 and 0.1 add up to a tenth to the scale over the step.
  PushZoom(1.0f + zoom.getGlobalFrame(p));
  if (Layer* layer = Core::GetGUIManager().getLayer(layerName_)) layer->Draw();
  if (Texture2D* picture = cursor.texture) {
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    device.SetWhite();
    device.PushMatrix();
    // The hand's fingertip, at the top of the picture, is the pointer's point.
    device.Translate(Vec3(cursorX.getGlobalFrame(p),
                          cursorY.getGlobalFrame(p) - float(picture->imageHeight), 0.0f));
    picture->Bind();
    picture->DrawAt(Point(0, 0));
    device.PopMatrix();
  }
  device.PopMatrix();
}

// Thirteen seconds; each press point is the path key whose index is ten times its threshold, e.g.
// 0.5 and key 5 at (211, 90).
ISpyStep::ISpyStep()
    : PointerStep(13.0f, "PresentationISpyTitle", "ISpyLevel",
                  {700, 659, 605, 500, 350, 211, 655, 328, 212, 250, 250},
                  {400, 391, 178, 130, 100, 90, 242, 72, 488, 500, 500},
                  {{0.1f, Point(659, 391)},
                   {0.2f, Point(605, 178)},
                   {0.5f, Point(211, 90)},
                   {0.6f, Point(655, 242)},
                   {0.7f, Point(328, 72)},
                   {0.8f, Point(212, 488)}}) {}

void ISpyStep::Start() {
  t = 0.0f;
  // Presses are re-armed so a rebuilt sequence presses again.
  for (ScriptedPress& press : presses) press.done = false;
  GetResourceManager().UploadResourceGroup("ISpy");
  Send(Target("ISpyLevel", "ISpyLevel"), Message("InitPresentation"));
}

void ISpyStep::Leave() {
  // Clear goes to the level before its ISpy group is released.
  Send(target(), Message("Clear"));
  GetResourceManager().ReleaseResourceGroup("ISpy");
}

void ISpyStep::Update(float dt) {
  if (skipped_) return;
  Advance(dt);
  PressDue();
  const float p = Progress();
  // The pointer's position goes to the level as whole pixels, after the presses, on every frame
  // the step runs.
  Send(target(), Message("SetMouseXPosition", static_cast<int>(cursorX.getGlobalFrame(p))));
  Send(target(), Message("SetMouseYPosition", static_cast<int>(cursorY.getGlobalFrame(p))));
}

// Ten seconds; the two press points repeat path keys 1 and 2 of the five.
DiffsStep::DiffsStep()
    : PointerStep(10.0f, "PresentationDiffsTitle", "BonusLevel", {250, 196, 107, 150, 190},
                  {300, 342, 238, 200, 150},
                  {{0.2f, Point(196, 342)}, {0.4f, Point(107, 238)}}) {}

void DiffsStep::Start() {
  t = 0.0f;
  for (ScriptedPress& press : presses) press.done = false;
  Widget* level = Target("BonusLevel", "BonusLevel");
  // The data marks the presentation's own start: the level writes nothing to the profile.
  Send(level, Message("StartLevel", "Presentation", 6));
  Send(level, Message("InitPresentation"));
}

void DiffsStep::Update(float dt) {
  if (skipped_) return;
  Advance(dt);
  PressDue();
}

// ---------------------------------------------------------------- book menu steps

BooksStep::BooksStep()
    : TimedStep(10.0f, "PresentationBooksTitle"), zoom(PresentationCurve({0.1f, 0.15f, 0.2f})) {}

void BooksStep::Start() {
  t = 0.0f;
  Target("BooksLayer", "Books");
}

void BooksStep::Enter() {
  GetResourceManager().PrepareResourceGroup("BonusLevelRes");
  Send(target(), Message("PrepareCardsPresentation"));
}

void BooksStep::Update(float dt) {
  if (skipped_) return;
  Advance(dt);
  Widget* books = target();
  // Sends the stage as 0 to 5: t = 4.1 of 10 gives 2, and 5 only once t reaches d.
  Send(books, Message("PresentationUpdate", static_cast<int>(t / d * 5.0f)));
  if (books) books->Update(dt);
}

void BooksStep::Draw() {
  if (skipped_) return;
  // The scale runs through 1.1, 1.15 and 1.2 by the curve's keys.
  PushZoom(1.0f + zoom.getGlobalFrame(Progress()));
  Send(target(), Message("DrawPresentation"));
  GetRenderDevice().PopMatrix();
}

CardsStep::CardsStep()
    : TimedStep(10.0f, "PresentationCardsTitle"), zoom(PresentationCurve({0.1f, 0.15f, 0.2f})) {}

void CardsStep::Start() {
  t = 0.0f;
  startMark = 0.0f;
  Target("BooksLayer", "Books");
}

void CardsStep::Update(float dt) {
  if (skipped_) return;
  t += dt;  // no upper bound: the values go on growing while the veil comes in
  Widget* books = target();
  // 256 at t = 0 and 384 at t = d; at t = 11 of 10 it is 396.
  Send(books, Message("Book3DScale", static_cast<int>(t / d * 128.0f + 256.0f)));
  // Reaches 5 at t = d and goes past it: 6 at t = 12.
  Send(books, Message("CardsPresentationUpdate", static_cast<int>(t / d * 5.0f)));
  if (books) books->Update(dt);
}

void CardsStep::Draw() {
  if (skipped_) return;
  if (t >= startMark) {
    Send(target(), Message("StartCardsPresentation"));
    // Far beyond any t, so the message goes only once per Start.
    startMark = 1e10f;
  }
  PushZoom(1.0f + zoom.getGlobalFrame(Progress()));
  Send(target(), Message("DrawCardsPresentation"));
  GetRenderDevice().PopMatrix();
}

// ---------------------------------------------------------------- picture and load screen

PictureStep::PictureStep(const std::string& pictureName)
    : picture(GetGuiTexture(pictureName, true)) {}

void PictureStep::Update(float dt) { timer = std::min(timer + dt, kDuration); }

void PictureStep::Draw() {
  Texture2D* texture = picture.texture;
  if (!texture) return;
  RenderDevice& device = GetRenderDevice();
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  device.SetWhite();
  texture->Bind();
  // Integer halves: a 501-pixel-wide picture starts at x = 150.
  texture->DrawAt(Point(400 - texture->imageWidth / 2, 300 - texture->imageHeight / 2));
}

// An empty title id, so Title gives none for this step.
LoadScreenStep::LoadScreenStep() : TimedStep(10.0f, std::string()) {}

void LoadScreenStep::Start() {
  t = 0.0f;
  Target("LoadScreen", "LoadScreen");
}

void LoadScreenStep::Update(float dt) {
  if (skipped_) return;
  Advance(dt);
  if (Widget* screen = target()) screen->Update(dt);
}

void LoadScreenStep::Draw() {
  if (!skipped_) Send(target(), Message("DrawPresentation"));
}
