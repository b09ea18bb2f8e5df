// "ChipColors.xml" (a plain colour per chip kind) and "FieldStyles.xml" (the sixteen looks).
#include "field/GameField.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"

namespace {

// r, g, b of an element (each 255 when absent) with alpha 255.
Color OpaqueColour(const TiXmlElement* element) {
  int r = 255, g = 255, b = 255;
  ReadIntAttribute(element, "r", r);
  ReadIntAttribute(element, "g", g);
  ReadIntAttribute(element, "b", b);
  return Color(r, g, b, 255);
}

// The slot of a style's texture id (exact, case-sensitive), or null.
struct StyleSlot {
  std::string* name;
  Color* colour;
};
// Looks up the id in a table of member pointers and points the slot at that style's name and
// colour members. An unknown id returns false and leaves the slot unchanged.
bool FindStyleSlot(FieldStyle& style, const std::string& id, StyleSlot& slot) {
  const struct {
    const char* id;
    std::string FieldStyle::*name;
    Color FieldStyle::*colour;
  } kSlots[] = {
      {"bg_top", &FieldStyle::bgTop, &FieldStyle::bgTopColour},
      {"bg_middle", &FieldStyle::bgMiddle, &FieldStyle::bgMiddleColour},
      {"bg_bottom", &FieldStyle::bgBottom, &FieldStyle::bgBottomColour},
      {"bg_empty", &FieldStyle::bgEmpty, &FieldStyle::bgEmptyColour},
      {"strata", &FieldStyle::strata, &FieldStyle::strataColour},
      {"transh", &FieldStyle::transh, &FieldStyle::transhColour},
  };
  for (const auto& s : kSlots) {
    if (id != s.id) continue;
    // The pointers refer into the style passed in, so they stay valid only as long as that style
    // does.
    slot = StyleSlot{&(style.*s.name), &(style.*s.colour)};
    return true;
  }
  return false;
}

}  // namespace

void FieldLook::LoadChipColors() {
  TiXmlDocument document;
  // A missing file or root element leaves every chip colour as it was.
  if (!LoadXmlFile(document, "ChipColors.xml") || !document.RootElement()) return;
  for (const TiXmlElement* chip = document.RootElement()->FirstChildElement("Chip"); chip;
       chip = chip->NextSiblingElement("Chip")) {
    int n = -1;
    // A missing, unreadable or out-of-range n is logged with the attribute's raw text and skipped.
    // A repeated n overwrites the earlier colour.
    if (!ReadIntAttribute(chip, "n", n) || n < 0 || n >= static_cast<int>(field.chipColours.size())) {
      const char* text = chip->Attribute("n");
      Log().Print(W("ChipColors.xml: Chip с неверным n = ") + (text ? text : ""));
      continue;
    }
    field.chipColours[n] = OpaqueColour(chip);
  }
}

void FieldLook::LoadFieldStyles() {
  TiXmlDocument document;
  if (!LoadXmlFile(document, "FieldStyles.xml") || !document.RootElement()) return;
  const TiXmlElement* element = document.RootElement()->FirstChildElement("Style");
  // Styles are filled in document order by index. When there are fewer than kStyleCount elements,
  // the shortfall is logged and the remaining styles keep their old values; extra elements are
  // ignored.
  for (int i = 0; i < FieldGeometry::kStyleCount; ++i, element = element->NextSiblingElement("Style")) {
    if (!element) {
      Log().Print(W("FieldStyles.xml: стилей меньше 16, прочитано ") + IntToString(i));
      return;
    }
    FieldStyle& style = field.styles[i];
    ReadStringAttribute(element, "name", style.name);
    const TiXmlElement* textures = element->FirstChildElement("Textures");
    // A style without Textures keeps the name just read but none of its textures.
    if (!textures) {
      Log().Print(W("FieldStyles.xml: у стиля ") + style.name + W(" нет Textures"));
      continue;
    }
    for (const TiXmlElement* texture = textures->FirstChildElement("Texture"); texture;
         texture = texture->NextSiblingElement("Texture")) {
      std::string id;
      StyleSlot slot{};
      // A texture without an id, or with an id outside the table, is skipped. A matching texture
      // sets the name and always replaces the colour, which becomes white when r, g and b are
      // absent.
      if (!ReadStringAttribute(texture, "id", id) || !FindStyleSlot(style, id, slot)) continue;
      ReadStringAttribute(texture, "name", *slot.name);
      *slot.colour = OpaqueColour(texture);
    }
  }
}
