// The messages the field answers (level loading and start, blocking, pause, tips, editor
// requests). Built so far: the two level starts; every other message is ignored.
#include "field/GameField.h"
#include "kernel/Message.h"

void GameField::AcceptMessage(const Message& message) {
  if (message.is("StartLevel")) {
    StartLevel();
  } else if (message.is("StartDemoLevel")) {
    StartDemoLevel();
  }
}
