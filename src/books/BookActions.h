#pragma once
#include "kernel/Message.h"

// One step of the scene the book menu plays on the open book after a level: a timed wait,
// a wait for a message, or an act that ends in the next frame. Copied by value.
struct BookAction {
  enum Type {
    kWait = 0,
    kLight = 1,
    kNewLayer = 3,
    kNewText = 4,
    kStory = 5,
    kBonusLevel = 6,
    kWaitMessage = 7,
    kProgressFrame = 10,
    kContinueOff = 12,
    kChapterAdvance = 15,
    kBookChange = 16,
  };

  explicit BookAction(int type) : type(type) {}
  // Lasting the given seconds.
  BookAction(int type, float seconds) : type(type), speed(1.0f / seconds) {}
  // Waiting for a message; passThrough: the widget goes on handling it when it arrives.
  BookAction(int type, const Message& message, bool passThrough)
      : type(type), message(message), passThrough(passThrough) {}

  int type;
  float progress = 0.0f;
  float speed = 1.0f;  // progress per second
  Message message;
  bool passThrough = true;
};
