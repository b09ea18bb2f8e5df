#pragma once
// Shorthand for the scene descriptions: pictures, their placements and piece spots read as
// one line each.

#include "Model.h"
#include "Paint.h"
#include "SceneArt.h"
#include "Tools.h"

#include <string>
#include <cmath>
#include <utility>

namespace ispygen {

inline PictureArt Art(const std::string& name, int width, int height, Painter paint) {
    return {name, width, height, std::move(paint)};
}

// A plain picture; the fields below are set on the copy it returns when a picture differs.
inline Placement Place(const std::string& objectId, const std::string& art, int x, int y) {
    Placement p;
    p.objectId = objectId;
    p.art = art;
    p.x = x, p.y = y;
    return p;
}

inline Placement Hidden(Placement p) {
    p.visible = false;
    return p;
}

inline Placement Multiply(Placement p, int alpha) {
    p.multiply = true;
    p.alpha = alpha;
    return p;
}

inline Placement Flick(Placement p) {
    p.flick = true;
    return p;
}

inline PieceSpot Spot(int x, int y, float angle = 0.0f, float zoom = 1.0f, const std::string& revealedBy = "",
                      const std::string& under = "") {
    PieceSpot s;
    s.x = x, s.y = y, s.angle = angle, s.zoom = zoom;
    s.revealedBy = revealedBy;
    s.under = under;
    return s;
}

inline Tool MakeTool(const std::string& splitItemId, const std::string& piecePrefix, const std::string& slotName,
                     const std::string& title, const std::string& hint, Painter paint, uint32_t seed,
                     uint32_t tint, double tintAlpha) {
    Tool t;
    t.splitItemId = splitItemId;
    t.piecePrefix = piecePrefix;
    t.slotName = slotName;
    t.title = title;
    t.hint = hint;
    t.paint = std::move(paint);
    t.seed = seed;
    t.tint = tint;
    t.tintAlpha = tintAlpha;
    return t;
}

inline Region MakeRegion(const std::string& regionId, const std::string& shapeOf, const std::string& requires,
                         const std::string& name, const std::string& hint, int hintX, int hintY) {
    Region r;
    r.regionId = regionId;
    r.shapeOf = shapeOf;
    r.requires = requires;
    r.name = name;
    r.hint = hint;
    r.hintX = hintX, r.hintY = hintY;
    return r;
}

// A scene of the realm (0 earth ... 3 water) named by its word: "ISpy<Word>Level", its
// pictures under "textures/ISpyLevels/<Word>Level".
inline Scene NewScene(int realm, const std::string& word) {
    Scene s;
    s.realm = realm;
    s.word = word;
    s.levelName = "ISpy" + word + "Level";
    s.folder = "textures/ISpyLevels/" + word + "Level";
    return s;
}

}  // namespace ispygen
