// Writes the game folder's meshes and point clouds:
//   meshes/page.ase            the turning page of the book menu: key frames of a page that
//                              lifts from flat (right of the spine) to upright, curling on the way
//   meshes/Book*.bin           the open book's solid parts in the binary mesh format: the back
//                              cover, the front cover (one for every book), the page block
//                              under the right page and the paper block on the cover side
//   PointClouds/ring.cloud     spawn points on a circle
//   PointClouds/sparkle.cloud  spawn points scattered over a star
// Usage: meshgen GAME_DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The right-hand page of the open book: x from the spine (0) to 347, y from -236 to 235,
// drawn with the page picture's range u 0..0.677734375, v 0.080078125..1.
constexpr double kPageWidth = 347.0;
constexpr double kPageBottom = -236.0;
constexpr double kPageHeight = 471.0;
constexpr double kUMax = 0.677734375;
constexpr double kVMin = 0.080078125;
constexpr int kColumns = 16;  // quads along the page
constexpr int kRows = 6;      // quads up the page
constexpr int kFrames = 7;

struct Vec {
  double x, y, z;
};

// The page's cross-section at one moment: the lift angle at the spine grows from 0 to 90
// degrees; the free edge lags behind in the middle of the turn, so the page curls.
void Section(double progress, std::vector<Vec>& points, std::vector<Vec>& normals) {
  const double lift = progress * kPi / 2.0;
  const double lag = 0.55 * std::sin(kPi * progress);
  points.assign(kColumns + 1, Vec{0, 0, 0});
  normals.assign(kColumns + 1, Vec{0, 0, 1});
  const int steps = 64;  // integration steps per column
  double x = 0.0, z = 0.0;
  for (int c = 0; c <= kColumns; ++c) {
    const double s = static_cast<double>(c) / kColumns;
    const double angle = lift * (1.0 - lag * s * s);
    points[c] = Vec{x, 0.0, z};
    normals[c] = Vec{-std::sin(angle), 0.0, std::cos(angle)};
    if (c == kColumns) break;
    for (int k = 0; k < steps; ++k) {
      const double t = s + (k + 0.5) / (steps * static_cast<double>(kColumns));
      const double a = lift * (1.0 - lag * t * t);
      const double ds = kPageWidth / (steps * static_cast<double>(kColumns));
      x += std::cos(a) * ds;
      z += std::sin(a) * ds;
    }
  }
}

int VertexIndex(int column, int row) { return row * (kColumns + 1) + column; }

