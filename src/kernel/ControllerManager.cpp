#include "kernel/ControllerManager.h"

#include "kernel/EffectObserver.h"

namespace Core {

ControllerManager::~ControllerManager() { DeleteAll(); }

void ControllerManager::addController(IController* controller) {
  if (!controller) return;
  pending_.push_back(controller);
  pendingFlag_ = true;
}

void ControllerManager::FlushPending() {
  pendingFlag_ = false;
  std::list<IController*> starting;
  starting.swap(pending_);
  for (IController* controller : starting) controller->Update(0.0f);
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
  // Updates may add controllers (to pending) or mark others; the list itself stays put.
  for (IController* controller : running_) {
    if (controller->IsFinished()) {
      controller->finished_ = true;
    } else {
      if (!controller->paused_) controller->Update(dt);
      controller->finished_ = false;
    }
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
