#pragma once
#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "Animation.h"
#include "Rig.h"

// Draws the fairy from her bone pictures the way the game assembles her (shadow, still
// wings, bones in draw order), to look at poses without the game.
namespace faeriegen {

class Preview {
public:
    explicit Preview(const Rig& rig) : rig_(rig) {}
    ~Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Reads the '#' names of "FaerieResource.xml" (data folder) and the pictures they and
    // the wings name (game folder).
    bool Load(const std::string& dataDir, const std::string& gameDir, std::string& error);

    // Draws her with the skeleton's origin at (x, y) on the canvas (y down there).
    void Draw(cairo_t* cr, const Pose& pose, double x, double y, double zoom, bool wand) const;

    // A sheet: one row per animation, `columns` evenly spaced samples each, with marks at
    // the wand tip.
    bool WriteSheet(const std::vector<Animation>& animations, int columns, double zoom,
                    const std::string& file) const;

private:
    cairo_surface_t* Picture(const std::string& texture) const;
    void DrawBone(cairo_t* cr, const Pose& pose, Bone bone) const;
    void DrawWing(cairo_t* cr, cairo_surface_t* picture, double anchorX, double anchorY,
                  double angle, double stretch, int side) const;

    const Rig& rig_;
    std::map<std::string, cairo_surface_t*> pictures_;  // by texture name or path
};

}  // namespace faeriegen
