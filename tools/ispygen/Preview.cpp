/*
 * Renders a built scene into three review PNGs: the opening view, the same view with the solution
 * steps marked, and the final view after every region has opened. Compose paints a grey backdrop
 * and then each element's texture. DrawElement maps the game's y-up, centre-based placement onto
 * Cairo and applies rotation, zoom, and either alpha blending or multiply, for which
 * MultiplySource prepares the texture. A Visibility map keyed by object id decides which elements
 * show. WritePreviews seeds the map from the elements and later rewrites it from the scene's
 * actions for the end picture.
 */
#include "Preview.h"

#include "Paint.h"

#include <cmath>
#include <filesystem>
#include <map>

namespace ispygen {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Visibility = std::map<std::string, bool>;

// The multiply drawing of the game: the texture colour plus (255 - alpha) grey, multiplied
// into the screen wherever the texture is not transparent.
std::unique_ptr<Canvas> MultiplySource(const Canvas& art, int alpha) {
    auto out = std::make_unique<Canvas>(art.Width(), art.Height());
    cairo_surface_flush(art.Surface());
    const uint8_t* in = cairo_image_surface_get_data(art.Surface());
    uint8_t* to = cairo_image_surface_get_data(out->Surface());
    const int stride = cairo_image_surface_get_stride(art.Surface());
    // At alpha 255 nothing is added, so the texture's own colour multiplies. At alpha 0 every
    // channel reaches 1, which is white and leaves the screen as it was.
    const double add = (255 - alpha) / 255.0;
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x) {
            // Reads the pixel as Cairo's native-endian ARGB32 word, whose colour is premultiplied
            // by alpha.
            const uint32_t px = *reinterpret_cast<const uint32_t*>(in + y * stride + x * 4);
            const uint32_t a = px >> 24;
            uint32_t result = 0;
            // Fully transparent pixels stay transparent black; every other pixel becomes opaque.
            if (a > 0) {
                result = 0xFF000000u;
                for (int c = 0; c < 3; ++c) {
                    // Dividing by a undoes the premultiply. For example, a channel of 100 with a =
                    // 200 gives 0.5, the grey is added to that, and the sum is capped at 1.
                    const double v = ((px >> (8 * c)) & 0xFF) / double(a) + add;
                    result |= uint32_t(std::lround(std::min(1.0, v) * 255)) << (8 * c);
                }
            }
            *reinterpret_cast<uint32_t*>(to + y * stride + x * 4) = result;
        }
    // Tells Cairo the pixels were written directly, so it does not rely on any cached copy.
    cairo_surface_mark_dirty(out->Surface());
    return out;
}

void DrawElement(cairo_t* cr, const Element& e, int alpha) {
    const Canvas& art = *e.texture->canvas;
    // Element positions give the texture's centre in the game's y-up 800 x 600 space, and 600 - y
    // turns that into Cairo's y-down space.
    const double cx = e.x, cy = 600 - e.y;
    // left and bottom are the texture's lower-left corner in game space. For x = 400, y = 300 and
    // a 100 x 50 texture that is (350, 275), which is painted at Cairo y 600 - 275 - 50 = 275.
    const double left = e.x - art.Width() / 2, bottom = e.y - art.Height() / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Rotation and zoom act about the element's centre. The angle is in degrees and is negated
    // because the y axis is flipped.
    cairo_rotate(cr, -e.angle * kPi / 180.0);
    cairo_scale(cr, e.zoom, e.zoom);
    cairo_translate(cr, -cx, -cy);
    if (e.multiply) {
        // A fresh multiply source is built for each draw. The MULTIPLY operator then darkens the
        // preview by the source's colour, and transparent source pixels leave it untouched.
        auto source = MultiplySource(art, alpha);
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_surface(cr, source->Surface(), left, 600 - bottom - art.Height());
        cairo_paint(cr);
    } else {
        cairo_set_source_surface(cr, art.Surface(), left, 600 - bottom - art.Height());
        cairo_paint_with_alpha(cr, alpha / 255.0);
    }
    cairo_restore(cr);
}

void Compose(Canvas& canvas, const BuiltScene& built, const Visibility& visible, bool outlines) {
    cairo_t* cr = canvas.Context();
    // A mid-grey backdrop makes the scene's empty areas visible.
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_paint(cr);
    for (const Element& e : built.elements) {
        // Mask elements are never drawn. Outline elements are drawn only in the solution picture,
        // at alpha 150, regardless of their visibility.
        if (e.type == "mask") continue;
        if (e.type == "outline") {
            if (outlines) DrawElement(cr, e, 150);
            continue;
        }
        // at throws for an object id that is missing from the map; StartVisibility adds every
        // element's id, so the ids start out present.
        if (!visible.at(e.objectId)) continue;
        // Flickering elements are shown at a fixed alpha of 140 in place of their own.
        DrawElement(cr, e, e.flick ? 140 : e.alpha);
    }
    // Where the level's frame and panel will lie.
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.1, 0.55);
    // The band covers y 470 to 600 across the full width at 55 percent opacity.
    cairo_rectangle(cr, 0, 470, 800, 130);
    cairo_fill(cr);
}

Visibility StartVisibility(const BuiltScene& built) {
    Visibility v;
    // When several elements share an object id, the last one's visible flag wins.
    for (const Element& e : built.elements) v[e.objectId] = e.visible;
    return v;
}

void Mark(cairo_t* cr, int x, int y, picgen::Rgb colour, const std::string& label) {
    cairo_set_line_width(cr, 2.0);
    picgen::SetColour(cr, colour, 0.95);
    // Draws a ring of radius 9 at the step's game position, flipped to y-down, with its label up
    // and to the right of it.
    cairo_arc(cr, x, 600 - y, 9, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 10, 600 - y - 8);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 10);
    cairo_show_text(cr, label.c_str());
}

}  // namespace

bool WritePreviews(const BuiltScene& built, const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string base = folder + "/" + built.scene->word;
    Visibility visible = StartVisibility(built);

    Canvas start(800, 600);
    Compose(start, built, visible, false);
    // ok collects every save's result, and the later pictures are still written after a failure.
    bool ok = start.SavePng(base + ".png");

    Canvas solution(800, 600);
    Compose(solution, built, visible, true);
    // Steps are numbered from 1 in solution order. Find steps get a red number; every other step
    // gets a cyan number followed by its id.
    int n = 0;
    for (const Step& step : built.solution) {
        ++n;
        if (step.kind == Step::kFind)
            Mark(solution.Context(), step.x, step.y, {1.0, 0.25, 0.2}, std::to_string(n));
        else
            Mark(solution.Context(), step.x, step.y, {0.3, 0.95, 1.0}, std::to_string(n) + " " + step.id);
    }
    ok = solution.SavePng(base + "-solution.png") && ok;

    // Every region's end state, every piece gone.
    for (const auto& entry : built.actions)
        for (const Action& a : entry.second) {
            // Action lists are applied in the map's key order, so a later show or hide of the same
            // object overrides an earlier one.
            if (a.type == "show") visible[a.Get("objectId")] = true;
            if (a.type == "hide") visible[a.Get("objectId")] = false;
        }
    for (const Element& e : built.elements)
        if (!e.splitItemId.empty()) visible[e.objectId] = false;
    Canvas end(800, 600);
    Compose(end, built, visible, false);
    ok = end.SavePng(base + "-end.png") && ok;
    return ok;
}

}  // namespace ispygen
