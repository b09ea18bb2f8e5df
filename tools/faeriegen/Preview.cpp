/*
 * Loads the fairy's pictures as cairo surfaces and paints poses with them. Load fills the picture
 * map that every drawing step reads from, so it has to succeed before Draw or WriteSheet. Draw
 * sets up a y-up frame at the skeleton origin and paints the shadow, the still wings in the body's
 * frame, then the bones in the rig's draw order through DrawBone. PaintQuad is the shared step
 * that puts each picture upright, and WriteSheet reuses Draw for every cell of one PNG.
 */
#include "Preview.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace faeriegen {

namespace {
constexpr double kPi = 3.14159265358979323846;

std::string SlashPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
}  // namespace

Preview::~Preview() {
    // Every surface comes from Load and is owned by the map; surfaces read before a failing one
    // stay in it and are freed here too.
    for (auto& entry : pictures_) cairo_surface_destroy(entry.second);
}

bool Preview::Load(const std::string& dataDir, const std::string& gameDir, std::string& error) {
    TiXmlDocument list;
    const std::string listPath = dataDir + "/FaerieResource.xml";
    if (!list.LoadFile(listPath.c_str())) {
        error = listPath + ": " + list.ErrorDesc();
        return false;
    }
    std::map<std::string, std::string> files;
    const TiXmlElement* textures = list.RootElement()->FirstChildElement("Textures2D");
    // Keys are '#' plus the id; a repeated id keeps its last path, and elements lacking either
    // attribute are skipped.
    for (const TiXmlElement* e = textures ? textures->FirstChildElement("texture2D") : nullptr; e;
         e = e->NextSiblingElement("texture2D"))
        if (e->Attribute("id") && e->Attribute("path"))
            files[std::string("#") + e->Attribute("id")] = SlashPath(e->Attribute("path"));
    // The shadow and both still wings are keyed by bare name, which Draw looks up.
    for (const char* wing : {"shadow", "wing_nomove", "wing2_nomove"})
        files[wing] = std::string("textures/Faerie/") + wing + ".png";
    for (const auto& entry : files) {
        const std::string path = gameDir + "/" + entry.second;
        cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
        // A failed read still yields an error surface that must be destroyed; the first unreadable
        // file ends the load.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            error = "cannot read " + path;
            return false;
        }
        pictures_[entry.first] = surface;
    }
    for (int b = 0; b < kBoneCount; ++b)
        for (const Appearance& look : rig_.Get(static_cast<Bone>(b)).looks)
            if (!pictures_.count(look.texture)) {
                error = "no picture for " + look.texture;
                return false;
            }
    return true;
}

cairo_surface_t* Preview::Picture(const std::string& texture) const {
    auto found = pictures_.find(texture);
    return found == pictures_.end() ? nullptr : found->second;
}

