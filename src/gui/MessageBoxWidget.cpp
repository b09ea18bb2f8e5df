/*
 * Builds a message box named after its widget. The text comes from the "Message" entry with that
 * name in Messages.xml, and the two buttons come from the elements named "MessageBoxBtn1" and
 * "MessageBoxBtn2" anywhere in buttons.xml. FitToText sizes the box to whole tiles around the
 * text. Draw lays the box out as a grid of tiles from one texture, with corners and edges chosen
 * by GridCell. The box owns its buttons through unique_ptr members and lists them as children.
 */
#include "gui/MessageBoxWidget.h"

#include <tinyxml.h>

#include <algorithm>

#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"

namespace {

// The first child of root with the given tag whose "name" is name.
const TiXmlElement* FindNamed(const TiXmlElement* root, const char* tag, const std::string& name) {
  for (const TiXmlElement* e = root ? root->FirstChildElement(tag) : nullptr; e;
       e = e->NextSiblingElement(tag)) {
    const char* value = e->Attribute("name");
    if (value && name == value) return e;
  }
  return nullptr;
}

// Any element of the document whose "name" is name.
const TiXmlElement* FindAnyNamed(const TiXmlElement* root, const std::string& name) {
  // Depth first: an element is checked before its descendants, so the first match in document
  // order wins.
  for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e;
       e = e->NextSiblingElement()) {
    const char* value = e->Attribute("name");
    if (value && name == value) return e;
    if (const TiXmlElement* inner = FindAnyNamed(e, name)) return inner;
  }
  return nullptr;
}

constexpr int kBoxScreenWidth = 800, kBoxScreenHeight = 600;

// Cell 0, 1 or 2 of a row of count tiles.
int GridCell(int index, int count) { return index == 0 ? 0 : index == count - 1 ? 2 : 1; }

}  // namespace

MessageBoxWidget::MessageBoxWidget(const std::string& widgetName) : Widget(widgetName) {
  // The starting size is three tiles square, kept when no text loads.
  SetRect(IntRect(100, 100, 3 * kTile, 3 * kTile));
  tileHolder_ = GetGuiTexture("#message_tile_texture", true);
  tileTexture = tileHolder_.texture;

  TiXmlDocument messages;
  if (LoadXmlFile(messages, "Messages.xml")) {
    const TiXmlElement* entry = FindNamed(messages.RootElement(), "Message", name);
    const TiXmlElement* text = entry ? entry->FirstChildElement("Text") : nullptr;
    // A missing file, entry or "Text" element leaves message null and the box without text.
    if (text) message = std::make_unique<FormattedText>(FormattedText::CreateFromXml(*text));
  }
  FitToText();

  TiXmlDocument buttons;
  if (LoadXmlFile(buttons, "buttons.xml")) {
    if (const TiXmlElement* e = FindAnyNamed(buttons.RootElement(), "MessageBoxBtn1")) {
      checkButton = std::make_unique<CheckBox>("MessageBoxBtn1", *e);
      // The check box starts in state "1".
      checkButton->AcceptMessage(Message("SetState", "1"));
      AddChild(checkButton.get());
      checkButton->parent = this;
    }
    if (const TiXmlElement* e = FindAnyNamed(buttons.RootElement(), "MessageBoxBtn2")) {
      closeButton = std::make_unique<OldButton>("MessageBoxBtn2", *e);
      AddChild(closeButton.get());
      closeButton->parent = this;
    }
  }
  freeze = true;
}

// children holds raw pointers to the buttons; the unique_ptr members delete those buttons after
// this body, so the base Widget destructor sees an empty list.
MessageBoxWidget::~MessageBoxWidget() { children.clear(); }

void MessageBoxWidget::FitToText() {
  if (!message) return;
  message->Layout(false);
  // The box never grows past the screen, however large the text's scale makes it.
  const long long textWidth = std::clamp(message->width, 0, kBoxScreenWidth);
  const long long textHeight = std::clamp(message->height, 0, kBoxScreenHeight);
  // The text width plus two tiles, rounded up to whole tiles: with 32-pixel tiles, a width of 100
  // gives 192. The result lies between 3 tiles and the screen size.
  const int w = int(std::clamp((textWidth + 3 * kTile - 1) / kTile * kTile, 3LL * kTile,
                               (long long)kBoxScreenWidth));
  const int h = int(std::clamp((textHeight + 3 * kTile - 1) / kTile * kTile, 3LL * kTile,
                               (long long)kBoxScreenHeight));
  SetRect(IntRect(x, y, w, h));
}

void MessageBoxWidget::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.SetColor(color);
  if (tileTexture) {
    tileTexture->Bind();
    // At least one tile each way; a leftover narrower than a tile is not drawn.
    const int columns = std::max(1, width / kTile), rows = std::max(1, height / kTile);
    for (int row = 0; row < rows; ++row) {
      const float v = float(GridCell(row, rows)) * kCell;
      for (int column = 0; column < columns; ++column) {
        const float u = float(GridCell(column, columns)) * kCell;
        device.DrawRectRegion(IntRect(x + column * kTile, y + row * kTile, kTile, kTile), u,
                              u + kCell, v, v + kCell);
      }
    }
  }
  if (message) {
    message->SetColor(color);
    device.DrawFormattedText(Point(x + width / 2, y + (height + message->height) / 2), *message);
  }
  device.SetWhite();
}
