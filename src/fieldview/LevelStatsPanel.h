#pragma once

class FormattedText;
class GameField;

// The statistics shown when a level is won, beside the field.
class LevelStatsPanel {
 public:
  LevelStatsPanel(FormattedText* title, int x, int y, GameField* field);
  virtual ~LevelStatsPanel();

  // In the field's drawing while the panel is shown.
  virtual void Draw() {}

  FormattedText* title = nullptr;  // a text resource, not owned
  int x = 0, y = 0;
  GameField* field = nullptr;      // the owner
};
