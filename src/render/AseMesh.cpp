/*
 * Turns an ASE text export into key frames of a morphing mesh and draws blends of them. ParseText
 * reads line by line with a stack of open blocks, fills building_, and commits it as a frame when
 * its mesh block closes. Rotation samples and vertex normals become a grey shade per face corner,
 * lit by light_. Validate checks every index before drawing, and CacheBytes and ReadCache keep the
 * same content as little-endian binary, which Load tries before the text. BuildPhase and
 * DrawAtPhase interpolate two neighbouring frames into the vertices of mesh_.
 */
#include "render/AseMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernel/ByteReader.h"
#include "kernel/Color.h"
#include "kernel/ErrorReport.h"
#include "kernel/SaveFile.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "render/Mesh.h"
#include "render/RenderDevice.h"

namespace {

// Entries of the open-block stack. kIgnored stands for any unrecognised line ending in "{", so its
// closing "}" still pops the right entry.
enum Block : int32_t {
  kIgnored,
  kGeomObject,
  kMeshAnimation,
  kTmAnimation,
  kControlRotTrack,
  kMeshBlock,
  kVertexList,
  kFaceList,
  kTVertList,
  kTFaceList,
  kNormals,
};

// What the parser treats as the enclosing block when the stack is empty.
const int32_t kNoBlock = -1;

// A prefix test, so "*MESH" also matches "*MESH_VERTEX_LIST"; the parser tells such tags apart by
// the enclosing block.
bool StartsWith(const char* line, const char* tag) {
  return std::strncmp(line, tag, std::strlen(tag)) == 0;
}

// A '.' does not start a number here, so Int needs a digit or sign where it stands.
bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+'; }

// Walks the numbers of a line the way the exporter's lines are read: the text before the
// first number (the tag) is skipped, then numbers are taken one after another.
class NumberCursor {
 public:
  // On "*MESH_FACE 0: A: 5 B: 6 C: 7" the cursor lands on 0, and Int reads it and stops at ':'.
  // Each NextNumber then skips ahead to 5, 6 and 7 in turn.
  explicit NumberCursor(const char* line) : p_(line) { SkipToNumber(); }

  bool Int(int32_t& out) {
    SkipBlanks();
    if (!IsNumberStart(*p_)) return false;
    char* end = nullptr;
    const long value = std::strtol(p_, &end, 10);
    if (end == p_) return false;
    out = static_cast<int32_t>(value);
    p_ = end;
    return true;
  }
  bool Float(float& out) {
    SkipBlanks();
    char* end = nullptr;
    const float value = std::strtof(p_, &end);
    if (end == p_) return false;
    out = value;
    p_ = end;
    return true;
  }
  // Drops the current number and moves to the next one, whatever lies between ("A:").
  void NextNumber() {
    while (IsNumberStart(*p_)) ++p_;
    SkipToNumber();
  }

 private:
  void SkipToNumber() {
    while (*p_ && !IsNumberStart(*p_)) ++p_;
  }
  void SkipBlanks() {
    while (*p_ == ' ' || *p_ == '\t') ++p_;
  }
  const char* p_;
};

// The matrix that turns a vector about an axis by an angle, right-handed; false for a zero
// axis, which turns nothing.
bool RotationAbout(const Vec3& axis, float angle, double r[3][3]) {
  // The axis-angle rotation matrix in double, with c = cos, s = sin and t = 1 - c for the unit
  // axis. A quarter turn about z maps (1, 0, 0) onto (0, 1, 0).
  const Vec3 k = Vec3Normalize(axis);
  if (k.x == 0.0f && k.y == 0.0f && k.z == 0.0f) return false;
  const double c = std::cos(double(angle));
  const double s = std::sin(double(angle));
  const double x = k.x, y = k.y, z = k.z, t = 1.0 - c;
  const double rows[3][3] = {{c + t * x * x, t * x * y - s * z, t * x * z + s * y},
                             {t * x * y + s * z, c + t * y * y, t * y * z - s * x},
                             {t * x * z - s * y, t * y * z + s * x, c + t * z * z}};
  std::memcpy(r, rows, sizeof rows);
  return true;
}

// ---- little-endian cache fields ----

void PutInt(std::string& out, int32_t value) {
  // Bytes are written lowest first regardless of the host's byte order.
  const uint32_t u = static_cast<uint32_t>(value);
  const char bytes[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF),
                         char((u >> 24) & 0xFF)};
  out.append(bytes, 4);
}

