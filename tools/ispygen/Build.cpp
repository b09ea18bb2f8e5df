/*
 * Turns a Scene into a BuiltScene. It paints every picture, cuts each tool's picture into pieces,
 * lays out all elements in drawing order, gives each region a grown mask and a glowing outline,
 * collects each region's actions, and plays the scene through to record a solution. Run calls
 * these steps in a fixed order, because each step reads what the one before it built. Textures are
 * owned through unique_ptr, while elements, piece spots and tools are reached through raw
 * pointers, so the Scene must outlive the result. Any broken rule throws a runtime_error that
 * starts with the level name.
 */
#include "Build.h"

#include "Cutter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace ispygen {

namespace {

// The screen the player can search: the level's frame covers the edges and its panel the
// bottom 130 pixels.
constexpr int kLeft = 20, kRight = 780, kBottom = 140, kTop = 582;
// A pixel of a picture drawn above a piece hides it from this alpha on.
constexpr int kCovering = 100;

// The error is returned rather than thrown, so call sites read "throw Error(...)" and every
// message carries the level name.
std::runtime_error Error(const Scene& scene, const std::string& text) {
    return std::runtime_error(scene.levelName + ": " + text);
}

// The alpha of a texture's pixel, rows counted from the bottom as the game's masks count them.
int AlphaAt(const Texture& texture, int u, int v) {
    cairo_surface_t* s = texture.canvas->Surface();
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Points outside the picture read as alpha 0, so they never count as a hit for any positive
    // limit.
    if (u < 0 || v < 0 || u >= w || v >= h) return 0;
    const uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Maps bottom-up v to a cairo row: v = 0 is the last row, h - 1. Byte 3 of each 4-byte pixel
    // is read as the alpha.
    return data[(h - 1 - v) * stride + u * 4 + 3];
}

int Width(const Texture& t) { return cairo_image_surface_get_width(t.canvas->Surface()); }
int Height(const Texture& t) { return cairo_image_surface_get_height(t.canvas->Surface()); }

// Grows a picture's shape by `grow` pixels into an opaque white mask of the grown size.
std::shared_ptr<Canvas> MaskOf(const Canvas& art, int grow) {
    // Grows the shape by painting the art's alpha in white once for every offset within a disc of
    // radius grow. For grow 2, that is the 13 offsets with dx² + dy² ≤ 4.
    auto mask = std::make_shared<Canvas>(art.Width() + 2 * grow, art.Height() + 2 * grow);
    cairo_t* cr = mask->Context();
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int dy = -grow; dy <= grow; ++dy)
        for (int dx = -grow; dx <= grow; ++dx)
            if (dx * dx + dy * dy <= grow * grow)
                cairo_mask_surface(cr, art.Surface(), grow + dx, grow + dy);
    cairo_surface_flush(mask->Surface());
    uint8_t* data = cairo_image_surface_get_data(mask->Surface());
    const int stride = cairo_image_surface_get_stride(mask->Surface());
    for (int y = 0; y < mask->Height(); ++y)
        for (int x = 0; x < mask->Width(); ++x) {
            uint32_t& px = *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
            // Each pixel whose alpha reaches 60 becomes opaque white, and every other pixel
            // becomes fully transparent. This leaves a hard mask with no soft edge.
            px = (px >> 24) >= 60 ? 0xFFFFFFFFu : 0u;
        }
    cairo_surface_mark_dirty(mask->Surface());
    return mask;
}

