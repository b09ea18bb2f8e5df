#include "platform/MessageBox.h"

namespace Platform {
namespace {
RecordedMessageBoxes g_recorded;
MessageBoxes* g_boxes = &g_recorded;
}  // namespace

MessageBoxes& GetMessageBoxes() { return *g_boxes; }
void SetMessageBoxes(MessageBoxes* boxes) { g_boxes = boxes ? boxes : &g_recorded; }
RecordedMessageBoxes& DefaultRecordedMessageBoxes() { return g_recorded; }

}  // namespace Platform
