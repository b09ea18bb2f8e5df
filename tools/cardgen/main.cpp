// cardgen: paints the sixteen cards of the differences levels and writes what the game reads
// of them. Usage:
//   cardgen <game folder> [--solution <file>] [--sheet <contact sheet.png>]
//           [--screen <preview.png>]
// Into the game folder: "Differences.xml", the card files and the layers' point clouds
// (BonusLevels/), the card pictures (textures/BonusLevels/Cards/) and the patches
// (textures/BonusLevels/Differences/), and the pictures of the screen around the cards
// (textures/BonusLevels/Frame/). The solution file lists, for tests, a point of the
// left copy that finds each difference and no other; the sheet shows every card as its two
// copies, the screen preview a fire card on its table, both for review. A card that cannot hold its
// differences stops the build.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "Cards.h"
#include "FramePictures.h"
#include "Planner.h"

namespace {

using namespace cardgen;
using picgen::Canvas;

// Where the left copy's lower-left corner lies on the screen (y upward).
constexpr int kLeftCopyX = 95, kLeftCopyY = 116;
// The layers' appear effect and the spread of its spawn points.
const char* const kAppearEffect = "CardLayerAppear";
// Written first into every point cloud file, ahead of the point count.
constexpr int kCloudRadius = 3;
// The cap on the points kept per layer after even thinning.
constexpr int kMaxCloudPoints = 400;

std::string CardName(int card) {
    char name[16];
    // Pads the index to two digits, so card 4 gives "card04".
    std::snprintf(name, sizeof name, "card%02d", card);
    return name;
}

std::string WindowsPath(const std::string& path) {
    // Prefixes ".\" and turns every slash into a backslash: "BonusLevels/card04.xml" becomes
    // ".\BonusLevels\card04.xml".
    std::string out = ".\\" + path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

bool WritePng(const Canvas& canvas, const std::filesystem::path& file) {
    std::error_code error;
    // A failure to create the folders is not reported here; it shows up as the failed save below.
    std::filesystem::create_directories(file.parent_path(), error);
    if (canvas.SavePng(file.string())) return true;
    std::fprintf(stderr, "cardgen: cannot write %s\n", file.string().c_str());
    return false;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Binary mode keeps "\n" unchanged, so the written bytes match the string exactly.
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (out) return true;
    std::fprintf(stderr, "cardgen: cannot write %s\n", file.string().c_str());
    return false;
}

void PutInt32(std::string& out, int32_t value) {
    // Writes the value as four little-endian bytes; 400 becomes 0x90 0x01 0x00 0x00, and negative
    // values go out in two's complement through the unsigned cast.
    for (int i = 0; i < 4; ++i) out.push_back(char((uint32_t(value) >> (8 * i)) & 0xFF));
}

// The layer's opaque pixels, thinned evenly, relative to its lower-left corner (y upward):
// the points its appear effect spawns around.
std::string PointCloud(const Canvas& layer) {
    cairo_surface_flush(layer.Surface());
    const uint8_t* data = cairo_image_surface_get_data(layer.Surface());
    const int stride = cairo_image_surface_get_stride(layer.Surface());
    std::vector<std::pair<int, int>> points;
    // Samples every second column and row, taking a pixel whose fourth byte, read as alpha, is
    // above 128, and flips its row so row 0 becomes Height() - 1.
    for (int y = 0; y < layer.Height(); y += 2)
        for (int x = 0; x < layer.Width(); x += 2)
            if (data[y * stride + x * 4 + 3] > 128) points.push_back({x, layer.Height() - 1 - y});
    std::vector<std::pair<int, int>> kept;
    // The step is the point count over 400, at least 1; for 1000 points it is 2.5, keeping indices
    // 0, 2, 5, 7, 10 and so on, 400 in all.
    const double step = std::max(1.0, double(points.size()) / kMaxCloudPoints);
    for (double i = 0; size_t(i) < points.size(); i += step) kept.push_back(points[size_t(i)]);
    std::string out;
    // The file holds the radius, the count, then an x,y pair for each point, all as 32-bit
    // little-endian integers.
    PutInt32(out, kCloudRadius);
    PutInt32(out, int32_t(kept.size()));
    for (const auto& p : kept) PutInt32(out, p.first), PutInt32(out, p.second);
    return out;
}

// The pixel of the patch nearest its middle that finds it and no other patch.
bool SolutionPoint(const std::vector<Patch>& patches, size_t own, int& x, int& y) {
    // The middle is the mean position of the patch's mask pixels; an empty mask gives no point.
    const Patch& p = patches[own];
    double cx = 0, cy = 0;
    int n = 0;
    for (int j = 0; j < p.height; ++j)
        for (int i = 0; i < p.width; ++i)
            if (p.mask[size_t(j) * p.width + i]) cx += i, cy += j, ++n;
    if (n == 0) return false;
    cx = p.left + cx / n, cy = p.top + cy / n;
    double best = 1e9;
    for (int j = p.top; j < p.top + p.height; ++j)
        for (int i = p.left; i < p.left + p.width; ++i) {
            const double d = std::hypot(i - cx, j - cy);
            // Pixels no nearer than the best so far are skipped before the costlier hit tests, so
            // of equally near pixels the first in row order wins.
            if (d >= best || !p.Hits(i, j, 5)) continue;
            bool alone = true;
            // The point must hit its own patch within 5 pixels and hit no other patch within the
            // same radius.
            for (size_t k = 0; k < patches.size() && alone; ++k)
                if (k != own && patches[k].Hits(i, j, 5)) alone = false;
            if (alone) best = d, x = i, y = j;
        }
    // False when no pixel of the box finds its own patch alone.
    return best < 1e9;
}

void DrawOnSheet(cairo_t* sheet, const Canvas& picture, double x, double y) {
    cairo_set_source_surface(sheet, picture.Surface(), x, y);
    cairo_paint(sheet);
}

// What one card adds to the shared files, made on a worker thread.
struct CardOutput {
    std::string differences, solution;
    // Stays true only when planning and every write for the card succeeded.
    bool ok = true;
};

class Sheet {
public:
    // Room for a 4 by 4 grid of card pairs, one per card: column card % 4, row card / 4.
    static constexpr int kPairWidth = 2 * kCardWidth + 24, kRowHeight = kCardHeight + 16;
    Sheet() : canvas_(4 * kPairWidth, 4 * kRowHeight) {
        cairo_set_source_rgb(canvas_.Context(), 0.16, 0.14, 0.22);
        cairo_paint(canvas_.Context());
    }
    // The left copy, and the right copy with its patches painted over it.
    void Add(int card, const Canvas& left, const std::vector<Patch>& patches) {
        // Workers call Add at the same time and share one cairo context, so drawing is serialised.
        std::lock_guard<std::mutex> lock(mutex_);
        const double x = (card % 4) * kPairWidth + 8, y = (card / 4) * kRowHeight + 8;
        DrawOnSheet(canvas_.Context(), left, x, y);
        // The right copy is the left copy with each patch painted at its offset, the same layering
        // the game uses.
        DrawOnSheet(canvas_.Context(), left, x + kCardWidth + 8, y);
        for (const Patch& p : patches)
            DrawOnSheet(canvas_.Context(), *p.picture, x + kCardWidth + 8 + p.left, y + p.top);
    }
    // Not locked; main calls it only after every worker has joined.
    bool Save(const std::string& file) const { return WritePng(canvas_, file); }

private:
    Canvas canvas_;
    std::mutex mutex_;
};

// The differences screen as the game lays it out (y upward, pictures by their lower-left
// corner) with card 4, a fire card, for review.
bool WriteScreenPreview(const std::filesystem::path& game, const std::string& file) {
    Canvas screen(800, 600);
    cairo_t* cr = screen.Context();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // Reads a picture back from the game folder and converts the game's y-up, lower-left placement
    // to cairo's top-left: a picture 100 tall at y 0 is drawn with its top at row 500.
    auto put = [&](const std::string& picture, int x, int y) {
        cairo_surface_t* s = cairo_image_surface_create_from_png((game / picture).string().c_str());
        // A picture that cannot be read is reported and skipped, and the preview is still written.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "cardgen: cannot read %s back\n", picture.c_str());
            cairo_surface_destroy(s);
            return;
        }
        const int h = cairo_image_surface_get_height(s);
        cairo_set_source_surface(cr, s, x, 600 - y - h);
        cairo_paint(cr);
        cairo_surface_destroy(s);
    };
    const std::string frame = "textures/BonusLevels/Frame/";
    put(frame + "waterTopLeft.png", 6, 524);
    put(frame + "waterTopRight.png", 642, 528);
    put(frame + "waterBottomLeft.png", 26, 1);
    put(frame + "waterBottomRight.png", 633, 0);
    put(frame + "waterBottomCenter.png", 260, 5);
    put(frame + "waterCircle.png", 111, 221);
    put(frame + "waterCircle.png", 487, 221);
    put(frame + "cardsBG.png", 0, 0);
    // Seven marks stacked 36 pixels apart, the first three green and the rest red.
    for (int k = 0; k < 7; ++k)
        put(frame + (k < 3 ? "bonusGreen.png" : "bonusRed.png"), 388, 100 + 36 * k);
    // The left copy at x 95 matches kLeftCopyX and kLeftCopyY; the right copy sits at x 469.
    for (int x : {95, 469}) {
        put(frame + "bonusShirt1.png", x - 30, 116 - 30);
        put("textures/BonusLevels/Cards/card04_bg.png", x, 116);
        // Layer positions come from the card file MakeCard wrote, already y-up and relative to the
        // card's lower-left corner, so the preview needs the cards written first.
        std::ifstream cardFile(game / "BonusLevels/card04.xml");
        std::string line;
        while (std::getline(cardFile, line)) {
            const std::string needle = "Cards\\card04_layer";
            const size_t at = line.find(needle);
            if (at == std::string::npos) continue;
            // Only a single-digit layer number is read after the needle.
            const int layer = line[at + needle.size()] - '0';
            int lx = 0, ly = 0;
            std::sscanf(line.c_str() + line.find(" x=\""), " x=\"%d\" y=\"%d\"", &lx, &ly);
            put("textures/BonusLevels/Cards/card04_layer" + std::to_string(layer) + ".png", x + lx,
                116 + ly);
        }
        // The border is drawn last, over the card's edge.
        put(frame + "fireBorder.png", x - 10, 116 - 10);
    }
    return WritePng(screen, file);
}

// The card is taken by value, so PlanCard fills the props of this copy and leaves the table
// unchanged.
CardOutput MakeCard(CardSpec card, const std::filesystem::path& game, Sheet& sheet) {
    CardOutput out;
    if (!PlanCard(card)) {
        out.ok = false;
        return out;
    }
    const std::string name = CardName(card.index);
    const std::string cardFile = "BonusLevels/" + name + ".xml";
    std::string cardXml = "<?xml version=\"1.0\"?>\n<Card>\n";
    for (int layer = -1; layer < kLayerCount; ++layer) {
        const LayerPicture part = RenderLayer(card, layer);
        const std::string picture =
            "textures/BonusLevels/Cards/" + name +
            (layer < 0 ? "_bg.png" : "_layer" + std::to_string(layer) + ".png");
        // A failed write marks the card failed but the remaining files are still written.
        out.ok &= WritePng(*part.picture, game / picture);
        if (layer < 0) {
            cardXml += "  <background texture2D=\"" + WindowsPath(picture) + "\"/>\n";
            continue;
        }
        const std::string cloud =
            "BonusLevels/" + name + "_layer" + std::to_string(layer) + ".cloud";
        out.ok &= WriteText(game / cloud, PointCloud(*part.picture));
        // Converts the crop's top edge from y-down to the y-up position of its lower-left corner:
        // a layer with top 10 and height 50 gets y = kCardHeight - 60.
        const int y = kCardHeight - (part.top + part.picture->Height());
        cardXml += "  <mapLayer texture2D=\"" + WindowsPath(picture) + "\" x=\"" +
                   std::to_string(part.left) + "\" y=\"" + std::to_string(y) + "\" effect=\"" +
                   kAppearEffect + "\" emitter=\"" + WindowsPath(cloud) + "\"/>\n";
    }
    cardXml += "</Card>\n";
    out.ok &= WriteText(game / cardFile, cardXml);

    // The patches are found again from the final props with the same FindPatch that Acceptable
    // used, so they match what planning accepted.
    const auto left = Composite(card, -1);
    std::vector<Patch> patches;
    for (int d = 0; d < card.differenceCount; ++d)
        patches.push_back(FindPatch(*left, *Composite(card, d)));
    out.differences = "  <Card name=\"" + name + "\" fileName=\"" + WindowsPath(cardFile) +
                      "\">\n    <Differences>\n";
    out.solution = "  <Card index=\"" + std::to_string(card.index) + "\" name=\"" + name + "\">\n";
    for (size_t d = 0; d < patches.size(); ++d) {
        const Patch& patch = patches[d];
        const std::string file = name + "_" + std::to_string(d) + ".png";
        out.ok &= WritePng(*patch.picture, game / "textures/BonusLevels/Differences" / file);
        out.differences += "      <Difference texture=\"" + file + "\" x=\"" +
                           std::to_string(patch.left) + "\" y=\"" +
                           std::to_string(kCardHeight - (patch.top + patch.height)) + "\"/>\n";
        int px = 0, py = 0;
        // A difference with no point of its own fails the card, yet its patch and entry stay in
        // the output.
        if (!SolutionPoint(patches, d, px, py)) {
            std::fprintf(stderr, "cardgen: %s difference %zu has no point of its own\n",
                         name.c_str(), d);
            out.ok = false;
            continue;
        }
        // Row py counts down from the top, so row 0 becomes cardY = kCardHeight - 1; the screen
        // point adds the left copy's corner.
        const int cardX = px, cardY = kCardHeight - 1 - py;
        out.solution += "    <Point difference=\"" + std::to_string(d) + "\" x=\"" +
                        std::to_string(kLeftCopyX + cardX) + "\" y=\"" +
                        std::to_string(kLeftCopyY + cardY) + "\" cardX=\"" + std::to_string(cardX) +
                        "\" cardY=\"" + std::to_string(cardY) + "\"/>\n";
    }
    out.differences += "    </Differences>\n  </Card>\n";
    out.solution += "  </Card>\n";
    sheet.Add(card.index, *left, patches);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Without a game folder the tool prints its usage and exits with 2.
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: cardgen <game folder> [--solution <file>] [--sheet <png>] [--screen <png>]\n");
        return 2;
    }
    const std::filesystem::path game = argv[1];
    std::string solutionFile, sheetFile, screenFile;
    // Options are read as name and value pairs; an unknown name skips its value, and a last option
    // without a value is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--solution") == 0)
            solutionFile = argv[i + 1];
        else if (std::strcmp(argv[i], "--sheet") == 0)
            sheetFile = argv[i + 1];
        else if (std::strcmp(argv[i], "--screen") == 0)
            screenFile = argv[i + 1];
    }

    // Cards are independent: each worker takes the next one.
    const std::vector<CardSpec> cards = SceneTable();
    std::vector<CardOutput> outputs(cards.size());
    Sheet sheet;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    // Between 1 and 8 workers; hardware_concurrency() returning 0 still gives one.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker, and only that worker
            // writes outputs[i], so the files keep the table's order whatever the finishing order.
            for (size_t i; (i = next++) < cards.size();)
                outputs[i] = MakeCard(cards[i], game, sheet);
        });
    for (std::thread& worker : workers) worker.join();

    bool ok = true;
    // Frame pictures are drawn on the main thread after every card is done.
    for (const FramePicture& p : FramePictures()) {
        Canvas canvas(p.width, p.height);
        p.draw(canvas);
        ok &= WritePng(canvas, game / p.path);
    }

    std::string differences = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Cards>\n";
    std::string solution = "<?xml version=\"1.0\"?>\n<Solution>\n";
    for (const CardOutput& out : outputs) {
        ok &= out.ok;
        differences += out.differences;
        solution += out.solution;
    }
    // Any failure stops before Differences.xml, the solution, the sheet and the preview are
    // written, though card files already written stay in place.
    if (!ok) return 1;
    differences += "</Cards>\n";
    solution += "</Solution>\n";
    ok &= WriteText(game / "Differences.xml", differences);
    if (!solutionFile.empty()) ok &= WriteText(solutionFile, solution);
    if (!sheetFile.empty()) ok &= sheet.Save(sheetFile);
    // The preview comes last because it reads back pictures and a card file written above.
    if (!screenFile.empty()) ok &= WriteScreenPreview(game, screenFile);
    return ok ? 0 : 1;
}