// A soft glowing line along the mask's edge, on a canvas `pad` pixels larger on each side.
std::shared_ptr<Canvas> OutlineOf(const Canvas& mask, int pad) {
    // The outline canvas is pad pixels larger on each side, so the blur and the halo have room
    // outside the mask's own edge.
    const int w = mask.Width() + 2 * pad, h = mask.Height() + 2 * pad;
    Canvas blurred(w, h);
    cairo_set_source_surface(blurred.Context(), mask.Surface(), pad, pad);
    cairo_paint(blurred.Context());
    blurred.Blur(4);
    cairo_surface_flush(blurred.Surface());
    auto outline = std::make_shared<Canvas>(w, h);
    const uint8_t* in = cairo_image_surface_get_data(blurred.Surface());
    uint8_t* out = cairo_image_surface_get_data(outline->Surface());
    const int stride = cairo_image_surface_get_stride(outline->Surface());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double b = in[y * stride + x * 4 + 3] / 255.0;
            // Brightest where the blurred shape is half covered: on the edge.
            const double ring = std::clamp(1.0 - std::fabs(2.0 * b - 1.0) * 1.15, 0.0, 1.0);
            const double a = std::pow(ring, 1.4);
            const double r = 1.0, g = 0.93, bl = 0.7;
            // Writes a premultiplied, warm white pixel: every channel is scaled by a. At a = 1 the
            // pixel is (255, 237, 179).
            uint32_t px = uint32_t(std::lround(a * 255)) << 24;
            px |= uint32_t(std::lround(r * a * 255)) << 16;
            px |= uint32_t(std::lround(g * a * 255)) << 8;
            px |= uint32_t(std::lround(bl * a * 255));
            *reinterpret_cast<uint32_t*>(out + y * stride + x * 4) = px;
        }
    cairo_surface_mark_dirty(outline->Surface());
    // A wider warm halo under the line.
    Canvas halo(w, h);
    cairo_set_source_surface(halo.Context(), outline->Surface(), 0, 0);
    cairo_paint(halo.Context());
    halo.Blur(8);
    cairo_t* cr = outline->Context();
    // DEST_OVER puts the blurred halo beneath the sharp line that is already there, at 0.9 alpha,
    // instead of over it.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_set_source_surface(cr, halo.Surface(), 0, 0);
    cairo_paint_with_alpha(cr, 0.9);
    return outline;
}

// A single-use builder: Run moves built_ out, so each Build call makes a fresh Builder.
class Builder {
public:
    // The result keeps a pointer to the Scene, so the Scene must outlive the BuiltScene.
    explicit Builder(const Scene& scene) : scene_(scene) { built_.scene = &scene; }

    BuiltScene Run() {
        PaintArt();
        MakePieces();
        PlaceElements();
        MakeRegionPictures();
        CollectActions();
        Solve();
        return std::move(built_);
    }

private:
    // Each Texture is heap-allocated, so the returned reference stays valid while later textures
    // are added. MakeRegionPictures depends on this when it adds two textures before using both.
    Texture& AddTexture(const std::string& id, std::shared_ptr<Canvas> canvas) {
        auto texture = std::make_unique<Texture>();
        texture->id = id;
        texture->file = scene_.folder + "/" + id + ".png";
        texture->canvas = std::move(canvas);
        built_.textures.push_back(std::move(texture));
        return *built_.textures.back();
    }

    void PaintArt() {
        for (const PictureArt& art : scene_.art) {
            auto canvas = std::make_shared<Canvas>(art.width, art.height);
            art.paint(*canvas);
            AddTexture(art.name, canvas);
        }
    }

    void MakePieces() {
        for (const Tool& tool : scene_.tools) {
            auto picture = std::make_shared<Canvas>(kToolSize, kToolSize);
            tool.paint(*picture);
            built_.slotPictures[tool.slotName] = picture;
            // The cut is asked for one piece per spot, and piece i is paired with spot i below.
            const std::vector<Piece> cut = CutIntoPieces(*picture, int(tool.spots.size()), tool.seed);
            for (size_t i = 0; i < cut.size(); ++i) {
                Tint(*cut[i].canvas, tool.tint, tool.tintAlpha);
                // Piece ids count from 1. For example, a prefix of nest_ gives nest_1 to nest_4.
                const std::string id = tool.piecePrefix + std::to_string(i + 1);
                AddTexture(id, cut[i].canvas);
                const PieceSpot& spot = tool.spots[i];
                Element e;
                e.objectId = id;
                e.textureId = id;
                e.x = spot.x, e.y = spot.y, e.angle = spot.angle, e.zoom = spot.zoom;
                e.alpha = spot.alpha;
                // A piece that some region reveals starts hidden. StartState also disables it,
                // because its reveal carries an EnableItem.
                e.visible = spot.revealedBy.empty();
                e.enabled = true;
                e.splitItemId = tool.splitItemId;
                e.offsetX = cut[i].offsetX, e.offsetY = cut[i].offsetY;
                // Each piece is stored with the objectId of the placement it lies under. An empty
                // string means it is a free piece.
                pieces_.push_back({e, spot.under});
                // These pointers lead into the Scene's tools, so the Scene must not change while
                // the builder runs.
                pieceSpots_[id] = &spot;
                pieceTool_[id] = &tool;
            }
        }
    }

