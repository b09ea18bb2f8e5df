#pragma once
#include <list>
#include <string>

#include "kernel/Controller.h"

namespace Core {

// Owns every controller handed to it and runs them once a frame. A new controller never
// joins the running list in the middle of a frame: it waits in the pending list and starts
// with Update(0) at the next FlushPending.
class ControllerManager {
 public:
  ControllerManager() = default;
  ControllerManager(const ControllerManager&) = delete;
  ControllerManager& operator=(const ControllerManager&) = delete;
  // Deletes what is left; the program's shutdown calls DeleteAll earlier, while the
  // services the controllers use still exist.
  ~ControllerManager();

  // Takes ownership; a null controller, and one already owned (running or pending), is
  // ignored (the latter with a log line).
  void addController(IController* controller);
  bool Owns(const IController* controller) const;
  // Unlinks a controller it owns (running or pending) and hands it back to the caller, who
  // deletes it: for an owner that dies before its controllers (a field destroyed while its
  // effects run). False, and nothing changed, when the manager does not own it. Not to be
  // called from inside Update or FlushPending.
  bool Release(IController* controller);
  // Each pending controller gets Update(0) and joins the end of the running list, in the
  // order they were added. Controllers added meanwhile wait for the next flush.
  void FlushPending();
  // Deletes marked controllers, then asks each running one IsFinished: finished ones are
  // marked (and deleted at the end of this pass without another update), the others that
  // are not paused get Update(dt).
  void Update(float dt);

  // These look at running controllers only; pending ones are not affected.
  void PauseControllers(const std::string& name);
  void ResumeControllers(const std::string& name);
  // Marks them finished: the next Update deletes them before updating anything.
  void FinishControllers(const std::string& name);

  // Adds the controller that advances the running particle effects every frame.
  void AddEffectObserver();

  // Deletes every running and pending controller.
  void DeleteAll();

  bool HasPending() const { return pendingFlag_; }
  const std::list<IController*>& Running() const { return running_; }
  const std::list<IController*>& Pending() const { return pending_; }

 private:
  void DeleteMarked();

  std::list<IController*> running_;
  std::list<IController*> pending_;
  bool pendingFlag_ = false;
};

// The one controller manager (Lua global "kernel").
ControllerManager& GetControllerManager();

}  // namespace Core
