/*
 * Draws the fairy and turns each named message into a call on the single fairy that GetFaerie
 * returns. Draw sets the held head and body looks on the skeleton each frame, just before the
 * fairy draws; AcceptMessage only records those looks. Move and PointAt read their coordinates
 * from the message's variables, with the defaults 400, 300 and 1 second. End attaches to whatever
 * job was queued last, so it must come after the Play, Move or Preset it belongs to.
 */
#include "faerie/FaerieView.h"

#include <tinyxml.h>

#include <variant>

#include "faerie/Skeleton.h"
#include "gui/WidgetFactory.h"
#include "kernel/Faerie.h"
#include "kernel/Xml.h"

namespace {

// Any non-zero integer parameter counts as on, so 2 turns the wand on just as 1 does.
bool IntFlag(const Message& message) { return message.getIntegerParam() != 0; }

// A value of the message, or the fallback when it is missing or of another kind.
template <class T>
T ValueOr(const Message& message, const char* name, T fallback) {
  const VariableSet::Value* value = message.getVariables().Find(name);
  // std::get_if needs the exact alternative: ValueOr(message, "x", 400) asks for an int, so an x
  // stored as a float falls back to 400.
  const T* held = value ? std::get_if<T>(value) : nullptr;
  return held ? *held : fallback;
}

}  // namespace

FaerieView::FaerieView(const std::string& widgetName, const TiXmlElement& element)
    : Widget(widgetName) {
  freeze = true;
  isStatic = true;
  // When the element has no "draw" attribute, drawing keeps its initial value of true.
  ReadBoolAttribute(&element, "draw", drawing);
}

void FaerieView::Draw() {
  // While hidden, neither the looks nor the fairy are touched.
  if (!drawing) return;
  Faerie& faerie = GetFaerie();
  // Without a skeleton the looks are skipped, but the fairy still draws.
  if (Skeleton* skeleton = faerie.GetSkeleton()) {
    // Any negative look leaves the bone with the look the animation gave it.
    if (headLook >= 0) skeleton->SetBoneAppearance("Head", headLook);
    if (bodyLook >= 0) skeleton->SetBoneAppearance("Body", bodyLook);
  }
  faerie.Draw();
}

void FaerieView::AcceptMessage(const Message& message) {
  Faerie& faerie = GetFaerie();
  const std::string& data = message.getData();
  if (message.is("ShowFaerie")) {
    drawing = true;
  } else if (message.is("HideFaerie")) {
    drawing = false;
  } else if (message.is("Show")) {
    // Only exact matches count: "now" and "quiet" exclude each other, and any other data passes
    // both as false.
    faerie.Show(data == "now", data == "quiet");
  } else if (message.is("Hide")) {
    faerie.Hide(data == "now", data == "quiet");
  } else if (message.is("Wand")) {
    faerie.SetWand(IntFlag(message));
  } else if (message.is("Wings")) {
    faerie.EnableWingSound(IntFlag(message));
  } else if (message.is("Clear")) {
    faerie.ClearJobs();
  } else if (message.is("Next")) {
    faerie.NextJob();
  } else if (message.is("Preset")) {
    faerie.AddJobPreset(data);
  } else if (message.is("Play")) {
    faerie.AddPlayJob(data, message.getIntegerParam());
  } else if (message.is("Move")) {
    // x and y are read as int variables and turned into floats; time must be stored as a float.
    faerie.AddMoveJob(static_cast<float>(ValueOr(message, "x", 400)),
                      static_cast<float>(ValueOr(message, "y", 300)),
                      ValueOr(message, "time", 1.0f));
  } else if (message.is("PointAt")) {
    // The tip offset is subtracted from the target so that the tip, not her origin, lands there:
    // target (400, 300) and tip (30, -50) place her at (370, 350).
    const Faerie::Position tip = faerie.GetWandPositionInPose(data, 1.0f);
    faerie.SetPosition(static_cast<float>(ValueOr(message, "x", 400)) - tip.x,
                       static_cast<float>(ValueOr(message, "y", 300)) - tip.y);
    // Old jobs are dropped only after she is placed, and the preset then starts from that spot.
    faerie.ClearJobs();
    faerie.AddJobPreset(data);
  } else if (message.is("Hint")) {
    faerie.AddPlayJob("Idle", -1);
    // The hint goes on the Idle step queued just above.
    HintRequest* step = faerie.LastJob();
    step->SetHint(0.0f, data, ValueOr(message, "LeftToRight", false), Handle<Widget>(),
                  Message());
    step->hintHold = true;
  } else if (message.is("Head")) {
    // The value is only stored here; Draw applies it.
    headLook = message.getIntegerParam();
  } else if (message.is("Body")) {
    bodyLook = message.getIntegerParam();
  } else if (message.is("End")) {
    // With no job queued, the End message is dropped.
    if (HintRequest* step = faerie.LastJob())
      step->SetEndMessage(Message(data), 1.0f, Handle<Widget>());
  }
}

void RegisterFaerieView() {
  WidgetFactory::Register("FaerieView", &CreateNamedWidget<FaerieView>);
}