    Element FromPlacement(const Placement& p) {
        Element e;
        e.objectId = p.objectId;
        e.textureId = p.art;
        e.x = p.x, e.y = p.y, e.angle = p.angle, e.zoom = p.zoom, e.alpha = p.alpha;
        e.multiply = p.multiply, e.flick = p.flick, e.visible = p.visible, e.enabled = p.enabled;
        return e;
    }

    // Fixes the drawing order. Each back placement is preceded by the pieces that lie under it.
    // Next come the free pieces, then the front placements, each again after its own pieces.
    // Covered treats every later element as lying on top.
    void PlaceElements() {
        std::set<std::string> placed;
        auto placeUnder = [&](const std::string& objectId) {
            for (const auto& piece : pieces_)
                if (piece.second == objectId) built_.elements.push_back(piece.first);
        };
        for (const Placement& p : scene_.back) {
            placeUnder(p.objectId);
            built_.elements.push_back(FromPlacement(p));
            placed.insert(p.objectId);
        }
        for (const auto& piece : pieces_)
            if (piece.second.empty()) built_.elements.push_back(piece.first);
        for (const Placement& p : scene_.front) {
            placeUnder(p.objectId);
            built_.elements.push_back(FromPlacement(p));
            placed.insert(p.objectId);
        }
        // A piece under a name that was never placed would never have been pushed, so this case is
        // rejected.
        for (const auto& piece : pieces_)
            if (!piece.second.empty() && !placed.count(piece.second))
                throw Error(scene_, piece.first.objectId + " lies under unknown " + piece.second);
        std::set<std::string> ids;
        for (Element& e : built_.elements) {
            // Object ids must be unique, since every lookup by id returns the first match.
            if (!ids.insert(e.objectId).second) throw Error(scene_, "objectId repeats: " + e.objectId);
            e.texture = built_.FindTexture(e.textureId);
            if (!e.texture) throw Error(scene_, e.objectId + " names no picture " + e.textureId);
        }
    }

    void MakeRegionPictures() {
        for (const Region& region : scene_.regions) {
            // The pointer stays valid through this loop, because new elements are gathered in
            // regionElements_ and are only appended after it.
            const Element* shape = built_.FindElement(region.shapeOf);
            if (!shape) throw Error(scene_, region.regionId + " takes the shape of unknown " + region.shapeOf);
            // The mask and the outline are placed at the shape's centre with no angle and zoom 1,
            // so they only line up with a shape placed the same way.
            if (shape->angle != 0.0f || shape->zoom != 1.0f)
                throw Error(scene_, region.regionId + ": its shape must be placed unturned");
            auto mask = MaskOf(*shape->texture->canvas, region.grow);
            const int pad = 12;
            auto outline = OutlineOf(*mask, pad);
            Texture& maskTexture = AddTexture(region.regionId + "_mask", mask);
            Texture& outlineTexture = AddTexture(region.regionId + "_outline", outline);
            // Same centre as the shape: the grown pictures are larger by even amounts.
            Element m;
            m.objectId = region.regionId + "_mask";
            m.textureId = maskTexture.id;
            m.texture = &maskTexture;
            m.x = shape->x, m.y = shape->y;
            m.visible = false;
            // A non-empty regionId marks a mask or an outline. Covered skips such elements, so
            // they never hide a piece.
            m.regionId = region.regionId;
            m.type = "mask";
            Element o = m;
            o.objectId = region.regionId + "_outline";
            o.textureId = outlineTexture.id;
            o.texture = &outlineTexture;
            o.type = "outline";
            regionElements_.push_back(m);
            regionElements_.push_back(o);
        }
        for (Element& e : regionElements_) built_.elements.push_back(e);
        // The elements moved: point their textures again.
        for (Element& e : built_.elements) e.texture = built_.FindTexture(e.textureId);
    }