bool WritePage(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const int vertexCount = (kColumns + 1) * (kRows + 1);
  const int faceCount = kColumns * kRows * 2;
  // Two triangles per quad, counter-clockwise seen from the front (+z while flat).
  std::vector<int> faces;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int a = VertexIndex(c, r), b = VertexIndex(c + 1, r);
      const int d = VertexIndex(c, r + 1), e = VertexIndex(c + 1, r + 1);
      faces.insert(faces.end(), {a, b, e, a, e, d});
    }
  }
  std::fprintf(f, "*3DSMAX_ASCIIEXPORT\t200\n*COMMENT \"Glimmerwood turning page\"\n");
  std::fprintf(f, "*GEOMOBJECT {\n\t*NODE_NAME \"page\"\n");
  std::fprintf(f, "\t*NODE_TM {\n\t\t*NODE_NAME \"page\"\n\t\t*TM_ROW0 1.0000\t0.0000\t0.0000\n\t}\n");
  std::fprintf(f, "\t*MESH_ANIMATION {\n");
  std::vector<Vec> section, normals;
  for (int frame = 0; frame < kFrames; ++frame) {
    const double progress = static_cast<double>(frame) / (kFrames - 1);
    Section(progress, section, normals);
    std::fprintf(f, "\t\t*MESH {\n\t\t\t*TIMEVALUE %d\n", frame * 160);
    std::fprintf(f, "\t\t\t*MESH_NUMVERTEX %d\n\t\t\t*MESH_NUMFACES %d\n", vertexCount, faceCount);
    std::fprintf(f, "\t\t\t*MESH_VERTEX_LIST {\n");
    for (int r = 0; r <= kRows; ++r) {
      const double y = kPageBottom + kPageHeight * r / kRows;
      for (int c = 0; c <= kColumns; ++c)
        std::fprintf(f, "\t\t\t\t*MESH_VERTEX %4d\t%.4f\t%.4f\t%.4f\n", VertexIndex(c, r),
                     section[c].x, y, section[c].z);
    }
    std::fprintf(f, "\t\t\t}\n\t\t\t*MESH_FACE_LIST {\n");
    for (int i = 0; i < faceCount; ++i)
      std::fprintf(f,
                   "\t\t\t\t*MESH_FACE %4d:    A: %4d B: %4d C: %4d AB:    1 BC:    1 CA:    0"
                   "\t *MESH_SMOOTHING 1 \t*MESH_MTLID 0\n",
                   i, faces[3 * i], faces[3 * i + 1], faces[3 * i + 2]);
    std::fprintf(f, "\t\t\t}\n\t\t\t*MESH_NUMTVERTEX %d\n\t\t\t*MESH_TVERTLIST {\n", vertexCount);
    for (int r = 0; r <= kRows; ++r)
      for (int c = 0; c <= kColumns; ++c)
        std::fprintf(f, "\t\t\t\t*MESH_TVERT %4d\t%.6f\t%.6f\t0.0000\n", VertexIndex(c, r),
                     kUMax * c / kColumns, kVMin + (1.0 - kVMin) * r / kRows);
    std::fprintf(f, "\t\t\t}\n\t\t\t*MESH_NUMTVFACES %d\n\t\t\t*MESH_TFACELIST {\n", faceCount);
    for (int i = 0; i < faceCount; ++i)
      std::fprintf(f, "\t\t\t\t*MESH_TFACE %4d\t%d\t%d\t%d\n", i, faces[3 * i], faces[3 * i + 1],
                   faces[3 * i + 2]);
    std::fprintf(f, "\t\t\t}\n\t\t\t*MESH_NORMALS {\n");
    for (int i = 0; i < faceCount; ++i) {
      // The face normal is the mean of its corners' (the page bends only along x).
      Vec n{0, 0, 0};
      for (int k = 0; k < 3; ++k) {
        const Vec& v = normals[faces[3 * i + k] % (kColumns + 1)];
        n.x += v.x / 3, n.y += v.y / 3, n.z += v.z / 3;
      }
      std::fprintf(f, "\t\t\t\t*MESH_FACENORMAL %d\t%.4f\t%.4f\t%.4f\n", i, n.x, n.y, n.z);
      for (int k = 0; k < 3; ++k) {
        const int index = faces[3 * i + k];
        const Vec& v = normals[index % (kColumns + 1)];
        std::fprintf(f, "\t\t\t\t\t*MESH_VERTEXNORMAL %d\t%.4f\t%.4f\t%.4f\n", index, v.x, v.y,
                     v.z);
      }
    }
    std::fprintf(f, "\t\t\t}\n\t\t}\n");
  }
  std::fprintf(f, "\t}\n}\n");
  return std::fclose(f) == 0;
}

