/*
 * Keeps three cursor pictures loaded through the installed render hooks and a selector that
 * Current follows. The Set methods move the selector and two marks, and one static instance serves
 * the whole program.
 */
#include "kernel/CustomCursor.h"

void CustomCursor::Load() {
  normal_ = Engine::Render().LoadCursorPicture(kNormalFile);
  active_ = Engine::Render().LoadCursorPicture(kActiveFile);
  pressed_ = Engine::Render().LoadCursorPicture(kPressedFile);
  current_ = Picture::Normal;
}

void CustomCursor::Release() {
  normal_.reset();
  active_.reset();
  pressed_.reset();
}

void CustomCursor::SetNormal() {
  current_ = Picture::Normal;
  activeMark_ = false;
  pressedMark_ = false;
}

void CustomCursor::SetActive() {
  current_ = Picture::Active;
  activeMark_ = true;
  pressedMark_ = false;
}

void CustomCursor::SetPressed() {
  current_ = Picture::Pressed;
  // The active mark is left as it was, so a press over an active widget still reports IsActive.
  pressedMark_ = true;
}

Engine::Picture* CustomCursor::Current() const {
  switch (current_) {
    case Picture::Active: return active_.get();
    case Picture::Pressed: return pressed_.get();
    default: return normal_.get();
  }
}

CustomCursor& GetCustomCursor() {
  static CustomCursor cursor;
  return cursor;
}