    // For each region, takes the region's own actions and adds, for every piece it reveals, a Show
    // at revealAt lasting 0.8 and an EnableItem at revealAt + 0.8. It then checks that every
    // objectId or itemId named by an action is an element.
    void CollectActions() {
        for (const Region& region : scene_.regions) {
            std::vector<Action> actions = region.actions;
            for (const auto& piece : pieces_) {
                // Every piece id was entered in pieceSpots_ by MakePieces, so this lookup never
                // adds an empty entry.
                const PieceSpot& spot = *pieceSpots_[piece.first.objectId];
                if (spot.revealedBy != region.regionId) continue;
                actions.push_back(Action::Show(piece.first.objectId, region.revealAt, 0.8f));
                actions.push_back(Action::EnableItem(piece.first.objectId, region.revealAt + 0.8f));
            }
            for (const Action& a : actions) {
                for (const char* key : {"objectId", "itemId"})
                    if (!a.Get(key).empty() && !built_.FindElement(a.Get(key)))
                        throw Error(scene_, region.regionId + " acts on unknown " + a.Get(key));
            }
            built_.actions[region.regionId] = actions;
        }
        // A piece revealed by a region that does not exist would stay hidden for good.
        for (const auto& piece : pieces_) {
            const std::string& by = pieceSpots_[piece.first.objectId]->revealedBy;
            if (!by.empty() && !built_.actions.count(by))
                throw Error(scene_, piece.first.objectId + " is revealed by unknown " + by);
        }
    }

    // ---- playing the scene through ----

    struct State {
        // These maps are keyed by objectId or regionId. Reading a missing key with operator[]
        // gives false, so a region is unopened and a piece unfound until it is set.
        std::map<std::string, bool> visible, enabled, found;
        std::map<std::string, bool> regionEnabled, opened;
        std::set<std::string> usedTools;
    };

    // Starts from each element's own visible and enabled flags. Any region that is the target of
    // an enable action starts off, and any item that is the target of an EnableItem starts
    // disabled.
    State StartState() {
        State s;
        for (const Element& e : built_.elements) {
            s.visible[e.objectId] = e.visible;
            s.enabled[e.objectId] = e.enabled;
        }
        for (const Region& r : scene_.regions) s.regionEnabled[r.regionId] = true;
        for (const auto& entry : built_.actions)
            for (const Action& a : entry.second) {
                if (a.type == "enable") s.regionEnabled[a.Get("regionId")] = false;
                if (a.type == "enableitem") s.enabled[a.Get("itemId")] = false;
            }
        return s;
    }

    // Applies only the end state of the actions. The start times and durations are ignored.
    static void Apply(State& s, const std::vector<Action>& actions) {
        for (const Action& a : actions) {
            if (a.type == "show") s.visible[a.Get("objectId")] = true;
            if (a.type == "hide") s.visible[a.Get("objectId")] = false;
            if (a.type == "enable") s.regionEnabled[a.Get("regionId")] = true;
            if (a.type == "enableitem") s.enabled[a.Get("itemId")] = true;
        }
    }

    // Uses screen coordinates with y counting up, so the accepted area is x 20 to 780 and y 140 to
    // 582.
    bool Playable(int x, int y) const { return x >= kLeft && x <= kRight && y >= kBottom && y <= kTop; }

    // Whether a visible picture drawn after element `index` hides the point.
    bool Covered(const State& s, size_t index, int x, int y) const {
        // Only elements drawn later can cover the point. Masks, outlines, multiply pictures,
        // hidden elements and elements with alpha below 128 are passed over.
        for (size_t j = index + 1; j < built_.elements.size(); ++j) {
            const Element& e = built_.elements[j];
            if (!e.regionId.empty() || e.multiply || !s.visible.at(e.objectId) || e.alpha < 128) continue;
            if (HitsPicture(e, x, y, kCovering)) return true;
        }
        return false;
    }

    // The screen pixels where the element shows, within a box around it.
    std::vector<std::pair<int, int>> ShownPixels(const State& s, size_t index, bool checkCover) const {
        const Element& e = built_.elements[index];
        // Sets the search box's half-size to 0.75 x the larger side x the zoom, plus 2. The zoom
        // is never taken below 1. For a 64 x 48 texture at zoom 1, this gives 48 + 2 = 50, a box
        // of 101 x 101 pixels.
        const int reach = int(std::ceil(std::max(Width(*e.texture), Height(*e.texture)) *
                                        std::max(1.0f, e.zoom) * 0.75f)) + 2;
        std::vector<std::pair<int, int>> shown;
        for (int y = e.y - reach; y <= e.y + reach; ++y)
            for (int x = e.x - reach; x <= e.x + reach; ++x)
                if (HitsPicture(e, x, y, e.texture->alphaLimit) && Playable(x, y) &&
                    (!checkCover || !Covered(s, index, x, y)))
                    shown.push_back({x, y});
        return shown;
    }