void PutFloat(std::string& out, float value) {
  uint32_t u;
  // The float's bit pattern is stored unchanged, copied through memcpy rather than a pointer cast.
  std::memcpy(&u, &value, 4);
  PutInt(out, static_cast<int32_t>(u));
}

// Negative indices fail before the cast to size_t could turn them into huge values.
bool IndexIn(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

}  // namespace

AseMesh::AseMesh() : mesh_(std::make_unique<Mesh>()) {}

AseMesh::~AseMesh() = default;

// Resets everything read or derived but keeps light_ and mesh_, so a light set before ParseText
// shades the next parse.
void AseMesh::Clear() {
  frames_.clear();
  keys_.clear();
  building_ = AseFrame();
  blocks_.clear();
  turn_ = NormalTurn();
  drawFaces_ = 0;
}

// "page.ase" becomes "page.bin": the last three characters are replaced whatever they are, and a
// path shorter than three gets ".bin" appended.
std::string AseMesh::CachePathFor(const std::string& asePath) {
  if (asePath.size() < 3) return asePath + ".bin";
  return asePath.substr(0, asePath.size() - 3) + "bin";
}

bool AseMesh::Load(const std::string& path) {
  Clear();
  const std::string cachePath = Files::ResolvePath(CachePathFor(path));
  std::string bytes;
  std::string error;
  // A missing or unreadable cache falls through to the text silently; a cache that is too large or
  // unsound is reported first.
  const Files::ReadResult cacheRead = Files::ReadWholeFile(cachePath, bytes);
  if (cacheRead.TooLarge()) {
    ReportError(W("Ошибка загрузки меша"),
                W("Испорчен кэш меша ") + cachePath + ": " + Files::TooLargeText());
  } else if (cacheRead) {
    if (ReadCache(bytes, error)) {
      CreateDrawingMesh();
      return drawFaces_ > 0;
    }
    // A damaged cache is reported and rebuilt from the text.
    ReportError(W("Ошибка загрузки меша"), W("Испорчен кэш меша ") + cachePath + ": " + error);
    // Drops whatever the failed cache read left in frames, keys or light before the text is parsed
    // from scratch.
    Clear();
  }

  std::string text;
  const Files::ReadResult read = Files::ReadWholeFile(Files::ResolvePath(path), text);
  if (read.TooLarge()) {
    ReportError(W("Ошибка загрузки меша"),
                W("Неверный файл меша ") + path + ": " + Files::TooLargeText());
    return false;
  }
  if (!read) {
    // A missing text is only logged, unlike the other failures, which are reported.
    LogError(W("Не найден файл меша ") + path);
    return false;
  }
  if (!ParseText(text, error)) {
    ReportError(W("Ошибка загрузки меша"), W("Неверный файл меша ") + path + ": " + error);
    Clear();
    return false;
  }
  CreateDrawingMesh();
  // A read-only installation cannot keep the cache: the text is read again next time.
  if (!frames_.empty()) SaveFile(cachePath, CacheBytes());
  return drawFaces_ > 0;
}