void PutInt(std::string& out, int32_t value) {
  const uint32_t u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

bool WriteCloud(const std::string& path, int32_t radius, const std::vector<std::pair<int, int>>& points) {
  std::string bytes;
  PutInt(bytes, radius);
  PutInt(bytes, static_cast<int32_t>(points.size()));
  for (const auto& p : points) {
    PutInt(bytes, p.first);
    PutInt(bytes, p.second);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// ---- The book's solid parts ----
// Book frame: spine on x = 0, the page 347 x 471 over y -236..235 at z = 0, the book closed
// with the front cover on top (+z); 16 pixels thick. The front cover turns about the y axis
// through the spine, so its parts are built as they lie when the book is closed.
// Cover texture (512 x 512, v = 0 at the bottom): the outside picture over the cover's
// 354 x 481, the lining, the board edges and the spine in the right-hand column.
constexpr double kCoverLeft = -2.0, kCoverRight = 352.0, kCoverBottom = -241.0, kCoverTop = 240.0;
constexpr double kBlockLeft = 1.0, kBlockRight = 345.0, kBlockBottom = -234.0, kBlockTop = 233.0;

struct UvRect {
  double u0, u1, v0, v1;
};
constexpr double kTex = 512.0;
constexpr UvRect kCoverArt{0.0, 354.0 / kTex, 0.0, 481.0 / kTex};
constexpr UvRect kLining{368.0 / kTex, 504.0 / kTex, 8.0 / kTex, 248.0 / kTex};
constexpr UvRect kBoardEdge{368.0 / kTex, 504.0 / kTex, 264.0 / kTex, 280.0 / kTex};
constexpr UvRect kSpine{368.0 / kTex, 504.0 / kTex, 296.0 / kTex, 504.0 / kTex};
// Page-edge texture (128 x 128): lines of paper across v, plain paper at the top.
constexpr UvRect kPaperLines{0.0, 1.0, 0.0, 0.75};
constexpr UvRect kPaperPlain{0.1, 0.9, 0.8, 0.95};

struct Corner {
  Vec p;
  double u, v;
};

class MeshBuilder {
 public:
  // A rectangle given by its four corners in order round it; the triangles are wound
  // counter-clockwise seen from the side the outward normal points to (the side culling
  // keeps). uv: the rectangle's texture range laid along corners 0 -> 1 (u) and 0 -> 3 (v).
  void Quad(Vec c0, Vec c1, Vec c2, Vec c3, Vec outward, const UvRect& uv) {
    Corner k[4] = {{c0, uv.u0, uv.v0}, {c1, uv.u1, uv.v0}, {c2, uv.u1, uv.v1}, {c3, uv.u0, uv.v1}};
    const Vec a{c1.x - c0.x, c1.y - c0.y, c1.z - c0.z}, b{c3.x - c0.x, c3.y - c0.y, c3.z - c0.z};
    const Vec n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const bool flip = n.x * outward.x + n.y * outward.y + n.z * outward.z < 0;
    const int order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    for (int i : order[flip ? 1 : 0]) corners_.push_back(k[i]);
  }
  // An axis-aligned box; each face takes the range the picker gives it.
  template <class Pick>
  void Box(double x0, double x1, double y0, double y1, double z0, double z1, Pick pick) {
    // +z and -z: u along x, v along y (the outside of the lower face read from below).
    Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1}, pick(0));
    Quad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {0, 0, -1}, pick(1));
    // +x (fore edge) and -x (spine side): u along y, v along z.
    Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0}, pick(2));
    Quad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {-1, 0, 0}, pick(3));
    // +y (head) and -y (tail): u along x, v along z.
    Quad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {0, 1, 0}, pick(4));
    Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0}, pick(5));
  }

  // The binary mesh layout: a 28-byte preamble, counts and flags, positions, faces, then
  // the texture section (one texture coordinate per corner).
  bool Write(const std::string& path) const {
    std::string bytes(28, '\0');
    const int32_t count = static_cast<int32_t>(corners_.size());
    const int32_t faces = count / 3;
    PutInt(bytes, count);
    PutInt(bytes, faces);
    PutInt(bytes, 1);  // uvFlag: texture section follows
    PutInt(bytes, 0);  // no face records
    PutInt(bytes, 0);
    for (const Corner& c : corners_) {
      PutFloat(bytes, float(c.p.x));
      PutFloat(bytes, float(c.p.y));
      PutFloat(bytes, float(c.p.z));
    }
    for (int32_t i = 0; i < count; ++i) PutInt(bytes, i);
    PutInt(bytes, count);
    for (const Corner& c : corners_) {
      PutFloat(bytes, float(c.u));
      PutFloat(bytes, float(c.v));
    }
    for (int32_t i = 0; i < count; ++i) PutInt(bytes, i);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
  }

 private:
  static void PutInt(std::string& out, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  }
  static void PutFloat(std::string& out, float value) {
    uint32_t u;
    std::memcpy(&u, &value, 4);
    PutInt(out, static_cast<int32_t>(u));
  }
  std::vector<Corner> corners_;
};

