#pragma once
// Controllers that light or signal something for a while: the highlight of a possible move,
// a delayed message and a swell of the music.
#include <string>
#include <vector>

#include "field/FieldController.h"
#include "fieldmodel/FieldRecords.h"
#include "fieldmodel/FieldTypes.h"

// Pulses the chips of a possible move with arrows between them for 8 s; it ends early once
// the player's chain has two chips, a highlighted chip changes or the level is won, and it
// always stops the wobble of its chips when it ends.
class ShowMaybeMove : public FieldController {
 public:
  ShowMaybeMove(const std::vector<CellPos>& cells, GameField* field);
  explicit ShowMaybeMove(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void DrawOverChips() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  // Every cell is still playable and holds the first cell's kind.
  bool MoveValid() const;

  std::vector<CellPos> cells;
  float duration = 8.0f;
  float intensity = 0;
  float fade = 0.2f;

 private:
  void DrawGlow();
  void DrawArrows();
};

// The light of one panel bonus slot rises and falls once in a second while a chain that
// will charge it is built (its speed is not used).
class BonusChipLighter : public FieldController {
 public:
  BonusChipLighter(int slot, GameField* field);
  explicit BonusChipLighter(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  int32_t index = 0;  // panel slot 0..3

 private:
  BonusChipLight& Light() const;
};

// Sends a message to a widget of a layer once its delay has passed. A layer or widget that
// is not loaded then receives nothing (the log says so).
class DelaySendMessage : public FieldController {
 public:
  DelaySendMessage(const std::string& layerName, const std::string& widgetName,
                   const std::string& messageName, float delay, GameField* field);
  explicit DelaySendMessage(GameField* field);

  void Update(float dt) override { progress += dt * speed; }
  bool IsFinished() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  std::string layerName, widgetName, messageName;
};

// Bends a playing music track's volume from `fromFactor` to `toFactor` at half time and
// back; it ends with its time or as soon as the track stops.
class MusicVolumeController : public FieldController {
 public:
  MusicVolumeController(const std::string& track, float duration, float toFactor,
                        float fromFactor, GameField* field);
  explicit MusicVolumeController(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  // The volume factor at progress p.
  float FactorAt(float p) const;

  std::string track;
  float toFactor = 1;
  float fromFactor = 1;
};
