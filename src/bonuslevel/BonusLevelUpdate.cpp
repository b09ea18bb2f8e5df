// The bonus level's frame: its clocks, the hint button, the book menu behind the moving
// cards, the sparks, and the card flights through the three states.
#include <algorithm>

#include "bonuslevel/BonusLevel.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/MessageManager.h"

namespace {

constexpr int kResumeInBonusLevel = 3;
// The hint button fades in over the 60 seconds of its cool-down.
constexpr float kCooldownFade = 0.016666668f;

}  // namespace

void BonusLevel::Update(float dt) {
  if (paused_) return;
  levelTime_ += dt;
  clock_ += dt;
  if (completing_) {
    completionText_.Update(dt);
    if (completionText_.IsFinished()) {
      completing_ = false;
      GoCompleteLevel();
    }
  }
  UpdateHintButton(dt);
  if (state_ != kPlaying) {
    // The book menu keeps running behind the moving cards.
    if (Widget* books = books_.Get()) books->Update(dt);
    if (Widget* button = continueButton_.Get()) button->Update(dt);
  }
  UpdateSparks(sparks_, dt);
  StepFlight(dt);
  newestMarkFade_ = std::min(1.0f, newestMarkFade_ + dt);
  if (Card* card = CurrentCard()) {
    for (Difference& d : card->differences)
      if (d.found && d.fadeTimer >= 0.0f) d.fadeTimer -= dt;
  }
}

void BonusLevel::UpdateHintButton(float dt) {
  Widget* button = hintButton_.Get();
  hintCooldown_ -= dt;
  if (hintCooldown_ < 0.0f) {
    hintCooldown_ = 0.0f;
    if (button) button->AcceptMessage(Message("Active", 1));
  }
  if (helpStep_ != 0 && button) button->AcceptMessage(Message("Active", 0));
  if (button)
    button->AcceptMessage(
        Message("BlendFactor", static_cast<int>((1.0f - hintCooldown_ * kCooldownFade) * 255.0f)));
}

// ---------------------------------------------------------------- flights

void BonusLevel::LoadFlight(FlightDirection direction) {
  const bool toRight = direction == FlightDirection::ToRight;
  PlaySample(toRight ? "FlyCards1" : "FlyCards2");
  t_ = toRight ? 0.0f : -0.5f;
  kind_ = toRight ? 0 : 1;
  flightLoaded_ = flight_.Load(direction);
}

void BonusLevel::StepFlight(float dt) {
  // The veil pulses: up in one second, down in the next.
  if (veilRising_) {
    veil_ += dt;
    if (veil_ > 1.0f) {
      veil_ = 1.0f;
      veilRising_ = false;
    }
  } else {
    veil_ = std::max(0.0f, veil_ - dt);
  }
  if (state_ == kAppearing) StepAppearing(dt);
  if (state_ == kLeaving) StepLeaving(dt);
}

void BonusLevel::StepAppearing(float dt) {
  // Without its paths the card does not fly: the copies are shown in place at once.
  if (!flightLoaded_) {
    FinishAppearing();
    return;
  }
  if (kind_ == 2) {
    t_ += dt;
    plateAlpha_ = t_;
    if (t_ >= 1.0f) {
      t_ = plateAlpha_ = 1.0f;
      LoadFlight(FlightDirection::ToRight);
    }
  } else if (kind_ == 0) {
    t_ += dt * 0.5f;
    if (t_ >= 1.0f) {
      t_ = 1.0f;
      LoadFlight(FlightDirection::ToLeft);
    }
  } else {
    t_ += t_ < 0.0f ? dt : dt * 0.5f;
    if (t_ >= 1.0f) {
      t_ = 1.0f;
      FinishAppearing();
    }
  }
}

void BonusLevel::FinishAppearing() {
  state_ = kPlaying;
  t_ = 1.0f;
  plateAlpha_ = 1.0f;
  Message menuButton("SetMenuButton");
  menuButton.getVariables().setString("Layer", "BonusLevel");
  menuButton.getVariables().setString("Widget", "1_BonusExit");
  if (Layer* hint = Core::GetGUIManager().getLayer("Hint"))
    if (Widget* widget = hint->getWidget("Hint")) widget->AcceptMessage(menuButton);
  SetSavedInfo(kResumeInBonusLevel);
  StartHelp();
  // The layer's script greets the player here (the first card has its help instead).
  if (!presentation_) Core::GetMessageManager().putMessage(Message("BonusLevelCardsShown", current_));
  // A card without differences has nothing to find: it is complete once it has appeared.
  const Card* card = CurrentCard();
  if (card && card->differences.empty()) StartCompleteLevelProcess();
}

void BonusLevel::StepLeaving(float dt) {
  if (!flightLoaded_ && kind_ != 2) {
    // Without its paths the card goes straight back into the book.
    CardBackInBook();
    t_ = 0.0f;
  }
  if (kind_ == 1) {
    t_ -= dt * 0.5f;
    if (t_ <= -0.25f) {
      LoadFlight(FlightDirection::ToRight);
      t_ = 1.0f;
      veilRising_ = true;
    }
  } else if (kind_ == 0) {
    t_ -= dt * 0.5f;
    if (t_ <= 0.0f) CardBackInBook();
  } else {
    t_ -= dt * 0.5f;
    if (t_ <= 0.0f) {
      // Repeated every frame for as long as the layer is drawn: the layer's script hands
      // the screen back to the book menu at the first one.
      Core::GetMessageManager().putMessage(Message("CompleteLevelReturnToBooks"));
      // The book menu rebuilds its page on this: once is enough.
      if (!bookToldCompleted_) SendTo(books_, Message("BonusLevelCompleted"));
      bookToldCompleted_ = true;
      t_ = 0.0f;
    }
  }
  // The veil pulse of the card's return starts only in the second half of that flight.
  if (kind_ == 0 && t_ >= 0.5f) veil_ = 0.0f;
  if (kind_ == 2) plateAlpha_ = std::max(0.0f, t_);
}

void BonusLevel::CardBackInBook() {
  kind_ = 2;
  t_ = 1.0f;
  SendTo(books_, Message("BonusLevelCardAppear"));
  PlaySample("CardComplete");
}
