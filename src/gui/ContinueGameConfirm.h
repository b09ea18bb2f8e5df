#pragma once
#include <string>

#include <tinyxml.h>

#include "gui/DialogElement.h"
#include "gui/GuiTextures.h"
#include "render/Texture.h"  // complete for the texture holders
#include "gui/Widget.h"

class FormattedText;

// The dialog that asks whether to continue the saved game: a panel, the question, three
// buttons ("Continue", "StartNewGame", "Cancel") and up to three glittering lines naming the
// level that was left. "UpdateView" fills the lines from the store's level.
class ContinueGameConfirm : public Widget {
 public:
  ContinueGameConfirm(const std::string& name, const TiXmlElement& element);
  explicit ContinueGameConfirm(const std::string& name);
  ~ContinueGameConfirm() override;

  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  void UpdateView();
  // A line centred on x whose letters light up in turn.
  void GlitterText(int x, int y, const std::string& text, float a);

  Texture2D* panel = nullptr;
  DialogElementList elementList;
  int originX = 400, originY = 300;
  FormattedText* question = nullptr;
  std::string line3, line2, line1;
  bool threeLines = false;
  float glowProgress = 1.0f;
  float time = 0.0f;

 private:
  Point Local(const Point& p) const { return Point(p.x - originX, p.y - originY); }
  void LayOutQuestion();

  GuiTexture panelHolder_;
  std::string prefix_, letter_;  // GlitterText's measuring buffers
};
