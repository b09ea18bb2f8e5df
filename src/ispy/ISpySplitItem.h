#pragma once
#include <string>
#include <vector>

#include "kernel/Point.h"

class ISpyPicture;
struct ISpyPictureData;

// A tool the player assembles from pieces hidden in the scene, shown in the item panel and
// used up on the region that requires it.
class ISpySplitItem {
 public:
  struct Piece {
    ISpyPicture* object;  // the scene's
    // Place the piece's lower-left corner relative to the slot centre.
    int offsetX;
    int offsetY;
  };

  explicit ISpySplitItem(const std::string& itemId) : id(itemId) {}

  // Appends the piece with the record's "offsetx" and "offsety" and has its texture list
  // its opaque pixels (the flight's flame runs over them). Nothing without both.
  void AddPiece(ISpyPicture* object, ISpyPictureData* record);
  // After a load: assembled when every piece is found, hidden and no longer flying; the
  // pieces of an assembled item are shown at full alpha.
  void Recount();
  // Every piece's picture alpha (0..255).
  void SetAlpha(int alpha);
  // Until assembled: counts the pieces and answers true in the frame in which the last one
  // has landed (found, hidden, no longer flying). Once assembled: a used item fades out and
  // is no longer ready at the end of its fade.
  bool Update(float dt);
  // While ready: every piece at point + its offset, a piece gone from the scene in its
  // picture's alpha, a fading item fading; the colour is opaque white afterwards.
  void Draw(const Point& point) const;
  int FoundPieces() const;

  std::vector<Piece> pieces;
  bool assembled = false;
  bool ready = true;  // shown in the panel; false once used up
  bool fading = false;
  float fadeTime = 1.0f;
  float fadeTimer = 0.0f;
  int piecesLeft = 0;
  std::string id;
  std::string textId;  // its hint text, empty until a hint names it
};
