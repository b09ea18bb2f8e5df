#pragma once
#include <string>
#include <vector>

namespace Platform {

// Modal error boxes. Texts are code page 1251; back ends convert them for display.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
  // Whether each box is also written to standard error.
  virtual bool SaysOnStandardError() const { return false; }
};

// Headless and test back end: remembers every box, never blocks.
class RecordedMessageBoxes : public MessageBoxes {
 public:
  struct Box {
    std::string caption, text;
  };
  void ShowError(const std::string& caption, const std::string& text) override {
    boxes.push_back({caption, text});
  }
  std::vector<Box> boxes;
};

// What a box says on standard error: "caption: text", a caption's own closing colon (as in
// "OpenGL Version:") not doubled.
std::string ErrorBoxLine(const std::string& caption, const std::string& text);

// The back end in force; the recorded one until the program installs a real one.
MessageBoxes& GetMessageBoxes();
void SetMessageBoxes(MessageBoxes* boxes);
// The recorded back end used while no other is installed (for tests).
RecordedMessageBoxes& DefaultRecordedMessageBoxes();

}  // namespace Platform
