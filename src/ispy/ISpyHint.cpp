// The fairy's hint in the hidden-object level: she flies from above the scene to a piece
// still hidden, or, once every tool is assembled, to a region that can be opened now, and
// the hint button recharges for 60 s.
#include "gameinfo/GameInfo.h"
#include "ispy/ISpyLevel.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/HintRequest.h"
#include "platform/Random.h"

namespace {

// The raw Random::Next value; each caller scales it by its own factor.
float HintRandom() { return float(Random::Next()); }

// Where the fairy flies and what she plays there; a region hint also gives the box's text and the
// way it opens.
struct HintTarget {
  std::string preset;
  float x = 0.0f, y = 0.0f;
  const ISpyRegion* region = nullptr;  // none: a piece
  bool leftToRight = false;
};

}  // namespace

void ISpyLevel::FairyHint() {
  // The hint is counted even when no target turns up below.
  ++hintsUsed;
  HintTarget target;
  bool found = false;
  // Slots are searched in order; the first piece of an unassembled item that is neither found nor
  // hidden wins.
  for (int i = 0; i < kSlots && !found; ++i) {
    const ISpySplitItem* item = SlotItem(i);
    if (!item || item->assembled) continue;
    for (const ISpySplitItem::Piece& piece : item->pieces) {
      if (piece.object->found || !piece.object->isVisible) continue;
      const ISpyPictureData& picture = *piece.object->picture;
      // Pictures with x below 401 get the fairy on their right: a piece at (300, 200) sends her to
      // (386, 179).
      if (picture.x < 401) {
        target = HintTarget{"ISpyLeftHint", float(picture.x + 86), float(picture.y - 21)};
      } else {
        target = HintTarget{"ISpyRightHint", float(picture.x - 72), float(picture.y - 33)};
      }
      found = true;
      break;
    }
  }
  // Reached only when no piece was chosen: the first enabled region whose required item, if any,
  // is assembled.
  for (auto it = regions.begin(); !found && it != regions.end(); ++it) {
    const ISpyRegion& region = *it->second;
    if (!region.enabled || (region.requiredItem && !region.requiredItem->assembled)) continue;
    const int u = region.hintX, v = region.hintY;
    // The box opens left to right only if the fairy ends left of the middle: hintX 300 gives 385,
    // so true; hintX 500 gives 435, so false.
    if (u < 401)
      target = HintTarget{"ISpyLeftRegionHint", float(u + 85), float(v), &region, u + 85 <= 399};
    else
      target = HintTarget{"ISpyRightRegionHint", float(u - 65), float(v), &region, u - 65 <= 400};
    found = true;
  }
  // With no target the fairy, the countdown and the button stay as they were.
  if (!found) return;

  Faerie& faerie = GetFaerie();
  const float startX = 200.0f + HintRandom() * 0.012207373f;
  const float startY = 50.0f + HintRandom() * 0.001525895f;
  faerie.SetPosition(startX, startY);
  faerie.SetWand(true);
  faerie.EnableWingSound(true);
  faerie.ClearJobs();
  HintRequest flight;
  flight.type = HintRequest::kMove;
  flight.time = 2.0f;
  flight.AddPoint(startX, startY);
  const float viaX = 350.0f + HintRandom() * 0.0030518204f;
  const float viaY = 150.0f + HintRandom() * 0.009155522f;
  flight.AddPoint(viaX, viaY);
  flight.AddPoint(target.x, target.y);
  faerie.AddJob(flight);
  faerie.AddJobPreset(target.preset);
  if (HintRequest* last = faerie.LastJob()) {
    // A region hint ends with FaerieISpyLevelHide when its box closes; a piece hint sends it at
    // the end of the preset job.
    if (target.region) {
      last->SetHint(0.0f, target.region->textId, target.leftToRight, HandleOf(this),
                    Message("FaerieISpyLevelHide"));
      last->SetHintFreezeTime(0.0f);
    } else {
      last->SetEndMessage(Message("FaerieISpyLevelHide"), 1.0f, HandleOf(this));
    }
  }
  faerie.NextJob();
  faerie.Show(false, false);
  hintCountdown = kHintRecharge;
  // Active 0 turns the button off; UpdateHintCountdown sends Active 1 once the countdown runs out.
  if (Widget* button = hintButton.Get()) button->AcceptMessage(Message("Active", 0));
}
