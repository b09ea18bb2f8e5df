#include "BotFairy.h"

#include <deque>

#include "gameinfo/GameInfo.h"
#include "gui/Widget.h"
#include "kernel/Message.h"

BotFairy::BotFairy() { SetFaerie(this); }

BotFairy::~BotFairy() { SetFaerie(nullptr); }

void BotFairy::AddJobPreset(const std::string& name) {
  HintRequest step;
  step.type = HintRequest::kPlay;
  step.animation = name;
  Faerie::AddJob(step);
}

namespace {

void Deliver(Handle<Widget> target, const Message& message) {
  // A step without a target talks to the layer scripts, which the bot does not run.
  if (Widget* widget = target.Get()) widget->AcceptMessage(message);
}

}  // namespace

bool BotFairy::PlayOut() {
  HintWidgetState& hint = GetGameInfo().HintState();
  const bool busy = IsShown() || !jobs_.empty() || hint.hintOnScreen;
  // A delivered message may send her out again: a few rounds settle every chain of steps.
  for (int round = 0; round < 8 && (IsShown() || !jobs_.empty()); ++round) {
    std::deque<HintRequest> steps;
    steps.swap(jobs_);
    steps.push_front(current_);
    current_ = HintRequest();
    for (HintRequest& step : steps) {
      if (!step.endMessageDone) Deliver(step.endMessageTarget, step.endMessage);
      if (!step.hintDone) Deliver(step.hintTarget, step.hintMessage);
    }
    if (jobs_.empty()) SetVisibilityState(kHidden);
  }
  hint.hintOnScreen = false;
  return busy;
}