    // The point of the set deepest inside it (all neighbours within `margin` in the set),
    // nearest the set's centre.
    static std::pair<int, int> InnerPoint(const std::vector<std::pair<int, int>>& pixels) {
        std::set<std::pair<int, int>> in(pixels.begin(), pixels.end());
        double cx = 0, cy = 0;
        for (const auto& p : pixels) cx += p.first, cy += p.second;
        cx /= pixels.size(), cy /= pixels.size();
        for (int margin : {3, 2, 1, 0}) {
            std::pair<int, int> best{0, 0};
            double bestDistance = 1e18;
            for (const auto& p : pixels) {
                bool inner = true;
                for (int dy = -margin; dy <= margin && inner; ++dy)
                    for (int dx = -margin; dx <= margin && inner; ++dx)
                        inner = in.count({p.first + dx, p.second + dy}) != 0;
                if (!inner) continue;
                const double d = (p.first - cx) * (p.first - cx) + (p.second - cy) * (p.second - cy);
                if (d < bestDistance) bestDistance = d, best = p;
            }
            if (bestDistance < 1e18) return best;
        }
        return pixels.front();
    }

    size_t IndexOf(const std::string& objectId) const {
        for (size_t i = 0; i < built_.elements.size(); ++i)
            if (built_.elements[i].objectId == objectId) return i;
        throw Error(scene_, "no element " + objectId);
    }

    // Requires at least 40 pixels left in view and at least a quarter of the unobstructed count.
    // For example, a piece with 300 pixels must show 75 of them.
    Step FindStep(const State& s, const std::string& id) {
        const size_t index = IndexOf(id);
        const auto shown = ShownPixels(s, index, true);
        const auto whole = ShownPixels(s, index, false);
        const PieceSpot& spot = *pieceSpots_[id];
        if (shown.size() < 40 || shown.size() * 4 < whole.size())
            throw Error(scene_, id + " is too hidden: " + std::to_string(shown.size()) + " of " +
                                    std::to_string(whole.size()) + " pixels show");
        Step step{Step::kFind, id, "", 0, 0};
        // A given click point must lie within 5 px, on both axes, of some pixel that is still in
        // view.
        if (spot.mustHitX || spot.mustHitY) {
            bool near = false;
            for (const auto& p : shown)
                near = near || (std::abs(p.first - spot.mustHitX) <= 5 && std::abs(p.second - spot.mustHitY) <= 5);
            if (!near) throw Error(scene_, id + " shows no pixel near its given point");
            step.x = spot.mustHitX, step.y = spot.mustHitY;
        } else {
            const auto p = InnerPoint(shown);
            step.x = p.first, step.y = p.second;
        }
        return step;
    }

    // Finds the click that opens a region, testing its mask at an alpha limit of 16. Cover is not
    // checked here. Without a given point, it scans a box of the mask's larger side around its
    // centre and needs 100 pixels inside the playable screen.
    Step OpenStep(const State& s, const Region& region) {
        const Element& mask = *built_.FindElement(region.regionId + "_mask");
        Step step{Step::kOpen, region.regionId, region.requires, 0, 0};
        if (region.clickX || region.clickY) {
            if (!HitsPicture(mask, region.clickX, region.clickY, 16))
                throw Error(scene_, region.regionId + ": its given point misses its mask");
            step.x = region.clickX, step.y = region.clickY;
            return step;
        }
        (void)s;
        std::vector<std::pair<int, int>> inside;
        const int reach = std::max(Width(*mask.texture), Height(*mask.texture));
        for (int y = mask.y - reach; y <= mask.y + reach; ++y)
            for (int x = mask.x - reach; x <= mask.x + reach; ++x)
                if (HitsPicture(mask, x, y, 16) && Playable(x, y)) inside.push_back({x, y});
        if (inside.size() < 100) throw Error(scene_, region.regionId + ": too little of its mask shows");
        const auto p = InnerPoint(inside);
        step.x = p.first, step.y = p.second;
        return step;
    }

