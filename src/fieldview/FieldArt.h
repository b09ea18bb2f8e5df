#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fieldmodel/FieldRecords.h"
#include "gui/DialogElement.h"
#include "gui/PopupFrame.h"
#include "kernel/Color.h"
#include "render/Effects.h"

class Fish;
class FormattedText;
class LevelCompleteText;
class LevelStatsPanel;
class LevelTitleText;
class LoseLifeText;
class ParticleEffect;
class Ryushka;

// What the field only draws: its alpha and the chips' pop-in, the scenery (fish, bubbles,
// decorations), the running effects, the rim and strata pieces, the test tube and the panel
// texts, the chain's ring and the slots' lights, the level end's veil and fade, the texts
// and panels of the level's start and end, and the map overlay.
struct FieldArt {
  FieldArt();
  ~FieldArt();
  FieldArt(const FieldArt&) = delete;
  FieldArt& operator=(const FieldArt&) = delete;

  // A test-tube bubble back at the tube's foot, its speed, turn, size, alpha and sway drawn
  // afresh (six draws of the generator, in that order).
  static void ResetTubeBubble(TubeBubble& bubble);
  // The decorations go, their textures released.
  void ClearRyushki();

  // Alpha factor of everything the field draws.
  float fieldAlpha = 1.0f;
  // Drawing mode (fieldview/FieldDraw.cpp); the chips' pop-in scaling by their `scale`
  // (switched on by the level start, so that a lost level's chips shrink away).
  int32_t drawMode = -1;
  bool chipsPopIn = false;
  // The nine fish of the water styles (fieldview/Fish.cpp), and the shallow-water styles'
  // next rise of bubbles from the screen's foot, in seconds.
  std::vector<std::unique_ptr<Fish>> fishes;
  float bubbleTimer = 0;
  // The decorations.
  std::vector<std::unique_ptr<Ryushka>> ryushki;
  // The drawing's per-frame batch of bonus pictures (its own scratch).
  mutable BonusPictureBatch bonusPictures;
  // The field's five lists of running particle effects, in drawing order. Mutable: the
  // const drawing draws them, which marks each effect drawn for the effect manager.
  mutable std::array<EffectList, 5> effectLists;
  // The chip colours (ChipColoursAndStyles.cpp).
  std::array<Color, 64> chipColours{};
  // Edge pieces per corner code and the drawing's two lists (FieldLook.cpp).
  std::array<std::vector<EdgePiece>, 256> regionLists;
  std::vector<ScopeDecal> scopeDecals;
  std::vector<EdgePiece> edgeDrawList;
  // The test-tube timer: its bubbles, the fraction last drawn, the warning's pulse; the
  // panel's chapter and level texts.
  std::vector<TubeBubble> tubeBubbles;
  float tubeFraction = 0;
  float tubePhase = 0;
  float tubePhaseRate = 0;
  std::string panelChapterText;
  std::string panelLevelText;
  // The ring at a long chain's end and the lights of the panel slots' chip kinds.
  float ringScale = 0;
  float ringAlpha = 0;
  std::array<BonusChipLight, 4> bonusChipLight{};
  // The level end's veil and fade, and the statistics panel on the screen with its shift.
  bool veilOn = false;
  float veilAlpha = 0;
  bool levelEndFadeOn = false;
  float levelEndFade = 0;
  bool statsOnScreen = false;
  int32_t statsShiftX = 0;
  int32_t statsShiftY = 0;
  // The score text and its glow, the lose-life frame (also the tool tip frame), the bonus
  // texts and the statistics title (text resources, not owned).
  std::string scoreText;
  float scoreGlowPhase = 0;
  mutable PopupFrame loseLifeFrame;  // drawn as mapButtons
  std::vector<FormattedText*> bonusChargedTexts;
  std::vector<FormattedText*> bonusCompletedTexts;
  FormattedText* statisticsTitle = nullptr;
  // The owned child objects with their shown flags.
  std::unique_ptr<LevelCompleteText> levelCompleteText;
  bool levelCompleteTextShown = false;
  std::unique_ptr<LevelTitleText> levelTitleText;
  bool levelTitleTextShown = false;
  std::unique_ptr<LevelStatsPanel> statsPanel;
  bool statsPanelShown = false;
  std::unique_ptr<LoseLifeText> loseLifeText;
  bool loseLifeTextShown = false;
  // The map overlay (FieldInput.cpp, fieldview/PanelAndMap.cpp): open, its effects, its
  // fade, its buttons and their tip, and its quads (cells, edges, energy cells).
  bool mapShown = false;
  mutable EffectList mapEffects;  // drawn as effectLists
  EffectList mapOverEffects;
  ParticleEffect* bookGlow = nullptr;  // owned by mapEffects
  float mapFade = 0;
  float mapFadeSpeed = 1.0f;
  // The buttons and the tool tip frame draw through non-const calls of the GUI.
  mutable DialogElementList mapButtons;
  FormattedText* mapButtonTip = nullptr;  // the text resource's, not owned
  mutable DialogElementList closeMapButtons;
  std::array<std::vector<MapQuad>, 3> mapQuads;
};