void AseMesh::FoldRotationKeys() {
  // keys_[0] is ParseText's type-0 placeholder, so while frame k is read (k frames committed),
  // samples 1..k are folded. With three samples, the first frame's corners use none, the second
  // uses sample 1, the third samples 1 and 2, and later frames all three.
  const size_t used = std::min(keys_.size(), frames_.size() + 1);
  for (; turn_.folded < used; ++turn_.folded) {
    const AseRotationKey& key = keys_[turn_.folded];
    double r[3][3];
    // Each sample turns by its negated angle and multiplies from the left, so it acts after those
    // folded before it. Samples of another type, or with a zero axis, leave the product unchanged.
    if (key.type != 1 || !RotationAbout(Vec3(key.x, key.y, key.z), -key.angle, r)) continue;
    double product[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        product[i][j] = r[i][0] * turn_.m[0][j] + r[i][1] * turn_.m[1][j] + r[i][2] * turn_.m[2][j];
    std::memcpy(turn_.m, product, sizeof product);
    turn_.turns = true;
  }
}

void AseMesh::LightCorner(const Vec3& normal, int& faceCounter, int& cornerCounter) {
  FoldRotationKeys();
  Vec3 n = normal;
  if (turn_.turns) {
    const double (&m)[3][3] = turn_.m;
    n = Vec3(float(m[0][0] * normal.x + m[0][1] * normal.y + m[0][2] * normal.z),
             float(m[1][0] * normal.x + m[1][1] * normal.y + m[1][2] * normal.z),
             float(m[2][0] * normal.x + m[2][1] * normal.y + m[2][2] * normal.z));
  }
  // Normals longer than 1 would push the grey past white.
  const float d = std::min(1.0f, std::max(0.0f, Vec3Dot(n, light_)));
  // d from 0 to 1 maps to greys 120 to 255; d = 0.5 gives 120 + 67 = 187.
  const uint8_t grey = static_cast<uint8_t>(120 + static_cast<int>(d * 135.0f));
  // A normal beyond the faces listed so far colours nothing but still moves the counters.
  if (IndexIn(faceCounter, building_.faces.size())) {
    uint8_t* colour = building_.faces[faceCounter].colours[cornerCounter];
    colour[0] = colour[1] = colour[2] = grey;
    colour[3] = 255;
  }
  // Each vertex-normal line fills the next corner, three per face, in the order the faces were
  // listed.
  if (++cornerCounter > 2) {
    cornerCounter = 0;
    ++faceCounter;
  }
}

bool AseMesh::ParseText(const std::string& text, std::string& error) {
  Clear();
  // Placeholder at index 0 so that FoldRotationKeys counts real samples from 1.
  keys_.push_back(AseRotationKey());
  int faceCounter = 0;
  int cornerCounter = 0;
  int lineNumber = 0;
  size_t start = 0;
  std::string line;
  auto bad = [&](const char* what) {
    Clear();
    error = W(what) + " (" + W("строка ") + std::to_string(lineNumber) + ")";
    return false;
  };

  // "<=" makes a last line without a newline count. A trailing newline adds one empty line, which
  // is skipped as blank.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    line.assign(text, start, end - start);
    start = end + 1;
    ++lineNumber;
    // Drops the carriage return of CRLF text so tags and the final "{" test see the bare line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;  // blank
    const char* l = line.c_str() + first;

    if (*l == '}') {
      if (blocks_.empty()) continue;
      const int32_t popped = blocks_.back();
      blocks_.pop_back();
      // A frame exists only once its *MESH block closes; a mesh left open at the end of the text
      // is dropped.
      if (popped == kMeshBlock) frames_.push_back(building_);
      continue;
    }

    // Each tag is recognised only directly inside its expected parent block.
    const int32_t inner = blocks_.empty() ? kNoBlock : blocks_.back();
    bool matched = true;
    if (inner == kNoBlock && StartsWith(l, "*GEOMOBJECT")) {
      blocks_.push_back(kGeomObject);
    } else if (inner == kGeomObject && StartsWith(l, "*MESH_ANIMATION")) {
      blocks_.push_back(kMeshAnimation);
    } else if (inner == kGeomObject && StartsWith(l, "*TM_ANIMATION")) {
      blocks_.push_back(kTmAnimation);
    } else if (inner == kTmAnimation && StartsWith(l, "*CONTROL_ROT_TRACK")) {
      blocks_.push_back(kControlRotTrack);
    } else if (inner == kControlRotTrack && StartsWith(l, "*CONTROL_ROT_SAMPLE")) {
      NumberCursor n(l);
      int32_t time;
      AseRotationKey key;
      key.type = 1;
      if (!n.Int(time) || !n.Float(key.x) || !n.Float(key.y) || !n.Float(key.z) ||
          !n.Float(key.angle))
        return bad("неполная строка *CONTROL_ROT_SAMPLE");
      keys_.push_back(key);
    } else if (inner == kMeshAnimation && StartsWith(l, "*MESH")) {
      blocks_.push_back(kMeshBlock);
      building_ = AseFrame();
    } else if (inner == kMeshBlock && StartsWith(l, "*MESH_VERTEX_LIST")) {
      blocks_.push_back(kVertexList);
    } else if (inner == kMeshBlock && StartsWith(l, "*MESH_FACE_LIST")) {
      blocks_.push_back(kFaceList);
    } else if (inner == kMeshBlock && StartsWith(l, "*MESH_TVERTLIST")) {
      blocks_.push_back(kTVertList);
    } else if (inner == kMeshBlock && StartsWith(l, "*MESH_TFACELIST")) {
      blocks_.push_back(kTFaceList);
    } else if (inner == kMeshBlock && StartsWith(l, "*MESH_NORMALS")) {
      blocks_.push_back(kNormals);
      // Each mesh's normals restart the lighting at the first corner of its first face.
      faceCounter = cornerCounter = 0;
    } else if (inner == kVertexList && StartsWith(l, "*MESH_VERTEX")) {
      NumberCursor n(l);
      int32_t index;
      Vec3 v;
      if (!n.Int(index) || !n.Float(v.x) || !n.Float(v.y) || !n.Float(v.z))
        return bad("неполная строка *MESH_VERTEX");
      // The index on the line is not used: vertices are stored in the order listed, and face
      // indices refer to that order, as they do for faces and texture vertices.
      building_.vertices.push_back(v);
    } else if (inner == kFaceList && StartsWith(l, "*MESH_FACE")) {
      NumberCursor n(l);
      AseFace face;
      int32_t number;
      if (!n.Int(number)) return bad("неполная строка *MESH_FACE");
      for (int32_t* corner : {&face.a, &face.b, &face.c}) {
        n.NextNumber();
        if (!n.Int(*corner)) return bad("неполная строка *MESH_FACE");
      }
      building_.faces.push_back(face);
    } else if (inner == kTVertList && StartsWith(l, "*MESH_TVERT")) {
      NumberCursor n(l);
      int32_t index;
      Vec3 v;
      if (!n.Int(index) || !n.Float(v.x) || !n.Float(v.y) || !n.Float(v.z))
        return bad("неполная строка *MESH_TVERT");
      building_.textureVertices.push_back(v);
    } else if (inner == kTFaceList && StartsWith(l, "*MESH_TFACE")) {
      NumberCursor n(l);
      int32_t number;
      int32_t t[3];
      if (!n.Int(number)) return bad("неполная строка *MESH_TFACE");
      for (int32_t& index : t) {
        n.NextNumber();
        if (!n.Int(index)) return bad("неполная строка *MESH_TFACE");
      }
      // *MESH_TFACE, unlike the others, uses its number, so it must name a face already listed in
      // this mesh.
      if (!IndexIn(number, building_.faces.size()))
        return bad("*MESH_TFACE для несуществующей грани");
      AseFace& face = building_.faces[number];
      face.ta = t[0];
      face.tb = t[1];
      face.tc = t[2];
    } else if (inner == kNormals && StartsWith(l, "*MESH_VERTEXNORMAL")) {
      NumberCursor n(l);
      int32_t index;
      Vec3 normal;
      if (!n.Int(index) || !n.Float(normal.x) || !n.Float(normal.y) || !n.Float(normal.z))
        return bad("неполная строка *MESH_VERTEXNORMAL");
      LightCorner(normal, faceCounter, cornerCounter);
    } else {
      matched = false;
    }
    // Any other line that opens a block is pushed as kIgnored; the line is non-blank here, so
    // back() is valid.
    if (!matched && line.back() == '{') blocks_.push_back(kIgnored);
  }
  // Blocks still open at the end are not an error.
  blocks_.clear();
  if (Validate(error)) return true;
  Clear();
  return false;
}

