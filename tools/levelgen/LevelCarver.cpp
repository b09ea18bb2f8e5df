#include "LevelCarver.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace levelgen {

namespace {

constexpr int kCanvas = 400;  // working canvas, cropped to the level afterwards
constexpr int kMaxSide = 200;  // the field's limit
constexpr int kBand = 34;      // the way turns up and down within this many rows of its start

struct Step {
    int dc, dr;
};

void Stamp(Level& level, const Cell& centre, int width, bool corridor) {
    const int lo = (width - 1) / 2, hi = width / 2;
    for (int c = centre.column - lo; c <= centre.column + hi; ++c)
        for (int r = centre.row - lo; r <= centre.row + hi; ++r)
            if (level.Inside(c, r)) {
                CellInfo& cell = level.grid[r][c];
                cell.exists = true;
                cell.wall = 1;
                cell.corridor = cell.corridor || corridor;
            }
}

// Corridor widths by size class: small levels stay narrow so that they fit the view.
void WidthRange(const std::string& size, int& lo, int& hi) {
    if (size == "tiny") lo = 3, hi = 3;
    else if (size == "small") lo = 3, hi = 4;
    else if (size == "medium") lo = 3, hi = 5;
    else lo = 3, hi = 6;
}

void Crop(Level& level) {
    int left = INT_MAX, right = -1, bottom = INT_MAX, top = -1;
    for (int r = 0; r < level.height; ++r)
        for (int c = 0; c < level.width; ++c)
            if (level.grid[r][c].exists) {
                left = std::min(left, c), right = std::max(right, c);
                bottom = std::min(bottom, r), top = std::max(top, r);
            }
    // One blank cell around everything: the rim that the decorations sit on.
    const int dc = left - 1, dr = bottom - 1;
    const int w = right - left + 3, h = top - bottom + 3;
    if (w > kMaxSide || h > kMaxSide) throw std::runtime_error(level.name + ": the way does not fit 200 x 200 cells");
    Level cropped = level;
    cropped.Resize(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (level.Inside(c + dc, r + dr)) cropped.grid[r][c] = level.grid[r + dr][c + dc];
    for (Cell& p : cropped.way) p.column -= dc, p.row -= dr;
    cropped.source.column -= dc, cropped.source.row -= dr;
    cropped.receiverColumn -= dc, cropped.receiverRow -= dr;
    level = std::move(cropped);
}

}  // namespace

int WayLengthOf(const std::string& size, Dice& dice) {
    if (size == "tiny") return dice.Range(14, 18);
    if (size == "small") return dice.Range(22, 28);
    if (size == "medium") return dice.Range(34, 42);
    if (size == "large") return dice.Range(50, 60);
    if (size == "huge") return dice.Range(72, 84);
    return dice.Range(100, 118);
}

Level CarveLevel(const PlanRow& row, Dice& dice) {
    Level level;
    level.name = row.name;
    level.Resize(kCanvas, kCanvas);
    const int target = row.way > 0 ? row.way : WayLengthOf(row.size, dice);
    int widthLo = 3, widthHi = 3;
    WidthRange(row.size, widthLo, widthHi);

    // The centre line: east, then up or down, then east again, and so on; it never comes back
    // on itself, so the way is as long as it is drawn.
    const Cell start{8, kCanvas / 2};
    Cell at = start;
    level.way.push_back(at);
    std::vector<int> widths{widthLo};
    // Legs alternate: east, then up or down, then east again; the last leg is an east one, so
    // the way enters the receiver from the left. An east leg is longer than the corridor is
    // wide, so the legs beside it never touch and the way is as long as it is drawn.
    bool east = true;
    int segment = 0;
    while (static_cast<int>(level.way.size()) < target || east) {
        const int left = target - static_cast<int>(level.way.size());
        const int width = dice.Range(widthLo, widthHi);
        Step step{1, 0};
        int length;
        if (east) {
            // The first leg leaves room for the opening chains; the last one reaches the receiver.
            length = segment == 0 ? dice.Range(5, 8) : dice.Range(4, 9);
            if (left > 0 && left < length + 3) length = left;
            length = std::max(length, widthHi + 2);
        } else {
            const int offset = at.row - start.row;
            const int up = offset >= kBand ? -1 : offset <= -kBand ? 1 : (dice.Chance(50) ? 1 : -1);
            step = Step{0, up};
            length = dice.Range(4, 8);
        }
        for (int i = 0; i < length; ++i) {
            at.column += step.dc, at.row += step.dr;
            level.way.push_back(at);
            widths.push_back(width);
        }
        ++segment;
        if (east && static_cast<int>(level.way.size()) >= target) break;
        east = !east;
    }
    for (size_t i = 0; i < level.way.size(); ++i) Stamp(level, level.way[i], widths[i], true);

    // Side chambers beside the corridor.
    const int chambers = static_cast<int>(level.way.size()) / 12;
    for (int k = 0; k < chambers; ++k) {
        const size_t i = static_cast<size_t>(dice.Range(3, static_cast<int>(level.way.size()) - 6));
        const Cell p = level.way[i];
        const bool horizontal = level.way[i + 1].row == p.row;
        const int side = dice.Chance(50) ? 1 : -1;
        const int w = dice.Range(3, 5), h = dice.Range(2, 4);
        const int half = (widths[i] + 1) / 2 + 1;
        for (int a = 0; a < w; ++a)
            for (int b = 0; b < h; ++b) {
                const Cell c = horizontal ? Cell{p.column - w / 2 + a, p.row + side * (half + b - 1)}
                                          : Cell{p.column + side * (half + b - 1), p.row - w / 2 + a};
                if (level.Inside(c.column, c.row) && !level.At(c).exists) {
                    level.At(c).exists = true;
                    level.At(c).wall = 1;
                }
            }
    }

    // The receiver: 3 x 3 cells just past the end of the way, entered from the left.
    const Cell end = level.way.back();
    for (int c = end.column + 1; c < level.width; ++c)
        for (int r = 0; r < level.height; ++r) level.grid[r][c] = CellInfo{};
    level.receiverColumn = end.column + 1;
    level.receiverRow = end.row - 1;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            CellInfo& cell = level.grid[level.receiverRow + r][level.receiverColumn + c];
            cell.exists = true;
            cell.receiver = true;
            cell.wall = 0;
        }
    // Bits: 1 left, 2 right, 4 bottom, 8 top; open inside the receiver and toward the way.
    level.receiverMap.clear();
    for (int r = 2; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < 3; ++c) {
            // The left side is always open: the way arrives there, and inside it is a receiver cell.
            const int bits = 1 + 2 * (c < 2) + 4 * (r > 0) + 8 * (r < 2);
            line += "0123456789ABCDEF"[bits];
        }
        level.receiverMap.push_back(line);
    }

    level.source = level.way.front();
    level.At(level.source).source = true;
    level.At(level.source).wall = 0;
    Crop(level);
    return level;
}

}  // namespace levelgen
