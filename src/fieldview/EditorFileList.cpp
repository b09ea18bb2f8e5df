/*
 * Shows the level editor's level names in columns, with a typed name and a blinking caret edited
 * by KeyPress codes. Pressing a listed name copies it into the typed name. A double click, Load,
 * Save, SaveAlways or Delete sends the typed name straight to the widget named by SetDestLayer and
 * SetDestWidget. Save on a name that is already listed asks for confirmation instead of saving.
 */
#include "fieldview/EditorFileList.h"

#include <algorithm>
#include <cmath>

#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"

namespace {
const char kFont[] = "arial";
}

EditorFileList::EditorFileList(const std::string&, const TiXmlElement&) : Widget("EditorFileList") {}

Point EditorFileList::ItemPlace(int i) {
  // rows = (560-100)/20+1 = 24, so item 25 is the second row of the second column, at (120, 540).
  const int rows = (kTop - kBottom) / kRowStep + 1;
  return Point(kLeft + kColumnStep * (i / rows), kTop - kRowStep * (i % rows));
}

int EditorFileList::ItemAt(const Point& p) const {
  // The font is bound before its height is read. The hit box runs upward one line height from the
  // item's place and spans its text width.
  RenderDevice& device = GetRenderDevice();
  device.BindFont(kFont);
  const int lineHeight = device.GetFontHeight();
  for (int i = 0; i < int(items.size()); ++i) {
    const Point at = ItemPlace(i);
    const int w = device.GetFontTextWidth(items[size_t(i)], kFont);
    if (p.x >= at.x && p.x <= at.x + w && p.y >= at.y && p.y <= at.y + lineHeight) return i;
  }
  return -1;
}

void EditorFileList::MouseMove(const Point& p) {
  const int i = ItemAt(p);
  // hoveredItem keeps the last item hovered: leaving the list does not clear it, so Draw keeps its
  // outline.
  if (i >= 0) hoveredItem = i;
}

bool EditorFileList::MouseDown(const Point& p) {
  // Only a press on a name picks it: a press elsewhere (a button of the layer) keeps the
  // name being typed.
  if (p.y < kBottom || ItemAt(p) < 0) return false;
  // The pick comes from hoveredItem, which was set by the latest MouseMove over an item, not from
  // the press point.
  selected = hoveredItem;
  if (selected >= 0 && selected < int(items.size())) {
    levelName = items[size_t(selected)];
    cursor = int(levelName.size());
  }
  return false;
}

void EditorFileList::MouseDoubleClick(const Point&) { SendToDestination(Message("LoadLevelForEdit", levelName)); }

void EditorFileList::Update(float dt) {
  // The blink wraps every half second. Caret moves and insertions reset it to 0, which Draw shows
  // as the caret at full alpha.
  blinkPhase += dt * 2.0f;
  if (blinkPhase >= 1.0f) blinkPhase = 0.0f;
}

void EditorFileList::EditName(int code) {
  const int length = int(levelName.size());
  switch (code) {
    // Negative codes only move the caret: -37 and -39 step left or right within 0..length, -38
    // jumps to the end and -40 to the start.
    case -37:
      if (cursor > 0) --cursor;
      blinkPhase = 0.0f;
      return;
    case -39:
      if (cursor < length) ++cursor;
      blinkPhase = 0.0f;
      return;
    case -38:
      cursor = length;
      blinkPhase = 0.0f;
      return;
    case -40:
      cursor = 0;
      blinkPhase = 0.0f;
      return;
    // Code 8 removes the character before the caret and leaves the blink as it is.
    case 8:
      if (cursor > 0) {
        levelName.erase(size_t(cursor - 1), 1);
        --cursor;
      }
      return;
    default:
      break;
  }
  // Other codes from 33 to 127 insert at the caret while the name is shorter than 20. The clamp
  // keeps the insertion point inside the string.
  if (code >= 33 && code <= 127 && length < kMaxName) {
    levelName.insert(size_t(std::clamp(cursor, 0, length)), 1, char(code));
    cursor = std::clamp(cursor, 0, length) + 1;
    blinkPhase = 0.0f;
  }
}