bool AseMesh::Validate(std::string& error) {
  // With no frames, drawFaces_ stays 0 and the check still succeeds; Load then answers false.
  drawFaces_ = 0;
  bool first = true;
  for (size_t f = 0; f < frames_.size(); ++f) {
    const AseFrame& frame = frames_[f];
    // Texture indices are checked only in frames that have texture vertices, the only frames whose
    // texture vertices BuildPhase reads.
    const bool textured = !frame.textureVertices.empty();
    for (const AseFace& face : frame.faces) {
      if (!IndexIn(face.a, frame.vertices.size()) || !IndexIn(face.b, frame.vertices.size()) ||
          !IndexIn(face.c, frame.vertices.size())) {
        error = W("индекс вершины вне списка в кадре ") + std::to_string(f);
        return false;
      }
      if (textured && (!IndexIn(face.ta, frame.textureVertices.size()) ||
                       !IndexIn(face.tb, frame.textureVertices.size()) ||
                       !IndexIn(face.tc, frame.textureVertices.size()))) {
        error = W("индекс текстурной вершины вне списка в кадре ") + std::to_string(f);
        return false;
      }
    }
    const int faces = static_cast<int>(frame.faces.size());
    // Frames of 120, 118 and 120 faces draw 118 faces from each.
    drawFaces_ = first ? faces : std::min(drawFaces_, faces);
    first = false;
  }
  return true;
}

