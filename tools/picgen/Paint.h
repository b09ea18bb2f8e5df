#pragma once

#include "Canvas.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

// The shared look of every picture: a fairy-tale night forest, deep blue and violet,
// warm gold frames and letters, soft glows.
namespace picgen {

struct Rgb {
    double r, g, b;
};

constexpr Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);

namespace palette {
constexpr Rgb kNightDeep = Hex(0x07061C);
constexpr Rgb kNight = Hex(0x141040);
constexpr Rgb kIndigo = Hex(0x231A5C);
constexpr Rgb kViolet = Hex(0x42287E);
constexpr Rgb kLilac = Hex(0x8C6CD8);
constexpr Rgb kMoon = Hex(0xE8ECFF);
constexpr Rgb kGoldLight = Hex(0xFFF3C2);
constexpr Rgb kGold = Hex(0xF0C05A);
constexpr Rgb kGoldDeep = Hex(0xB47F2A);
constexpr Rgb kGoldDark = Hex(0x6A4514);
constexpr Rgb kEmber = Hex(0xFFB04A);
constexpr Rgb kGlowWarm = Hex(0xFFD98A);
constexpr Rgb kMist = Hex(0x9FB4FF);
}  // namespace palette

// A small fixed-seed generator so that every build draws the same pictures.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed) {}
    double Unit();                       // 0 <= value < 1
    double Range(double low, double high);
private:
    uint32_t state_;
};

using DrawFn = std::function<void(cairo_t*)>;

void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Adds an ellipse centred on (cx, cy) with radii rx and ry, turned by turn radians.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double turn = 0.0);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double turn = 0.0);

// Polished gold running from the top (y0) to the bottom (y1); dimmed by brightness.
cairo_pattern_t* GoldPattern(double y0, double y1, double brightness = 1.0);
// Makes gold the source for what follows.
void SetGoldSource(cairo_t* cr, double y0, double y1, double brightness = 1.0);
// Fills the current path with gold, keeping the path.
void FillGold(cairo_t* cr, double y0, double y1, double brightness = 1.0);

// A colour of a gradient at its offset (0 to 1) along the gradient.
struct GradientStop {
    double at;
    Rgb colour;
    double alpha = 1.0;
};
// Fills the current path with a gradient, keeping the path: linear from (x0, y0) to
// (x1, y1), or radial from the circle (cx0, cy0, r0) to (cx1, cy1, r1).
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<GradientStop> stops);
void FillRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                std::initializer_list<GradientStop> stops);

// Draws shape on a scratch picture of the same size, blurs it and lays it over the
// target: the soft halo behind letters, frames and lights. additive brightens like light.
void Glow(Canvas& target, const DrawFn& shape, int radius, double alpha, bool additive = true);
// A soft round light: a radial fade from colour to nothing.
void Light(cairo_t* cr, double cx, double cy, double radius, Rgb colour, double alpha);
// A four-pointed twinkle with a glowing core.
void Twinkle(cairo_t* cr, double cx, double cy, double size, Rgb colour, double alpha);

// Letters: the project's serif (Linux Libertine) set as a path.
enum class Face { Regular, Bold, Display, Italic };
void SetFont(cairo_t* cr, Face face, double size);
// Adds the text's outline to the path, centred on (cx, cy) by its ink extents.
void TextPath(cairo_t* cr, const std::string& text, double cx, double cy);
// Gold letters with a dark rim and a warm glow, centred on (cx, cy).
void GoldText(Canvas& canvas, const std::string& text, Face face, double size, double cx,
              double cy, double glowAlpha = 0.8, double brightness = 1.0);

// Scene pieces for the backgrounds.
void NightSky(cairo_t* cr, double h, double horizon, double moonX, double moonY,
              double moonRadius);
void Stars(cairo_t* cr, double w, double h, int count, uint32_t seed);
void TreeLine(cairo_t* cr, double w, double baseY, double height, Rgb colour, uint32_t seed,
              double density);
void Mist(cairo_t* cr, double w, double y, double thickness, Rgb colour, double alpha);
void Fireflies(cairo_t* cr, double x0, double y0, double x1, double y1, int count, uint32_t seed);
void FramingTrees(cairo_t* cr, double w, double h, uint32_t seed);
void GlowingMushrooms(cairo_t* cr, double x, double groundY, double scale, uint32_t seed);

// A whole night-forest backdrop: sky, moon, stars, hills of trees, mist and fireflies.
void NightForest(Canvas& canvas, uint32_t seed, double brightness);

// A cut gem of the chip set (0..5), each colour with its own cut, centred on (cx, cy).
void Gem(cairo_t* cr, int kind, double cx, double cy, double size);
// The main colour of a gem kind, for the light it throws.
Rgb GemColour(int kind);

// The match-3 chips: five cuts in six hues (0 ruby, 1 amber, 2 emerald, 3 sapphire,
// 4 amethyst, 5 pearl); a hue is the dark, main and light shade of its facets.
enum class GemShape { Round, Square, Triangle, Lozenge, Hexagon };
struct GemHue {
    Rgb dark, base, light;
};
GemHue HueOf(int hue);
void CutGem(cairo_t* cr, GemShape shape, const GemHue& hue, double cx, double cy, double size);
// The gem's outline as a closed path, for glints and glows that follow its shape.
void GemShapePath(cairo_t* cr, GemShape shape, double cx, double cy, double size);

// A dark glass panel with a gold rim: the body of buttons, boxes and frames.
void GoldRimmedPanel(Canvas& canvas, double x, double y, double w, double h, double radius,
                     double rim, Rgb top, Rgb bottom, double rimBrightness, double glowAlpha);

}  // namespace picgen