void EditorFileList::SendToDestination(const Message& message) {
  // The destination is looked up on every send, so it may be set or loaded after the list. If no
  // such layer or widget exists, the message is logged and dropped.
  Layer* layer = Core::GetGUIManager().getLayer(destLayer);
  Widget* target = layer ? layer->getWidget(destWidget) : nullptr;
  if (!target) {
    Log().Print("EditorFileList: no widget " + destWidget + " on a loaded layer " + destLayer + ", " +
                message.getName() + " not sent");
    return;
  }
  target->AcceptMessage(message);
}

void EditorFileList::AcceptMessage(const Message& message) {
  const std::string& what = message.getName();
  if (what == "KeyPress") {
    EditName(StringToInt(message.getData()));
  } else if (what == "Clear") {
    items.clear();
  } else if (what == "SetDestLayer") {
    destLayer = message.getData();
  } else if (what == "SetDestWidget") {
    destWidget = message.getData();
  } else if (what == "AddItem") {
    items.push_back(message.getData());
  } else if (what == "Load") {
    SendToDestination(Message("LoadLevelForEdit", levelName));
    Core::GetMessageManager().putMessage(Message("Return", "press"));
  } else if (what == "Save") {
    // A name not yet listed is saved at once. A listed one fills the ConfirmRewriteLevel text,
    // when that widget exists, and queues ShowConfirmRewrite; SaveAlways saves without this check.
    if (std::find(items.begin(), items.end(), levelName) == items.end()) {
      SendToDestination(Message("SaveLevel", levelName));
      return;
    }
    Layer* layer = Core::GetGUIManager().getLayer("ConfirmRewriteLevel");
    if (Widget* text = layer ? layer->getWidget("ConfirmText") : nullptr)
      text->SetText("Do really want to rewrite " + levelName + "?");
    Core::GetMessageManager().putMessage(Message("ShowConfirmRewrite"));
  } else if (what == "SaveAlways") {
    SendToDestination(Message("SaveLevel", levelName));
  } else if (what == "Delete") {
    SendToDestination(Message("DeleteLevel", levelName));
  }
}

void EditorFileList::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.BindFont(kFont);
  const int lineHeight = device.GetFontHeight();
  for (int i = 0; i < int(items.size()); ++i) {
    const Point at = ItemPlace(i);
    const Color colour = i == selected ? Color(255, 0, 0, 255) : Color(255, 255, 0, 200);
    device.SetColor(colour);
    device.BindFont(kFont);
    device.DrawString(at.x, at.y, items[size_t(i)], 1.0f, 0, false);
    if (i == hoveredItem) {
      const int w = device.GetFontTextWidth(items[size_t(i)], kFont);
      device.EnableTexture(false);
      device.DrawRectOutline(IntRect(at.x - 10, at.y, w + 20, lineHeight));
      device.EnableTexture(true);
    }
  }
  device.EnableTexture(false);
  device.SetColor(Color(150, 150, 150, 190));
  device.DrawRect(250, 10, 250, 30);
  device.EnableTexture(true);
  device.SetColor(Color(255, 255, 255, 255));
  device.BindFont(kFont);
  device.DrawString(270, 14, levelName, 1.0f, 0, false);
  const int caretX = 270 + device.GetFontTextWidth(levelName.substr(0, size_t(std::max(0, cursor))), kFont);
  // 128+127·cos(2π·phase) gives alpha 255 at phase 0 and 1 at phase 0.5.
  const int alpha = std::max(0, int(128.0f + 127.0f * std::cos(2.0f * 3.14159265f * blinkPhase)));
  device.SetColor(Color(0, 255, 0, alpha));
  device.DrawString(caretX, 12, "_", 1.0f, 0, false);
  device.SetWhite();
}
