#pragma once
#include <memory>

#include "kernel/EngineServices.h"

// The cursor the program draws itself: three pictures, normal, active (over something
// clickable) and pressed. The widgets switch it; the application draws it every frame.
class CustomCursor {
 public:
  static constexpr const char* kNormalFile = "textures\\cur_normal.png";
  static constexpr const char* kActiveFile = "textures\\cur_active.png";
  static constexpr const char* kPressedFile = "textures\\cur_press.png";

  // Loads the three pictures through the render hooks; the normal one becomes current.
  void Load();
  // Drops the pictures (before the device and its context go).
  void Release();
  bool Loaded() const { return normal_ && active_ && pressed_; }

  void SetNormal();   // normal picture, both marks cleared
  void SetActive();   // active picture, active mark set, pressed mark cleared
  void SetPressed();  // pressed picture, pressed mark set
  bool IsActive() const { return activeMark_; }
  bool IsPressed() const { return pressedMark_; }
  // The current picture is the active or the pressed one.
  bool IsHandPicture() const { return current_ != Picture::Normal; }

  // The current picture; null while the pictures are not loaded.
  Engine::Picture* Current() const;

 private:
  enum class Picture { Normal, Active, Pressed };
  std::unique_ptr<Engine::Picture> normal_, active_, pressed_;
  Picture current_ = Picture::Normal;
  bool activeMark_ = false;
  bool pressedMark_ = false;
};

// The global cursor.
CustomCursor& GetCustomCursor();
