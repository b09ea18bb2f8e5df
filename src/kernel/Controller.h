#pragma once
#include <string>

namespace Core {
class ControllerManager;
}

// A timed effect that runs once a frame until it says it is finished: fades, slides,
// flights, the fairy's animations, the running particle effects.
class IController {
 public:
  explicit IController(const std::string& name) : name_(name) {}
  virtual ~IController() = default;

  // dt in seconds; derived controllers add it to time_.
  virtual void Update(float dt) = 0;
  virtual bool IsFinished() = 0;

  std::string getName() const { return name_; }
  float getTime() const { return time_; }
  bool IsPaused() const { return paused_; }
  // Set by the manager when IsFinished answered true or the controller was finished by
  // name; such a controller is deleted at the manager's next update pass.
  bool IsMarkedFinished() const { return finished_; }

 protected:
  float time_ = 0.0f;

 private:
  friend class Core::ControllerManager;

  std::string name_;
  bool finished_ = false;
  bool paused_ = false;
};