// A picture drawn as the game's quad: its lower left corner at (left, bottom) of a y-up frame.
void PaintQuad(cairo_t* cr, cairo_surface_t* picture, double left, double bottom, double width) {
    const double w = cairo_image_surface_get_width(picture);
    const double h = cairo_image_surface_get_height(picture);
    cairo_save(cr);
    // Moving to the top edge and scaling y by -1 puts the picture's first row at bottom + h and
    // its last at bottom, so it shows upright in a y-up frame; a negative width mirrors it left to
    // right.
    cairo_translate(cr, left, bottom + h);
    cairo_scale(cr, width / w, -1);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Preview::DrawBone(cairo_t* cr, const Pose& pose, Bone bone) const {
    const int look = std::clamp(pose.look[bone], 0, 2);
    const Appearance& a = rig_.Get(bone).looks[look];
    cairo_surface_t* picture = Picture(a.texture);
    if (!picture) return;
    const Frame frame = rig_.FrameOf(pose, bone);
    const double w = cairo_image_surface_get_width(picture);
    const double h = cairo_image_surface_get_height(picture);
    cairo_save(cr);
    cairo_translate(cr, frame.origin.x, frame.origin.y);
    cairo_rotate(cr, frame.angle * kPi / 180);
    // A lower left corner of -(2cx + w)/2 = -cx - w/2 puts the picture's centre at (-cx, -cy) from
    // the joint; e.g. w = 20, cx = 4 gives left -14 and centre -4.
    PaintQuad(cr, picture, -(2 * a.cx + w) / 2, -(2 * a.cy + h) / 2, w);
    cairo_restore(cr);
}

void Preview::DrawWing(cairo_t* cr, cairo_surface_t* picture, double anchorX, double anchorY,
                       double angle, double stretch, int side) const {
    const double w = cairo_image_surface_get_width(picture);
    const double h = cairo_image_surface_get_height(picture);
    cairo_save(cr);
    // Side 1 mirrors side 0 across the body's y axis: the turn is reversed and the quad starts at
    // -left with a negative width.
    cairo_rotate(cr, (side ? -angle : angle) * kPi / 180);
    const double left = -(stretch * (2 * anchorX + w)) / 2;
    PaintQuad(cr, picture, side ? -left : left, -(2 * anchorY + h) / 2,
              side ? -stretch * w : stretch * w);
    cairo_restore(cr);
}

void Preview::Draw(cairo_t* cr, const Pose& pose, double x, double y, double zoom,
                   bool wand) const {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The negative y scale turns the canvas's y-down into the skeleton's y-up, and the pose offset
    // is then in skeleton units.
    cairo_scale(cr, zoom, -zoom);
    cairo_translate(cr, pose.offsetX, pose.offsetY);
    cairo_surface_t* shadow = Picture("shadow");
    PaintQuad(cr, shadow, -cairo_image_surface_get_width(shadow) / 2.0,
              -cairo_image_surface_get_height(shadow) / 2.0, cairo_image_surface_get_width(shadow));
    // Still wings from the middle of her back, as the game draws them at rest.
    const Frame body = rig_.FrameOf(pose, kBody);
    cairo_save(cr);
    cairo_translate(cr, body.origin.x, body.origin.y);
    cairo_rotate(cr, body.angle * kPi / 180);
    // Painted before any bone, so the bones cover the wings.
    cairo_translate(cr, 0, 9);
    for (int side = 0; side < 2; ++side) DrawWing(cr, Picture("wing_nomove"), 37, -57, 24, 0.85, side);
    for (int side = 0; side < 2; ++side) DrawWing(cr, Picture("wing2_nomove"), 25, -19, 32, 0.8, side);
    cairo_restore(cr);
    for (Bone bone : rig_.DrawOrderOf(pose))
        if (bone != kWand || wand) DrawBone(cr, pose, bone);
    cairo_restore(cr);
}

bool Preview::WriteSheet(const std::vector<Animation>& animations, int columns, double zoom,
                         const std::string& file) const {
    const double cellW = 150 * zoom, cellH = 170 * zoom;
    cairo_surface_t* sheet = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(cellW * columns),
        static_cast<int>(cellH * std::max<size_t>(1, animations.size())));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.1, 0.09, 0.25);
    cairo_paint(cr);
    for (size_t row = 0; row < animations.size(); ++row) {
        cairo_set_source_rgb(cr, 0.9, 0.85, 0.6);
        cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, 4, row * cellH + 14);
        cairo_show_text(cr, animations[row].name.c_str());
        for (int column = 0; column < columns; ++column) {
            // Samples run from t = 0 up to but not including 1: with 4 columns, t is 0, 0.25, 0.5
            // and 0.75.
            const double t = static_cast<double>(column) / columns;
            const Pose pose = Sample(animations[row], t);
            const double ox = column * cellW + cellW / 2, oy = (row + 1) * cellH - 20 * zoom;
            Draw(cr, pose, ox, oy, zoom, true);
            // Draw has restored the canvas transform, so the tip is mapped by hand as Draw would:
            // add the offset, scale by zoom, negate y.
            const Vec tip = rig_.WandTip(pose);
            cairo_set_source_rgba(cr, 0.3, 1, 0.4, 0.8);
            cairo_arc(cr, ox + (tip.x + pose.offsetX) * zoom, oy - (tip.y + pose.offsetY) * zoom, 1.5,
                      0, 2 * kPi);
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace faeriegen
