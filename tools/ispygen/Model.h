#pragma once
// What a hidden-object scene is made of, as its description gives it: pictures placed on
// the 800 x 600 screen (y up, as the level file has them), the tools whose pieces hide in
// it, the regions with their scripts, and the texts. The builder derives from it the
// pictures, the level and actions files, the texts and the solution.

#include "Canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ispygen {

using picgen::Canvas;
using Painter = std::function<void(Canvas&)>;

// A picture of the scene that is painted once: its size and how to paint it (Cairo's y runs
// down inside the canvas).
struct PictureArt {
    std::string name;  // texture id and file name
    int width = 0, height = 0;
    Painter paint;
};

// One picture element: art placed with its centre at (x, y).
struct Placement {
    std::string objectId;
    std::string art;  // the PictureArt's name
    int x = 0, y = 0;
    float angle = 0.0f;
    float zoom = 1.0f;
    int alpha = 255;
    bool multiply = false;
    bool flick = false;
    bool visible = true;
    bool enabled = false;
};

// Where a piece of a tool lies: its centre, a little turn and scale, its alpha; hidden until
// a region's script shows it when revealedBy names that region.
struct PieceSpot {
    int x = 0, y = 0;
    float angle = 0.0f;
    float zoom = 1.0f;
    int alpha = 235;
    std::string revealedBy;
    // Drawn just behind this picture of the scene (so that it partly hides the piece); empty:
    // with the other pieces, above the background props.
    std::string under;
    // A point that must find the piece (an opaque pixel within 5 pixels of it); 0, 0: any.
    int mustHitX = 0, mustHitY = 0;
};

// A split item: the tool drawn at slot size, cut into pieces that lie at their spots.
struct Tool {
    std::string splitItemId;  // "lamp"
    std::string piecePrefix;  // "lamp_" -> lamp_1, lamp_2 ...
    std::string slotName;     // the slot picture's file stem ("Lamp" for "#ISpyLamp")
    std::string title;        // "Magic lamp"
    std::string hint;         // a line about where it is used
    Painter paint;            // draws the tool on a kToolSize square
    std::vector<PieceSpot> spots;  // one per piece
    uint32_t seed = 1;        // of the cut
    // A shade laid over the pieces so that they blend into the scene (alpha 0: none).
    uint32_t tint = 0x000000;
    double tintAlpha = 0.0;
};

constexpr int kToolSize = 96;

// One scripted step of a region (an "action" element).
struct Action {
    std::string type;  // show, hide, effect, enable, enableitem, sound, track
    std::vector<std::pair<std::string, std::string>> attributes;  // in file order

    static Action Show(const std::string& objectId, float start, float duration);
    static Action Hide(const std::string& objectId, float start, float duration);
    static Action Effect(const std::string& effectId, int x, int y, float start,
                         const std::string& insertAfter = "", bool needDead = false);
    static Action Enable(const std::string& regionId, float start, float duration = 0.0f);
    static Action EnableItem(const std::string& objectId, float start, float duration = 0.0f);
    static Action Sound(const std::string& soundId, float start);
    static Action Track(const std::string& trackId, float start);
    std::string Get(const std::string& key) const;
};

// A region: the picture whose outline it is (its mask and glowing outline are made from
// that picture's shape), the item it needs, its texts and its script.
struct Region {
    std::string regionId;
    std::string shapeOf;   // objectId of the placement whose shape the region takes
    int grow = 3;          // pixels added round the shape for the mask
    std::string requires;  // splitItemId, or empty: opens on a click
    std::string name;      // shown over the region while an item is picked
    std::string hint;      // the fairy's hint text
    int hintX = 0, hintY = 0;
    std::vector<Action> actions;
    // When the pieces this region reveals fade in (then they can be found).
    float revealAt = 1.0f;
    // The point the solution clicks, when it must be a given one (0, 0: found inside the
    // mask).
    int clickX = 0, clickY = 0;
};

struct Scene {
    int realm = 0;
    std::string word;       // "Earth"
    std::string levelName;  // "ISpyEarthLevel"
    std::string folder;     // "textures/ISpyLevels/EarthLevel"
    std::vector<PictureArt> art;
    // Drawing order: what lies behind the pieces, then what lies over them.
    std::vector<Placement> back;
    std::vector<Placement> front;
    std::vector<Tool> tools;  // in slot order
    std::vector<Region> regions;
};

// The four scenes, in realm order.
Scene EarthScene();
Scene FireScene();
Scene AirScene();
Scene WaterScene();

}  // namespace ispygen
