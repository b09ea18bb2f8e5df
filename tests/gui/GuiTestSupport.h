#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIManager.h"
#include "gui/GuiEngineHooks.h"
#include "gui/Layer.h"
#include "gui/PendingMessages.h"
#include "gui/Screen.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "gui/EditBox.h"
#include "gui/Panel.h"
#include "gui/SolidRect.h"
#include "gui/TextWidget.h"
#include "kernel/ErrorReport.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"
#include "kernel/ScriptRunner.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"
#include "render/ImageFiles.h"
#include "render/TextVariables.h"

namespace gui_test {

// A widget that records what reaches it, in one shared journal.
class Recorder : public Widget {
 public:
  Recorder(const std::string& name, const TiXmlElement& element) : Widget(name) {
    if (const TiXmlElement* r = element.FirstChildElement("rect")) {
      const Rect rect = ReadRectAttributes(r);
      SetRect(IntRect(rect.x, rect.y, rect.width, rect.height));
    }
    if (const TiXmlElement* position = element.FirstChildElement("position")) {
      const Point p = ReadPoint(position);
      SetPositionFromTop(p.x, p.y);
    }
    ReadBoolAttribute(&element, "static", isStatic);
  }
  Recorder(const std::string& name, const IntRect& rect) : Widget(name, rect) {}

  bool MouseDown(const Point& p) override {
    Journal().push_back(name + ".down");
    return Widget::MouseDown(p);
  }
  void Draw() override {
    Journal().push_back(name + ".draw");
    if (onDraw) onDraw();
  }
  void Update(float) override { Journal().push_back(name + ".update"); }
  void AcceptMessage(const Message& message) override {
    Journal().push_back(name + "." + message.getName() + ":" + message.getData());
    if (onMessage) onMessage(message);
  }

  std::function<void(const Message&)> onMessage;
  std::function<void()> onDraw;

  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
};

inline void WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// A clean GUI: no layers, texts or variables, an empty screen and active set, empty
// queues, the factories with the test's "Recorder", a fresh Lua state with every GUI name,
// recorded boxes, an empty journal and no picture sizes read from another test's folder.
class GuiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = tempFolder_.Path();
    // The size cache is keyed by file name: sizes another test read from a game folder's
    // picture list would describe pictures this folder lacks (pictures read when first
    // drawn would then fail to come).
    GfxFileInfoCache().clear();
    Core::GetGUIManager().Clear();
    SetTextVariables(&Core::GetGUIManager());  // other tests may have installed their own
    Core::GetScreen().Reset();
    Core::GetScreen().SetPauseVeilSource([] { return false; });
    ClearActiveWidgets();
    Core::GetMessageManager().ClearAll();
    GetPendingMessages().Clear();
    Mouse() = MouseState();
    WidgetFactory::Clear();
    RegisterGuiFactories();
    WidgetFactory::Register("Recorder", &CreateNamedWidget<Recorder>);
    AddGuiLuaBindings();
    GetScriptRunner().CreateState();
    GetScriptRunner().RegisterBindings();
    Platform::SetMessageBoxes(nullptr);
    Platform::DefaultRecordedMessageBoxes().boxes.clear();
    ResetShownErrorReports();
    Recorder::Journal().clear();
  }
  void TearDown() override {
    Core::GetScreen().Reset();
    Core::GetScreen().SetPauseVeilSource(nullptr);
    ClearActiveWidgets();
    Core::GetGUIManager().Clear();
    Core::GetMessageManager().ClearAll();
  }

  // Writes a layer file under the folder and answers its path.
  std::string LayerFile(const std::string& fileName, const std::string& body) {
    const std::string path = folder + "/" + fileName;
    WriteFile(path, "<Layers>" + body + "</Layers>");
    return path;
  }
  Layer* Load(const std::string& body) {
    Core::GetGUIManager().LoadLayers(LayerFile("layers.xml", body));
    return Core::GetGUIManager().getLayer("L");
  }
  static std::vector<std::string>& Journal() { return Recorder::Journal(); }
  static std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }

  std::string folder;

 private:
  temp_test::TempFolder tempFolder_{"gui"};
};

}  // namespace gui_test
