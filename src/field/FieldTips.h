#pragma once
#include <string>

class GameField;
struct TimedEvent;

// The fairy's guidance on the field: which tutorial or wise tip is due and where she points,
// the tips question, the tips after a level and before a bonus's first use, the first
// level's demonstration and tour, her head while she speaks, the source's accent, and the
// guide's arrow toward the receiver with its tail. Reads the board, the chain, the level run
// and the camera; writes the guide (FieldGuide) and sends the fairy out.
class FieldTips {
 public:
  explicit FieldTips(GameField& field) : field(field) {}

  // True when the event is done (shown, shown before, or cannot apply); false: try again.
  bool ShowLevelWiseTip(TimedEvent& event);
  // The tutorial tip of a kind (0..13); true when the fairy was sent out with it. column and
  // row receive the cell a search found (callers pass 0).
  bool ShowTip(int kind, int column = 0, int row = 0, bool interruptChain = false);
  // The tutorial tips in their fixed order; true when one was shown.
  bool CheckTips();
  // The visible cell of a kind (1 ice, 3 rubbish, 4 stone, 6 cell bonus param, 7 earth
  // corner) that scores lowest (row minus the distance from the centre column).
  bool FindTipCell(int& column, int& row, int kind, int param) const;
  bool FindTipCellCentral(int& column, int& row, int kind, int param) const;
  bool AskDisableHints();
  void ShowWiseTipAfterLevel();
  void ShowBonusTip(int bonus);
  void UpdateFirstLevelDemo(float dt);
  void UpdateFaerieHead(float dt);
  void UpdateSourceAccent(float dt);
  // The first level's tour of the energy and the receiver by the fairy.
  void ContinueFirstLevelHint();
  // The arrow toward the receiver along the energy's way, once that way leaves the view.
  void UpdateGuide(float dt);
  // The tail picture's point after the guide, with its swing.
  void UpdateTail(float dt);

 private:
  GameField& field;
};
