#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace levelgen {

// The project's LCG (state x 214013 + 2531011, results 0..32767), seeded per level so that a
// level comes out the same on every build.
class Dice {
 public:
    explicit Dice(unsigned seed) : state_(seed) {}
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    // lo..hi inclusive.
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + Next() % (hi - lo + 1); }
    bool Chance(int percent) { return Next() % 100 < percent; }

 private:
    unsigned state_;
};

struct Cell {
    int column = 0, row = 0;
    bool operator<(const Cell& o) const { return column != o.column ? column < o.column : row < o.row; }
    bool operator==(const Cell& o) const { return column == o.column && row == o.row; }
};

// A decoration element copied from the palette, placed at a centre in field pixels.
struct Decoration {
    std::string xml;  // the palette item, printed
    int x = 0, y = 0;
};

// One cell of a level being made.
struct CellInfo {
    bool exists = false;
    int wall = 0;        // earth level 0..3
    bool ice = false;
    bool rubbish = false;
    bool stone = false;
    bool source = false;
    char bonus = 0;      // a cell bonus letter of "BHCVURLD", or 0
    bool receiver = false;
    bool corridor = false;  // part of the carved way's corridor (not a side chamber)
};

// The level file's character for a cell.
char CellChar(const CellInfo& cell);

// A level being made, in field coordinates (row 0 is the bottom row).
struct Level {
    std::string name;
    std::string style;
    std::vector<int> chips;
    int width = 0, height = 0;
    // grid[row][column].
    std::vector<std::vector<CellInfo>> grid;
    std::map<Cell, int> bonusValues;
    std::vector<int> musor;  // per column
    int receiverColumn = 0, receiverRow = 0, receiverU = 0, receiverV = 0;
    std::vector<std::string> receiverMap;  // top line first
    int initTime = 0;
    std::vector<Decoration> decorations;

    // The way from the source to the receiver's entry, in order (the carved centre line).
    std::vector<Cell> way;
    Cell source;

    void Resize(int w, int h) {
        width = w;
        height = h;
        grid.assign(h, std::vector<CellInfo>(w));
        musor.assign(w, 0);
    }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < width && r < height; }
    bool Exists(int c, int r) const { return Inside(c, r) && grid[r][c].exists; }
    CellInfo& At(const Cell& p) { return grid[p.row][p.column]; }
    const CellInfo& At(const Cell& p) const { return grid[p.row][p.column]; }
};

}  // namespace levelgen
