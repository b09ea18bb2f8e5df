#include "kernel/ControllerManager.h"

#include <exception>
#include <initializer_list>

#include "kernel/EffectObserver.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"

namespace Core {

namespace {
// A controller whose update throws (a parameter of the wrong kind, say) is reported and
// finished; the frame and the other controllers go on.
template <typename Step>
bool RunGuarded(IController* controller, Step step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    ShowError(controller->getName() + ": " + e.what());
    return false;
  }
}
}  // namespace

ControllerManager::~ControllerManager() { DeleteAll(); }

void ControllerManager::addController(IController* controller) {
  if (!controller) return;
  // A script may hand the same controller over twice; owning it twice would delete it twice.
  if (Owns(controller)) {
    Log().Print("addController: controller \"" + controller->getName() +
                "\" is already added; the second addition is ignored.");
    return;
  }
  pending_.push_back(controller);
  pendingFlag_ = true;
}

bool ControllerManager::Owns(const IController* controller) const {
  for (const std::list<IController*>* list : {&running_, &pending_})
    for (const IController* owned : *list)
      if (owned == controller) return true;
  return false;
}

bool ControllerManager::Release(IController* controller) {
  for (std::list<IController*>* list : {&running_, &pending_})
    for (auto it = list->begin(); it != list->end(); ++it)
      if (*it == controller) {
        list->erase(it);
        return true;
      }
  return false;
}

void ControllerManager::FlushPending() {
  pendingFlag_ = false;
  std::list<IController*> starting;
  starting.swap(pending_);
  for (IController* controller : starting)
    if (!RunGuarded(controller, [controller] { controller->Update(0.0f); }))
      controller->finished_ = true;
  running_.splice(running_.end(), starting);
}

void ControllerManager::DeleteMarked() {
  for (auto it = running_.begin(); it != running_.end();) {
    if ((*it)->finished_) {
      IController* controller = *it;
      it = running_.erase(it);
      delete controller;
    } else {
      ++it;
    }
  }
}

void ControllerManager::Update(float dt) {
  DeleteMarked();
  // Updates may add controllers (to pending) or mark others; the list itself stays put. A
  // controller finished by name during this pass (from another controller's update) gets
  // no further call: finishing by name means deletion without another update.
  for (IController* controller : running_) {
    if (controller->finished_) continue;
    const bool ran = RunGuarded(controller, [controller, dt] {
      if (controller->IsFinished()) {
        controller->finished_ = true;
      } else {
        if (!controller->paused_) controller->Update(dt);
        controller->finished_ = false;
      }
    });
    if (!ran) controller->finished_ = true;
  }
  DeleteMarked();
}

void ControllerManager::PauseControllers(const std::string& name) {
  for (IController* controller : running_)
    if (controller->name_ == name) controller->paused_ = true;
}

void ControllerManager::ResumeControllers(const std::string& name) {
  for (IController* controller : running_)
    if (controller->name_ == name) controller->paused_ = false;
}

void ControllerManager::FinishControllers(const std::string& name) {
  for (IController* controller : running_)
    if (controller->name_ == name) controller->finished_ = true;
}

void ControllerManager::AddEffectObserver() { addController(new EffectObserver()); }

void ControllerManager::DeleteAll() {
  // A destructor may add controllers; keep going until both lists stay empty.
  while (!running_.empty() || !pending_.empty()) {
    std::list<IController*> doomed;
    doomed.swap(running_);
    doomed.splice(doomed.end(), pending_);
    for (IController* controller : doomed) delete controller;
  }
  pendingFlag_ = false;
}

ControllerManager& GetControllerManager() {
  static ControllerManager manager;
  return manager;
}

}  // namespace Core
