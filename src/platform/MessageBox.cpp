/*
 * Holds the message-box back end in force, the recorded one by default, and formats a box's
 * standard-error line.
 */
#include "platform/MessageBox.h"

namespace Platform {
namespace {
RecordedMessageBoxes g_recorded;
MessageBoxes* g_boxes = &g_recorded;
}  // namespace

std::string ErrorBoxLine(const std::string& caption, const std::string& text) {
  const bool colon = !caption.empty() && caption.back() == ':';
  return caption + (colon ? " " : ": ") + text;
}

MessageBoxes& GetMessageBoxes() { return *g_boxes; }
// Null reinstalls the recorded back end, so g_boxes is never null.
void SetMessageBoxes(MessageBoxes* boxes) { g_boxes = boxes ? boxes : &g_recorded; }
RecordedMessageBoxes& DefaultRecordedMessageBoxes() { return g_recorded; }

}  // namespace Platform