    // Repeats passes until one changes nothing. Each pass records every piece that is visible,
    // enabled and not yet found. It then opens at most the first ready region and restarts, so
    // pieces revealed by that region are found before the next region opens. A region is ready
    // when it needs no tool, or when every piece of its tool has been found and that tool is still
    // unused.
    void Solve() {
        State s = StartState();
        std::map<std::string, int> missing;  // pieces not yet found, by tool
        for (const Tool& tool : scene_.tools) missing[tool.splitItemId] = int(tool.spots.size());
        for (bool progress = true; progress;) {
            progress = false;
            for (const auto& piece : pieces_) {
                const std::string& id = piece.first.objectId;
                if (s.found[id] || !s.visible[id] || !s.enabled[id]) continue;
                built_.solution.push_back(FindStep(s, id));
                s.found[id] = true;
                // A found piece stops being visible, so it no longer covers other pieces in later
                // cover checks.
                s.visible[id] = false;  // it flies away
                --missing[pieceTool_[id]->splitItemId];
                progress = true;
            }
            for (const Region& region : scene_.regions) {
                if (s.opened[region.regionId] || !s.regionEnabled[region.regionId]) continue;
                const bool ready = region.requires.empty() ||
                                   (missing.count(region.requires) && missing[region.requires] == 0 &&
                                    !s.usedTools.count(region.requires));
                if (!ready) continue;
                built_.solution.push_back(OpenStep(s, region));
                s.opened[region.regionId] = true;
                if (!region.requires.empty()) s.usedTools.insert(region.requires);
                Apply(s, built_.actions[region.regionId]);
                progress = true;
                break;  // find what it revealed first
            }
        }
        // Every tool must be used by the end, and exactly one region may name it.
        for (const Tool& tool : scene_.tools) {
            if (!s.usedTools.count(tool.splitItemId))
                throw Error(scene_, "the " + tool.splitItemId + " is never used");
            int uses = 0;
            for (const Region& r : scene_.regions) uses += r.requires == tool.splitItemId ? 1 : 0;
            if (uses != 1) throw Error(scene_, "the " + tool.splitItemId + " must open exactly one region");
        }
        for (const Region& region : scene_.regions)
            if (!s.opened[region.regionId]) throw Error(scene_, region.regionId + " never opens");
    }

    const Scene& scene_;
    BuiltScene built_;
    std::vector<std::pair<Element, std::string>> pieces_;  // with the picture they lie under
    std::map<std::string, const PieceSpot*> pieceSpots_;
    std::map<std::string, const Tool*> pieceTool_;
    std::vector<Element> regionElements_;
};

}  // namespace

// A linear search that returns the first texture with this id, or null if there is none.
const Texture* BuiltScene::FindTexture(const std::string& id) const {
    for (const auto& t : textures)
        if (t->id == id) return t.get();
    return nullptr;
}

// The returned pointer leads into elements, so adding more elements can invalidate it.
const Element* BuiltScene::FindElement(const std::string& objectId) const {
    for (const Element& e : elements)
        if (e.objectId == objectId) return &e;
    return nullptr;
}

bool HitsPicture(const Element& element, int px, int py, int alphaLimit) {
    // The game's picture hit test, step by step, in the same float arithmetic.
    const Texture& t = *element.texture;
    const float dx = float(px - element.x), dy = float(py - element.y);
    // Turns the angle in degrees into radians with the sign flipped: 0.0055555557 is 1/180. The
    // offset is then rotated back by the element's angle and divided by its zoom.
    const float a = element.angle * 3.1415925f * -0.0055555557f;
    const float c = std::cos(a), s = std::sin(a);
    const float rx = c * dx - s * dy, ry = c * dy + s * dx;
    const float qx = rx * (1.0f / element.zoom), qy = ry * (1.0f / element.zoom);
    const int ux = int(std::lround(float(element.x) + qx));
    const int uy = int(std::lround(float(element.y) + qy));
    // The bottom-left corner uses integer halves. A texture of 800 x 600 at (400, 300) has its
    // corner at (0, 0), so the point (400, 300) reads the texture at u 400, v 300.
    const int left = element.x - Width(t) / 2, bottom = element.y - Height(t) / 2;
    return AlphaAt(t, ux - left, uy - bottom) >= alphaLimit;
}

// Each call runs a fresh Builder over the given Scene.
BuiltScene Build(const Scene& scene) { return Builder(scene).Run(); }

}  // namespace ispygen
