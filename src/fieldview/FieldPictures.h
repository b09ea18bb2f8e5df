#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "fieldmodel/FieldStyle.h"
#include "fieldmodel/FieldTypes.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

// The fonts a level draws from its first frame on: the panel's chapter and level, its score
// (and the map's caption), and the title whose letters open the level.
constexpr char kPanelSmallFont[] = "Windsor14";
constexpr char kPanelFont[] = "Windsor18";
constexpr char kLevelTitleFont[] = "Windsor30";

// The pictures the field draws with: the constructor's table, the receivers picture, the
// sixteen styles with the current one's role textures and caustic frames, the energy
// pictures and the tail's frames.
struct FieldPictures {
  // The current style, null while none is set.
  const FieldStyle* CurrentStyle() const;
  // The colour of the earth pieces of a layer in the current style.
  Color EarthColour(int wall) const;
  // Frees the caustic frames of the current style.
  void ReleaseStyleTextures();
  // Takes the energy frames off the device; each comes back from its file when next drawn.
  void ReleaseEnergyTextures();

  // The constructor's table, and the receivers picture with its name.
  TextureRef mapImagesTexture;
  TextureRef recTreeGlowTexture;
  std::array<TextureRef, 5> recTreeTextures;
  TextureRef recWaterFallTexture;
  TextureRef coinTexture;
  TextureRef panelDownTexture, panelUpTexture, panelLeftTexture, panelRightTexture;
  TextureRef mapSymbolsTexture;
  TextureRef demoMouseTexture;   // "#Mouse"
  TextureRef demoCursorTexture;  // the field's pointer picture
  TextureRef probirkaTexture, probRamkaTexture, probFillTexture, probUpTexture, bubbleTexture;
  TextureRef chipsTexture, chipsBlikTexture;
  TextureRef mapTexture, mapEarthTexture, mapScopeTexture, lightBallTexture, breakingsTexture;
  TextureRef ringTexture;
  TextureRef iceTexture, icePiecesTexture, stonePiecesTexture, musorPiecesTexture;
  TextureRef recArrowTexture, probFillBlurTexture;
  TextureRef rayTexture;
  TextureRef energyPartTexture, arrowsTexture, bonusTexture, squareExternsTexture;
  TextureRef receiversTexture;
  std::string receiversTextureName;
  TextureRef strataTexture;  // "#Strata_1", bound by every level load
  // The bonus pointer pictures.
  std::array<TextureRef, 4> bonusSmallTextures;
  // The tail picture ("#Hvost1") and its frames.
  TextureRef tailTexture;
  int32_t tailFrameCount = 16;
  int32_t tailFrameSize = 55;
  // Energy pictures per element (0 Ground, 1 Fire, 2 Air, 3 Water).
  std::array<std::array<TextureRef, 32>, 4> energyTextures;
  // The sixteen styles and the current one (FieldLook.cpp).
  std::array<FieldStyle, FieldGeometry::kStyleCount> styles;
  int32_t styleIndex = -1;
  // The style's role textures, borrowed from the resource lists.
  Texture2D* edgeTexture = nullptr;
  Texture2D* groundTexture = nullptr;
  std::array<Texture2D*, 3> wallTextures{};
  Texture2D* fonTexture = nullptr;
  Texture2D* scopeTexture = nullptr;
  Texture2D* piecesTexture = nullptr;
  // Caustic frames of the water styles and the receiver symbols.
  std::array<std::unique_ptr<Texture2D>, 32> styleTextures;
  TextureRef receiverSymbols;
};