// Layout of 4-byte fields: first the frame count. Each frame then holds a vertex count with 3
// floats per vertex, a texture-vertex count with 3 floats each, and a face count with six indices
// and 12 colour bytes per face (36 bytes). Then come a key count with a type and four floats per
// key (20 bytes), and finally the light's three floats.
std::string AseMesh::CacheBytes() const {
  std::string out;
  PutInt(out, static_cast<int32_t>(frames_.size()));
  for (const AseFrame& frame : frames_) {
    PutInt(out, static_cast<int32_t>(frame.vertices.size()));
    for (const Vec3& v : frame.vertices) {
      PutFloat(out, v.x);
      PutFloat(out, v.y);
      PutFloat(out, v.z);
    }
    PutInt(out, static_cast<int32_t>(frame.textureVertices.size()));
    for (const Vec3& v : frame.textureVertices) {
      PutFloat(out, v.x);
      PutFloat(out, v.y);
      PutFloat(out, v.z);
    }
    PutInt(out, static_cast<int32_t>(frame.faces.size()));
    for (const AseFace& face : frame.faces) {
      for (int32_t i : {face.a, face.b, face.c, face.ta, face.tb, face.tc}) PutInt(out, i);
      // The 3x4 colour array is contiguous, so its 12 bytes go out in one append, corner by corner
      // as r, g, b, alpha.
      out.append(reinterpret_cast<const char*>(&face.colours[0][0]), 12);
    }
  }
  PutInt(out, static_cast<int32_t>(keys_.size()));
  for (const AseRotationKey& key : keys_) {
    PutInt(out, key.type);
    PutFloat(out, key.x);
    PutFloat(out, key.y);
    PutFloat(out, key.z);
    PutFloat(out, key.angle);
  }
  PutFloat(out, light_.x);
  PutFloat(out, light_.y);
  PutFloat(out, light_.z);
  return out;
}

bool AseMesh::ReadCache(const std::string& bytes, std::string& error) {
  Clear();
  ByteReader in(bytes);
  auto truncated = [this, &error] {
    Clear();
    error = W("файл обрезан или счётчик не сходится с размером");
    return false;
  };
  int32_t frameCount;
  // The second argument is the byte size of each counted item as CacheBytes writes it: 12 for a
  // vertex (and for the three counts of an empty frame), 36 for a face, 20 for a key.
  if (!in.Count(frameCount, 12)) return truncated();
  for (int32_t f = 0; f < frameCount; ++f) {
    AseFrame frame;
    int32_t count;
    if (!in.Count(count, 12)) return truncated();
    frame.vertices.resize(count);
    for (Vec3& v : frame.vertices)
      if (!in.Float(v.x) || !in.Float(v.y) || !in.Float(v.z)) return truncated();
    if (!in.Count(count, 12)) return truncated();
    frame.textureVertices.resize(count);
    for (Vec3& v : frame.textureVertices)
      if (!in.Float(v.x) || !in.Float(v.y) || !in.Float(v.z)) return truncated();
    if (!in.Count(count, 36)) return truncated();
    frame.faces.resize(count);
    for (AseFace& face : frame.faces) {
      for (int32_t* i : {&face.a, &face.b, &face.c, &face.ta, &face.tb, &face.tc})
        if (!in.Int(*i)) return truncated();
      for (auto& corner : face.colours)
        for (uint8_t& byte : corner)
          if (!in.Byte(byte)) return truncated();
    }
    frames_.push_back(std::move(frame));
  }
  int32_t keyCount;
  if (!in.Count(keyCount, 20)) return truncated();
  keys_.resize(keyCount);
  for (AseRotationKey& key : keys_)
    if (!in.Int(key.type) || !in.Float(key.x) || !in.Float(key.y) || !in.Float(key.z) ||
        !in.Float(key.angle))
      return truncated();
  // The cached light replaces the current light_, matching the colours baked into the cached
  // faces.
  if (!in.Float(light_.x) || !in.Float(light_.y) || !in.Float(light_.z)) return truncated();
  // A cache without frames is refused, so Load reads the text instead.
  if (frames_.empty()) {
    error = W("кэш без кадров");
    return false;
  }
  // Indices are checked as for the text, so a damaged cache cannot send BuildPhase outside a
  // frame's lists.
  if (Validate(error)) return true;
  Clear();
  return false;
}

