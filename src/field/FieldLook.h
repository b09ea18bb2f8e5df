#pragma once
#include <string>

class GameField;

// The field's look: the pictures and colours read at construction, the textures bound by
// style, the pictures built from the level (rim decals, strata pieces, the overview map's
// quads, the energy's colour ramp) and the scenery that only moves to be seen (the test
// tube's bubbles, the rising bubbles, the fish and the decorations). Reads the board, the
// energy settings and the level run; writes the pictures and the art.
class FieldLook {
 public:
  explicit FieldLook(GameField& field) : field(field) {}

  // ---- Read at construction (ChipColoursAndStyles.cpp, FieldSettings.cpp, LevelFile.cpp) ----
  void LoadChipTextures();
  void LoadChipColors();
  void LoadFieldStyles();
  // ".\textures\energy\" + element + "\caustics_" + nnn + ".jpg"
  static std::string EnergyPictureName(int element, int number);
  void LoadEnergyTextures();
  // The style of a chapter (level number div 5, the last chapter also every higher value).
  static int ChapterStyle(int chapter);

  // ---- Look by style (FieldLook.cpp) ----
  // Binds the textures of style 0..15 by role; any other index is ignored with a log line.
  void SetStyle(int style);
  // Decodes ahead the textures SetStyle will upload for the level (none for a differences
  // level, which the start passes over into the next chapter).
  void PrepareStyle(int level);
  // The level is left: the current style's pictures, its caustic frames and fish and the
  // energy frames leave the device. The style stays chosen; SetStyle brings them back.
  void ReleaseLevelPictures();
  // The 32 frames prefix + "_001.jpg" .. "_032.jpg" into `styleTextures`.
  void LoadCausticFrames(const std::string& prefix);
  // The rim decals of the empty positions around the cells.
  void BuildScopeDecals();
  // The strata pieces of each earth corner code (once, at construction).
  void BuildEdgePieces();
  // The overview map's cell and border quads, and its energy quads.
  void BuildMapGeometry();
  void BuildMapEnergy();
  // The energy's 256 colours for the level's book (EnergyFlow.cpp).
  void BuildEnergyColourRamp();

  // ---- Scenery ----
  // The test tube's bubbles (TubeBubbles.cpp).
  void ResetTubeBubbles();
  void UpdateTubeBubbles(float dt);
  // Bubbles rising in the shallow-water styles, the fish and the decorations (FieldUpdate.cpp).
  void UpdateScenery(float dt);

 private:
  GameField& field;
};