bool WriteBookMeshes(const std::string& folder) {
  // The back cover: board under the page block, its outside read from below; the lower
  // half of the spine.
  MeshBuilder back;
  back.Box(kCoverLeft, kCoverRight, kCoverBottom, kCoverTop, -8, -6, [](int face) {
    if (face == 0) return kLining;
    if (face == 1) return UvRect{kCoverArt.u1, kCoverArt.u0, kCoverArt.v0, kCoverArt.v1};
    return kBoardEdge;
  });
  back.Quad({kCoverLeft, kCoverTop, -8}, {kCoverLeft, kCoverBottom, -8}, {kCoverLeft, kCoverBottom, 0},
            {kCoverLeft, kCoverTop, 0}, {-1, 0, 0}, UvRect{kSpine.u0, kSpine.u1, kSpine.v0, (kSpine.v0 + kSpine.v1) / 2});
  // The front cover as it lies on the closed book, outside up; the upper half of the spine.
  MeshBuilder front;
  front.Box(kCoverLeft, kCoverRight, kCoverBottom, kCoverTop, 6, 8, [](int face) {
    if (face == 0) return kCoverArt;
    if (face == 1) return kLining;
    return kBoardEdge;
  });
  front.Quad({kCoverLeft, kCoverTop, 0}, {kCoverLeft, kCoverBottom, 0}, {kCoverLeft, kCoverBottom, 8},
             {kCoverLeft, kCoverTop, 8}, {-1, 0, 0}, UvRect{kSpine.u0, kSpine.u1, (kSpine.v0 + kSpine.v1) / 2, kSpine.v1});
  // The pages under the right page and the pages on the cover's side.
  auto paper = [](int face) { return face <= 1 ? kPaperPlain : kPaperLines; };
  MeshBuilder pages;
  pages.Box(kBlockLeft, kBlockRight, kBlockBottom, kBlockTop, -6, -0.5, paper);
  MeshBuilder paperBlock;
  paperBlock.Box(kBlockLeft, kBlockRight, kBlockBottom, kBlockTop, 0.5, 6, paper);
  return back.Write(folder + "/BookBack.bin") && front.Write(folder + "/BookFront.bin") &&
         pages.Write(folder + "/BookPageBlock.bin") &&
         paperBlock.Write(folder + "/BookPaperBlock.bin");
}

bool WriteClouds(const std::string& folder) {
  std::vector<std::pair<int, int>> ring;
  for (int i = 0; i < 48; ++i) {
    const double a = 2.0 * kPi * i / 48;
    ring.emplace_back(static_cast<int>(std::lround(std::cos(a) * 60)),
                      static_cast<int>(std::lround(std::sin(a) * 60)));
  }
  // A five-pointed star outline, 40 points along its ten edges.
  std::vector<std::pair<int, int>> star;
  for (int corner = 0; corner < 10; ++corner) {
    const double r0 = corner % 2 == 0 ? 70.0 : 28.0;
    const double r1 = corner % 2 == 0 ? 28.0 : 70.0;
    const double a0 = kPi / 2 + kPi * corner / 5;
    const double a1 = kPi / 2 + kPi * (corner + 1) / 5;
    for (int k = 0; k < 4; ++k) {
      const double t = k / 4.0;
      const double x = (1 - t) * r0 * std::cos(a0) + t * r1 * std::cos(a1);
      const double y = (1 - t) * r0 * std::sin(a0) + t * r1 * std::sin(a1);
      star.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
  }
  return WriteCloud(folder + "/ring.cloud", 3, ring) &&
         WriteCloud(folder + "/sparkle.cloud", 5, star);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: meshgen GAME_DIR\n");
    return 2;
  }
  const std::string game = argv[1];
  mkdir((game + "/meshes").c_str(), 0755);
  mkdir((game + "/PointClouds").c_str(), 0755);
  // A cache left from an older page would be read in place of the new text.
  std::remove((game + "/meshes/page.bin").c_str());
  if (!WritePage(game + "/meshes/page.ase")) {
    std::fprintf(stderr, "meshgen: cannot write %s/meshes/page.ase\n", game.c_str());
    return 1;
  }
  if (!WriteBookMeshes(game + "/meshes")) {
    std::fprintf(stderr, "meshgen: cannot write the book meshes\n");
    return 1;
  }
  if (!WriteClouds(game + "/PointClouds")) {
    std::fprintf(stderr, "meshgen: cannot write the point clouds\n");
    return 1;
  }
  return 0;
}