void AseMesh::CreateDrawingMesh() {
  if (drawFaces_ <= 0) return;
  mesh_->SetVertexCount(3 * drawFaces_);
  if (static_cast<int>(mesh_->vertices.size()) < 3 * drawFaces_)
    mesh_->vertices.resize(3 * drawFaces_);
  mesh_->vertexCount = 3 * drawFaces_;
}

int AseMesh::BuildPhase(float phase, DrawVertex* out) const {
  const int n = static_cast<int>(frames_.size());
  if (n == 0 || drawFaces_ <= 0) return 0;
  // Phases outside 0..1 would pick frames that do not exist.
  phase = std::min(1.0f, std::max(0.0f, phase));
  // With 5 frames, phase 0.6 gives a = 2.4, blending frame 2 into frame 3 with f = 0.4. At phase
  // 1, j wraps to frame 0 but f is 0, so only the last frame shows; a single frame blends with
  // itself.
  const float a = static_cast<float>(n - 1) * phase;
  const int i = std::min(static_cast<int>(a), n - 1);
  const int j = (i + 1) % n;
  const float f = a - static_cast<float>(i);
  const AseFrame& A = frames_[i];
  const AseFrame& B = frames_[j];
  auto lerp = [f](float p, float q) { return p + f * (q - p); };
  int written = 0;
  // Only the first drawFaces_ faces of each frame are used, paired by position.
  for (int m = 0; m < drawFaces_; ++m) {
    const AseFace& fa = A.faces[m];
    const AseFace& fb = B.faces[m];
    const int32_t va[3] = {fa.a, fa.b, fa.c}, vb[3] = {fb.a, fb.b, fb.c};
    const int32_t ta[3] = {fa.ta, fa.tb, fa.tc}, tb[3] = {fb.ta, fb.tb, fb.tc};
    for (int k = 0; k < 3; ++k) {
      DrawVertex& v = out[written++];
      const Vec3& p = A.vertices[va[k]];
      const Vec3& q = B.vertices[vb[k]];
      v.x = lerp(p.x, q.x);
      v.y = lerp(p.y, q.y);
      v.z = lerp(p.z, q.z);
      const bool uvA = !A.textureVertices.empty();
      const bool uvB = !B.textureVertices.empty();
      // A frame without texture vertices counts as (0, 0) for every corner.
      const Vec3 tA = uvA ? A.textureVertices[ta[k]] : Vec3();
      const Vec3 tB = uvB ? B.textureVertices[tb[k]] : Vec3();
      v.u = lerp(tA.x, tB.x);
      v.v = lerp(tA.y, tB.y);
      const uint8_t* ca = fa.colours[k];
      const uint8_t* cb = fb.colours[k];
      const uint8_t r = LerpColorByte(ca[0], cb[0], f);
      const uint8_t g = LerpColorByte(ca[1], cb[1], f);
      const uint8_t b = LerpColorByte(ca[2], cb[2], f);
      const uint8_t al = LerpColorByte(ca[3], cb[3], f);
      v.colour = Color::PackArgb(r, g, b, al);
    }
  }
  return written;
}

void AseMesh::DrawAtPhase(float phase) {
  if (drawFaces_ <= 0 || frames_.empty()) return;
  RenderDevice& device = GetRenderDevice();
  // A mesh loaded before the device existed gets its buffer on the first draw.
  if (mesh_->vertexBuffer == 0 && device.IsCreated()) CreateDrawingMesh();
  if (static_cast<int>(mesh_->vertices.size()) < 3 * drawFaces_)
    mesh_->vertices.resize(3 * drawFaces_);
  // Positions change with the phase, so the vertices are rebuilt and uploaded on every draw.
  mesh_->vertexCount = BuildPhase(phase, mesh_->vertices.data());
  device.UploadVertices(*mesh_);
  device.DrawTriangles(*mesh_);
}
