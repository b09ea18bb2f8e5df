#pragma once
#include <map>
#include <string>
#include <vector>

#include "kernel/Spline.h"
#include "gui/GuiTextures.h"
#include "render/Texture.h"

class TiXmlElement;

// A closed loop of displacements: read at a phase 0..1 it gives how far the wind pushes.
struct Wind {
  SplinePath<float> xCurve, yCurve;
  void At(float phase, float& wx, float& wy) const {
    wx = xCurve.getGlobalFrame(phase);
    wy = yCurve.getGlobalFrame(phase);
  }
};

// One point of a wind picture's mesh: its place in the picture, texture coordinates, and how
// strongly the wind moves it (0 holds it still).
struct WindVertex {
  float x = 0.0f, y = 0.0f, u = 0.0f, v = 0.0f, w = 0.0f;
};

// A picture drawn as a ladder of vertex pairs (rungs) whose vertices sway with a wind.
struct WindPicture {
  int x = 0, y = 0;
  const Wind* wind = nullptr;  // belongs to the animation
  float windScale = 1.0f;
  GuiTexture texture;  // "#id" or a picture file the picture keeps
  float phase = 0.0f;
  bool bend = false;
  std::vector<WindVertex> vertices;
  // The texture size u and v were taken from (a picture of a group not yet uploaded may
  // learn its size later).
  int uvWidth = 0, uvHeight = 0;

  // u and v from the texture's power-of-two size, when it is known.
  void TakeTextureCoordinates();
  // Whole rungs only: an odd last vertex is left out.
  int QuadCount() const;
  // The wind's push at the current phase ((0, 0) without a wind).
  void Displacement(float& wx, float& wy) const;
  // Where a vertex stands under the push (before the picture's own translation).
  void Place(const WindVertex& v, float wx, float wy, float& px, float& py) const;
  void Draw();
};

// The swaying pictures of the title screen and the winds that move them, read from a file
// ("Winds"/"Wind"/"Force", "Pictures"/"Picture"/"Vertex").
class WindAnimation {
 public:
  // Reads the file; a missing file is reported by the loader and leaves the animation empty.
  void Load(const std::string& fileName);
  // The same from a parsed root element (tests).
  void LoadElement(const TiXmlElement& root);
  void Update(float dt);
  void Draw();

  const std::map<std::string, Wind>& Winds() const { return winds_; }
  std::vector<WindPicture>& Pictures() { return pictures_; }

 private:
  void ReadWind(const TiXmlElement& element);
  void ReadPicture(const TiXmlElement& element);

  std::map<std::string, Wind> winds_;  // node-based: pictures keep pointers into it
  std::vector<WindPicture> pictures_;
};
