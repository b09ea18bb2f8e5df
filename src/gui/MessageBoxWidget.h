#pragma once
#include <memory>
#include <string>

#include "gui/GuiTextures.h"
#include "gui/Widget.h"
#include "render/FormattedText.h"
#include "render/Texture.h"

class CheckBox;
class OldButton;

// A framed message at (100, 100): the "Message" of its name from "Messages.xml" as a
// formatted text, over a frame tiled from a three-by-three grid of 40-pixel cells, with a
// check box ("MessageBoxBtn1", switched on) and a button ("MessageBoxBtn2") from
// "buttons.xml" as its children. Nothing in the game opens one; editors may.
class MessageBoxWidget : public Widget {
 public:
  static constexpr int kTile = 40;
  static constexpr float kCell = 0.3125f;  // one grid cell of the tile texture

  explicit MessageBoxWidget(const std::string& name);
  ~MessageBoxWidget() override;

  void Draw() override;

  // Size in whole tiles around the text: at least three tiles each way.
  void FitToText();

  std::unique_ptr<FormattedText> message;
  Texture2D* tileTexture = nullptr;
  std::unique_ptr<CheckBox> checkButton;
  std::unique_ptr<OldButton> closeButton;

 private:
  GuiTexture tileHolder_;
};
