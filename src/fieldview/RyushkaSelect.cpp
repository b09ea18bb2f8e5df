/*
 * An editor palette widget that sorts the items of SpisokRyushek.xml into 16 tabs by their tab
 * attribute. It fills the list widget "List" on the layer "EditorList" with the names in the
 * selected tab, and builds a preview decoration for the item chosen in that list. The list is
 * looked up lazily by Update and Draw, and the first time it is found tab 1 is selected. Each new
 * choice reloads the palette file and rebuilds the preview through RyushkaFactory, releasing the
 * old preview's textures first.
 */
#include "fieldview/RyushkaSelect.h"

#include <tinyxml.h>

#include <cmath>

#include "fieldview/Ryushka.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/Input.h"
#include "kernel/Vec3.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

// The index is the tab number minus 1; TabName returns these names.
const char* const kTabNames[RyushkaSelect::kTabs] = {
    "GroundGnome", "GroundGryphon", "GroundDragon", "GroundKnight", "FireDragon", "FireKnight",
    "FirePhoenix", "FireElf",       "WaterDragon",  "WaterKnight",  "WaterUndine", "WaterTurtle",
    "AirDragon",   "AirPegas",      "AirKnight",    "AirSylph"};

const char kPaletteFile[] = "SpisokRyushek.xml";

}  // namespace

RyushkaSelect::RyushkaSelect(const std::string& widgetName, const TiXmlElement&) : Widget(widgetName) {
  TiXmlDocument palette;
  if (LoadXmlFile(palette, kPaletteFile) && palette.RootElement()) {
    for (const TiXmlElement* item = palette.RootElement()->FirstChildElement(); item;
         item = item->NextSiblingElement()) {
      const char* itemName = item->Attribute("name");
      int tab = 0;
      // Only tabs 1 to 16 exist; other items stay off the palette.
      if (!itemName || !ReadIntAttribute(item, "tab", tab) || tab < 1 || tab > kTabs) continue;
      tabItems[size_t(tab - 1)].push_back(itemName);
    }
  }
  // The highlight texture may be null, and Draw checks it before use.
  activeTabTexture = GetResourceManager().GetResource("#EditorButtonActive", true).get();
}

RyushkaSelect::~RyushkaSelect() {
  if (preview) preview->ReleaseTextures();
}

// A tab outside 0..15 gives an empty name.
std::string RyushkaSelect::TabName(int tab) { return tab >= 0 && tab < kTabs ? kTabNames[tab] : ""; }

Widget* RyushkaSelect::FindList() {
  // A cached handle is reused; when Get returns null, the layer is searched again.
  if (Widget* known = list.Get()) return known;
  Layer* layer = Core::GetGUIManager().getLayer("EditorList");
  Widget* found = layer ? layer->getWidget("List") : nullptr;
  if (!found) return nullptr;
  list = found->GetHandle();
  // The first time the list is found it is filled with tab 1, whose message parameter 1 sets
  // selectedTab to 0.
  AcceptMessage(Message("SelectTab", 1));
  return found;
}

void RyushkaSelect::AcceptMessage(const Message& message) {
  if (!message.is("SelectTab")) return;
  const int n = message.getIntegerParam();
  // Tabs are numbered from 1 here. Out-of-range numbers are ignored and the current tab is kept.
  if (n < 1 || n > kTabs) return;
  selectedTab = n - 1;
  Widget* target = list.Get();
  // The tab is recorded even when no list has been found yet.
  if (!target) return;
  target->AcceptMessage(Message("Clear"));
  for (const std::string& item : tabItems[size_t(selectedTab)]) target->AcceptMessage(Message("Add", item));
}

void RyushkaSelect::RebuildPreview() {
  if (preview) preview->ReleaseTextures();
  preview.reset();
  TiXmlDocument palette;
  // The palette file is reread on each change. The preview stays empty when the file fails to load
  // or no item has the chosen name, and only the first matching item is built.
  if (!LoadXmlFile(palette, kPaletteFile) || !palette.RootElement()) return;
  for (const TiXmlElement* item = palette.RootElement()->FirstChildElement(); item;
       item = item->NextSiblingElement()) {
    const char* itemName = item->Attribute("name");
    if (!itemName || currentItem != itemName) continue;
    preview = RyushkaFactory(*item);
    if (preview) preview->UploadTextures();
    return;
  }
}

void RyushkaSelect::Update(float dt) {
  Widget* target = FindList();
  clock += dt;
  if (target) {
    const std::string chosen = target->QueryState(Message("CurrentItem")).getData();
    // An empty choice, or the item already shown, does not rebuild the preview.
    if (!chosen.empty() && chosen != currentItem) {
      currentItem = chosen;
      RebuildPreview();
    }
  }
  if (preview) preview->Update(dt);
}

void RyushkaSelect::Draw() {
  FindList();
  RenderDevice& device = GetRenderDevice();
  if (activeTabTexture) {
    // The highlight's alpha pulses as |sin(4·clock)|·128, in the range 0..128; clock 0.39 gives
    // about 128.
    device.SetColor(Color(255, 255, 255, int(std::fabs(std::sin(4.0f * clock)) * 128.0f)));
    device.BindTexture(*activeTabTexture);
    // The highlight for tab i sits at x = 30 + 40i, so tab 15 is at 630.
    device.DrawRect(30 + 40 * selectedTab, 550, activeTabTexture->paddedWidth, activeTabTexture->paddedHeight);
    device.SetWhite();
  }
  if (preview) {
    device.SetMatrixMode(RenderDevice::kWorld);
    device.PushMatrix();
    device.Translate(Vec3(600.0f, 300.0f, 0.0f));
    DrawRyushka(*preview);
    device.SetMatrixMode(RenderDevice::kWorld);
    device.PopMatrix();
    device.SetWhite();
  }
  device.BindFont("Windsor30");
  // The mouse y is shown as 600 − y; for example, mouse y 100 is shown as 500.
  device.DrawString(50, 50, IntToString(Mouse().x) + " " + IntToString(600 - Mouse().y), 1.0f, 0, false);
  device.DrawString(400, 50, TabName(selectedTab), 1.0f, 2, false);
}
