/*
 * Tests the loader for ASE text meshes with its binary cache, and the parser for binary meshes.
 * MeshBlock and ThreeFrames build ASE text in memory, the fixture writes it into a temporary
 * folder, and At fills a vertex array for a phase between 0 and 1. Load parses the text and writes
 * a .bin cache beside it; a later Load reads the cache even when the text is gone, and a damaged
 * cache is reported and rebuilt from the text. TurnedGreys works out corner lighting by its own
 * route to check the rotation samples. BinaryMeshFile lays out binary mesh bytes by hand for
 * ParseBinaryMesh and LoadBinaryMesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/Files.h"
#include "render/AseMesh.h"
#include "render/BinaryMesh.h"
#include "render/Mesh.h"

namespace {

using render_test::WriteBytes;

// One MESH block: a triangle per face of the given corners, moved along x by shift, texture
// u = shift / 100, every corner normal (0, 0, nz).
std::string MeshBlock(float shift, int faces, float nz) {
  char line[256];
  std::string s = "\t\t*MESH {\n\t\t\t*TIMEVALUE 0\n\t\t\t*MESH_VERTEX_LIST {\n";
  // Four vertices: v & 1 gives the x offset 0 or 1, v >> 1 gives y 0 or 1, and z is 2 shift; at
  // shift 10, vertex 1 is (11, 0, 20).
  for (int v = 0; v < 4; ++v) {
    std::snprintf(line, sizeof line, "\t\t\t\t*MESH_VERTEX %4d\t%.4f\t%.4f\t%.4f\n", v,
                  shift + (v & 1), float(v >> 1), shift * 2);
    s += line;
  }
  s += "\t\t\t}\n\t\t\t*MESH_FACE_LIST {\n";
  // Face f uses vertices f, f + 1 and f + 2, so two faces reach vertex 3, the last of the four.
  for (int f = 0; f < faces; ++f) {
    std::snprintf(line, sizeof line,
                  "\t\t\t\t*MESH_FACE %4d:    A: %4d B: %4d C: %4d AB:    1 BC:    1 CA:    0\t "
                  "*MESH_SMOOTHING 1 \t*MESH_MTLID 0\n",
                  f, f, f + 1, f + 2);
    s += line;
  }
  s += "\t\t\t}\n\t\t\t*MESH_TVERTLIST {\n";
  for (int v = 0; v < 4; ++v) {
    // Texture vertex v has u = shift / 100 + 0.1 v and v = 1 - 0.1 v; at shift 10, texture vertex
    // 2 has u 0.3.
    std::snprintf(line, sizeof line, "\t\t\t\t*MESH_TVERT %d\t%.4f\t%.4f\t0.0000\n", v,
                  shift / 100 + v * 0.1f, 1.0f - v * 0.1f);
    s += line;
  }
  s += "\t\t\t}\n\t\t\t*MESH_TFACELIST {\n";
  for (int f = 0; f < faces; ++f) {
    // Texture faces list their corners reversed, f + 2, f + 1, f, so corner a takes texture vertex
    // f + 2.
    std::snprintf(line, sizeof line, "\t\t\t\t*MESH_TFACE %d\t%d\t%d\t%d\n", f, f + 2, f + 1, f);
    s += line;
  }
  s += "\t\t\t}\n\t\t\t*MESH_NORMALS {\n";
  for (int f = 0; f < faces; ++f) {
    // Each face gets its face normal and then one vertex normal for each of its three corners, all
    // (0, 0, nz).
    std::snprintf(line, sizeof line, "\t\t\t\t*MESH_FACENORMAL %d\t0.0\t0.0\t%.1f\n", f, nz);
    s += line;
    for (int k = 0; k < 3; ++k) {
      std::snprintf(line, sizeof line, "\t\t\t\t\t*MESH_VERTEXNORMAL %d\t0.0000\t0.0000\t%.4f\n",
                    f + k, nz);
      s += line;
    }
  }
  s += "\t\t\t}\n\t\t}\n";
  return s;
}

// Three frames of one face at x shifts 0, 10, 20. Frame 1's normal points away from the
// light; a rotation key turns frame 2's away-pointing normal back toward it.
std::string ThreeFrames() {
  // Each sample line is a time followed by an axis and an angle; the second turns by pi about x.
  // The empty MESH before the animation is not counted as a frame, so only the three
  // MESH_ANIMATION blocks are frames.
  return "*3DSMAX_ASCIIEXPORT\t200\n"
         "*GEOMOBJECT {\n\t*NODE_NAME \"page\"\n\t*NODE_TM {\n\t\t*TM_ROW0 1 0 0\n\t}\n"
         "\t*MESH {\n\t\t*MESH_VERTEX_LIST {\n\t\t}\n\t}\n"  // a static mesh: not a frame
         "\t*TM_ANIMATION {\n\t\t*CONTROL_ROT_TRACK {\n"
         "\t\t\t*CONTROL_ROT_SAMPLE 0\t1.0\t0.0\t0.0\t0.0\n"
         "\t\t\t*CONTROL_ROT_SAMPLE 160\t1.0\t0.0\t0.0\t3.1415927\n"
         "\t\t}\n\t}\n"
         "\t*MESH_ANIMATION {\n" +
         MeshBlock(0, 1, 1.0f) + MeshBlock(10, 1, -1.0f) + MeshBlock(20, 1, -1.0f) +
         "\t}\n}\n";
}

class AseMeshTest : public render_test::RecordingDevice {
 protected:
  void SetUp() override {
    RecordingDevice::SetUp();
    folder = tempFolder.Path();
  }
  std::string Write(const std::string& name, const std::string& text) {
    WriteBytes(folder + "/" + name, text);
    return folder + "/" + name;
  }
  std::vector<DrawVertex> At(const AseMesh& mesh, float phase) {
    // Sized to DrawVertexCount, then cut to the count BuildPhase returns.
    std::vector<DrawVertex> v(mesh.DrawVertexCount());
    v.resize(mesh.BuildPhase(phase, v.data()));
    return v;
  }

  temp_test::TempFolder tempFolder{"render"};
  std::string folder;
};

// One face gives three draw vertices. Phase 0 to 1 spans the three frames, so 0.5 lands on frame 1
// and 0.75 halfway between frames 1 and 2: x = (10 + 20) / 2 = 15, z = 30, and u is the mean of
// texture vertex 2's 0.3 and 0.4.
TEST_F(AseMeshTest, ThreeFramesBlendByPhase) {
  AseMesh mesh;
  ASSERT_TRUE(mesh.Load(Write("page.ase", ThreeFrames())));
  ASSERT_EQ(3u, mesh.Frames().size());
  ASSERT_EQ(3, mesh.DrawVertexCount());
  EXPECT_TRUE(Boxes().empty());

  struct Case {
    float phase, x, z, u;
  };
  // Corner a of the face is vertex 0, at (shift, 0, 2 shift); its texture vertex is 2.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 0.2f},
      {0.5f, 10.0f, 20.0f, 0.3f},   // the middle frame exactly
      {0.75f, 15.0f, 30.0f, 0.35f},  // halfway between frames 1 and 2
      {1.0f, 20.0f, 40.0f, 0.4f},   // the last frame
  };
  for (const Case& c : cases) {
    const std::vector<DrawVertex> v = At(mesh, c.phase);
    ASSERT_EQ(3u, v.size());
    EXPECT_NEAR(c.x, v[0].x, 1e-4f) << c.phase;
    EXPECT_NEAR(c.z, v[0].z, 1e-4f) << c.phase;
    EXPECT_NEAR(c.u, v[0].u, 1e-4f) << c.phase;
    EXPECT_NEAR(c.x + 1.0f, v[1].x, 1e-4f) << c.phase;  // corner b is vertex 1
  }
}

// A grey is 120 + trunc(d * 135), with d the turned normal's z clamped to 0..1, as TurnedGreys
// does: facing +z gives 255, facing -z gives 120. The packed colour repeats the grey in three
// channels under an alpha of 0xFF, so 0x78 is 120 and 0xBB is 187.
TEST_F(AseMeshTest, CornersAreLitFromTheirNormals) {
  AseMesh mesh;
  ASSERT_TRUE(mesh.Load(Write("page.ase", ThreeFrames())));
  const auto colour = [&](int frame) { return mesh.Frames()[frame].faces[0].colours[0]; };
  EXPECT_EQ(255, colour(0)[0]);  // along the light
  EXPECT_EQ(120, colour(1)[0]);  // away from it: keys 0 and 1 apply, key 1 turns by 0
  EXPECT_EQ(255, colour(2)[0]);  // the half-turn key brings it back toward the light
  EXPECT_EQ(255, colour(1)[3]);
  EXPECT_EQ(0xFF787878u, At(mesh, 0.5f)[0].colour);
  // Between 120 and 255 halfway: 120 + trunc(0.5 * 135).
  EXPECT_EQ(0xFFBBBBBBu, At(mesh, 0.75f)[0].colour);
}

TEST_F(AseMeshTest, CacheRoundTripGivesTheSameMesh) {
  const std::string path = Write("page.ase", ThreeFrames());
  AseMesh parsed;
  ASSERT_TRUE(parsed.Load(path));
  // The cache takes the text's name with .bin in place of .ase.
  ASSERT_TRUE(Files::FileExists(folder + "/page.bin"));
  std::remove(path.c_str());  // the cache is used whatever the state of the text

  AseMesh cached;
  ASSERT_TRUE(cached.Load(path));
  EXPECT_EQ(parsed.CacheBytes(), cached.CacheBytes());
  ASSERT_EQ(3u, cached.Frames().size());
  EXPECT_EQ(3u, cached.RotationKeys().size());  // the type-0 key and both samples
  EXPECT_EQ(120, cached.Frames()[1].faces[0].colours[2][1]);
  // The light direction, +z, is part of what the cache holds.
  EXPECT_EQ(Vec3(0, 0, 1), cached.Light());
}

TEST_F(AseMeshTest, MissingFileGivesNoFramesNoReportAndNoCache) {
  AseMesh mesh;
  // A missing text file fails without any error box and writes no cache.
  EXPECT_FALSE(mesh.Load(folder + "/none.ase"));
  EXPECT_TRUE(mesh.Frames().empty());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Files::FileExists(folder + "/none.bin"));
  mesh.DrawAtPhase(0.5f);  // nothing to draw, nothing drawn
  EXPECT_TRUE(recorder->draws.empty());
}

// Each case damages frame 0: corner C points at vertex 99 of four, vertex 1 keeps only one
// coordinate, and the first texture face is numbered 7 when only one is listed. The replaced
// lengths, 7 and 13, are those of the text found. Each case gives exactly one box, no frames and
// no cache file.
TEST_F(AseMeshTest, BadTextIsReportedAndLeavesNoCache) {
  struct Case {
    const char* name;
    std::string text;
  };
  std::string outOfRange = ThreeFrames();
  outOfRange.replace(outOfRange.find("C:    2"), 7, "C:   99");
  std::string shortLine = ThreeFrames();
  const size_t vertex = shortLine.find("*MESH_VERTEX    1");
  shortLine.replace(vertex, shortLine.find('\n', vertex) - vertex, "*MESH_VERTEX    1\t0.5");
  std::string badTFace = ThreeFrames();
  badTFace.replace(badTFace.find("*MESH_TFACE 0"), 13, "*MESH_TFACE 7");
  const Case cases[] = {{"range.ase", outOfRange}, {"short.ase", shortLine}, {"tface.ase", badTFace}};
  for (const Case& c : cases) {
    ResetShownErrorReports();
    Boxes().clear();
    AseMesh mesh;
    EXPECT_FALSE(mesh.Load(Write(c.name, c.text))) << c.name;
    EXPECT_TRUE(mesh.Frames().empty()) << c.name;
    EXPECT_EQ(1u, Boxes().size()) << c.name;
    EXPECT_FALSE(Files::FileExists(AseMesh::CachePathFor(folder + "/" + c.name))) << c.name;
  }
}

TEST_F(AseMeshTest, DamagedCacheIsReportedAndRebuiltFromTheText) {
  const std::string path = Write("page.ase", ThreeFrames());
  AseMesh first;
  ASSERT_TRUE(first.Load(path));
  std::string cache;
  ASSERT_TRUE(Files::ReadWholeFile(folder + "/page.bin", cache));
  // A cache cut in half makes Load report once and rebuild from the text; the rebuilt cache
  // matches the first.
  WriteBytes(folder + "/page.bin", cache.substr(0, cache.size() / 2));

  AseMesh second;
  EXPECT_TRUE(second.Load(path));
  EXPECT_EQ(1u, Boxes().size());
  EXPECT_EQ(first.CacheBytes(), second.CacheBytes());

  // Counts that overrun the file and indices outside their lists are refused.
  std::string error;
  AseMesh check;
  std::string huge = cache;
  // A first byte of 0x7F turns a leading count into one the file cannot hold.
  huge[0] = '\x7F';
  EXPECT_FALSE(check.ReadCache(huge, error));
  std::string badIndex = cache;
  const size_t firstFace = 4 + 4 + 4 * 12 + 4 + 4 * 12 + 4;  // frame 0's first face
  badIndex[firstFace] = 50;
  EXPECT_FALSE(check.ReadCache(badIndex, error));
  // A refused cache leaves the mesh with no frames.
  EXPECT_TRUE(check.Frames().empty());
}

TEST_F(AseMeshTest, FramesOfDifferentFaceCountsAreCutToTheSmallest) {
  // Frames of two faces and one face: the mesh keeps one face, so three draw vertices at any
  // phase.
  const std::string text = "*GEOMOBJECT {\n\t*MESH_ANIMATION {\n" + MeshBlock(0, 2, 1.0f) +
                           MeshBlock(5, 1, 1.0f) + "\t}\n}\n";
  AseMesh mesh;
  ASSERT_TRUE(mesh.Load(Write("mixed.ase", text)));
  EXPECT_EQ(3, mesh.DrawVertexCount());
  EXPECT_EQ(3u, At(mesh, 0.3f).size());
}

TEST_F(AseMeshTest, DrawAtPhaseUploadsAndDrawsATriangleList) {
  AseMesh mesh;
  ASSERT_TRUE(mesh.Load(Write("page.ase", ThreeFrames())));
  // DrawAtPhase builds the vertices for the phase, uploads them to a buffer the recording device
  // keeps and issues a single triangle-list draw. The first vertex x of 15 matches phase 0.75 in
  // the blend test.
  mesh.DrawAtPhase(0.75f);
  ASSERT_EQ(1u, recorder->draws.size());
  const auto& draw = recorder->draws[0];
  EXPECT_EQ(PrimitiveType::TriangleList, draw.type);
  ASSERT_NE(0u, draw.buffer);
  const std::vector<DrawVertex>& uploaded = recorder->buffers[draw.buffer];
  ASSERT_GE(uploaded.size(), 3u);
  EXPECT_NEAR(15.0f, uploaded[0].x, 1e-4f);
}

TEST_F(AseMeshTest, GeneratedPageCurlsFromFlatToUpright) {
  std::string text;
  // Reads the game's own page.ase from GLIMMER_GAME_DIR and loads a copy of it from the temporary
  // folder.
  ASSERT_TRUE(Files::ReadWholeFile(std::string(GLIMMER_GAME_DIR) + "/meshes/page.ase", text));
  AseMesh page;
  ASSERT_TRUE(page.Load(Write("page.ase", text)));
  ASSERT_GE(page.Frames().size(), 3u);
  ASSERT_GT(page.DrawVertexCount(), 0);
  for (const AseFrame& frame : page.Frames())
    EXPECT_EQ(page.Frames()[0].faces.size(), frame.faces.size());
  for (const DrawVertex& v : At(page, 0.0f)) {
    EXPECT_NEAR(0.0f, v.z, 1e-3f);
    EXPECT_EQ(0xFFFFFFFFu, v.colour);  // flat, facing the light
  }
  for (const DrawVertex& v : At(page, 1.0f)) {
    EXPECT_NEAR(0.0f, v.x, 0.5f);  // upright over the spine
    EXPECT_EQ(0xFF787878u, v.colour);
  }
  bool curled = false;  // mid-turn the free edge lags behind the spine's angle
  for (const DrawVertex& v : At(page, 0.5f)) curled = curled || (v.x > 200.0f && v.z > 50.0f);
  EXPECT_TRUE(curled);
}

// The rotation samples' lighting worked out the plain way: every corner's normal turned by
// each sample it uses in turn (the first min(samples, frame + 1), the leading unused key
// counted), then lit from +z.
std::vector<std::vector<uint8_t>> TurnedGreys(const std::string& text,
                                              const std::vector<AseRotationKey>& samples) {
  // Each "*MESH {" line starts a new frame, and each vertex normal line adds one grey to the
  // current frame, in file order.
  std::vector<std::vector<uint8_t>> greys;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t at = line.find_first_not_of('\t');
    if (line.compare(at, 7, "*MESH {") == 0) greys.emplace_back();
    if (line.compare(at, 18, "*MESH_VERTEXNORMAL") != 0) continue;
    int index = 0;
    Vec3 n;
    std::sscanf(line.c_str() + at + 18, "%d %f %f %f", &index, &n.x, &n.y, &n.z);
    const size_t frame = greys.size() - 1;
    // The number of samples a frame applies: min(samples + 1, frame + 1) - 1. With 8 samples,
    // frame 0 applies none, frame 3 applies 3, and frame 20 applies all 8.
    const size_t used = std::min(samples.size() + 1, frame + 1) - 1;
    for (size_t k = 0; k < used; ++k) {
      const Vec3 axis = Vec3Normalize(Vec3(samples[k].x, samples[k].y, samples[k].z));
      if (axis == Vec3()) continue;
      // The normal is turned about the unit axis by the negated angle (Rodrigues' rotation); a
      // zero axis is skipped.
      const float c = std::cos(-samples[k].angle), s = std::sin(-samples[k].angle);
      n = n * c + Vec3Cross(axis, n) * s + axis * (Vec3Dot(axis, n) * (1.0f - c));
    }
    const float d = std::min(1.0f, std::max(0.0f, n.z));
    greys.back().push_back(uint8_t(120 + int(d * 135.0f)));
  }
  return greys;
}

TEST_F(AseMeshTest, RotationSamplesLightTheGeneratedPageAsEachTurnInOrderWould) {
  std::string text;
  ASSERT_TRUE(Files::ReadWholeFile(std::string(GLIMMER_GAME_DIR) + "/meshes/page.ase", text));
  // Eight samples, all at time 0, including a zero axis, axes that are not unit length and
  // negative angles. The track goes in just before MESH_ANIMATION, and every corner's red channel
  // must match the plain computation exactly.
  const std::vector<AseRotationKey> samples = {
      {1, 1.0f, 0.0f, 0.0f, 0.3f},   {1, 0.0f, 1.0f, 0.0f, -0.7f}, {1, 0.0f, 0.0f, 0.0f, 2.0f},
      {1, 0.3f, -0.5f, 0.8f, 1.1f},  {1, 0.0f, 0.0f, 1.0f, 0.9f},  {1, -2.0f, 1.0f, 0.5f, 0.25f},
      {1, 1.0f, 1.0f, 0.0f, -1.4f},  {1, 0.2f, 0.9f, -0.1f, 0.6f},
  };
  std::string track = "\t*TM_ANIMATION {\n\t\t*CONTROL_ROT_TRACK {\n";
  char line[160];
  for (const AseRotationKey& key : samples) {
    std::snprintf(line, sizeof line, "\t\t\t*CONTROL_ROT_SAMPLE 0\t%.4f\t%.4f\t%.4f\t%.4f\n", key.x,
                  key.y, key.z, key.angle);
    track += line;
  }
  track += "\t\t}\n\t}\n";
  const size_t animation = text.find("\t*MESH_ANIMATION {");
  ASSERT_NE(std::string::npos, animation);
  text.insert(animation, track);

  AseMesh page;
  std::string error;
  ASSERT_TRUE(page.ParseText(text, error)) << error;
  const std::vector<std::vector<uint8_t>> expected = TurnedGreys(text, samples);
  ASSERT_EQ(expected.size(), page.Frames().size());
  ASSERT_GT(expected.size(), samples.size() / 2);  // later frames use more samples
  int differing = 0;
  for (size_t f = 0; f < expected.size(); ++f) {
    const std::vector<AseFace>& faces = page.Frames()[f].faces;
    ASSERT_EQ(expected[f].size(), 3 * faces.size()) << f;
    for (size_t corner = 0; corner < expected[f].size(); ++corner)
      differing += expected[f][corner] != faces[corner / 3].colours[corner % 3][0];
  }
  EXPECT_EQ(0, differing);
}

// ---- binary meshes ----

struct BinaryMeshFile {
  std::vector<float> positions;
  std::vector<int32_t> faces;
  std::vector<float> uvs;
  std::vector<int32_t> faceUvs;
  bool records = false;

  // Passing kAuto for a count takes it from the array sizes; any other value is written as given.
  static constexpr int32_t kAuto = INT32_MIN;  // the counts of the arrays

  std::string Bytes(int32_t vertexCount = kAuto, int32_t faceCount = kAuto) const {
    // A 28-byte zeroed header, then counts in host byte order: vertices, faces, 1 if uvs are
    // present, 1 if records follow, and a constant 1. After them come positions, face indices, the
    // uv block if present, and 36 bytes of filler per face when records is set.
    std::string out(28, '\0');
    auto put = [&out](int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto putF = [&out](float v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    put(vertexCount != kAuto ? vertexCount : int32_t(positions.size() / 3));
    put(faceCount != kAuto ? faceCount : int32_t(faces.size() / 3));
    put(uvs.empty() ? 0 : 1);
    put(records ? 1 : 0);
    put(1);
    for (float p : positions) putF(p);
    for (int32_t f : faces) put(f);
    if (!uvs.empty()) {
      put(int32_t(uvs.size() / 2));
      for (float t : uvs) putF(t);
      for (int32_t f : faceUvs) put(f);
    }
    if (records) out.append(36 * (faces.size() / 3), '\x5A');
    return out;
  }
};

BinaryMeshFile Square(bool withUv) {
  BinaryMeshFile file;
  file.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  file.faces = {0, 1, 2, 1, 3, 2};
  if (withUv) {
    file.uvs = {0, 0, 1, 0, 0, 1, 1, 1};
    file.faceUvs = {0, 1, 2, 1, 3, 2};
  }
  return file;
}

// Vertices are unrolled per face corner: two faces give six. vertices[4] is face 1, corner b,
// vertex 3 at (1, 1) with uv (1, 1) and white colour. With no uvs, u and v stay 0, and the two
// faces' records come to 2 * 36 = 72 bytes.
TEST(BinaryMeshTest, BuildsVerticesWithAndWithoutTextureCoordinates) {
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ParseBinaryMesh(Square(true).Bytes(), mesh, error)) << error;
  EXPECT_EQ(1, mesh.uvFlag);
  EXPECT_EQ(6, mesh.vertexCount);
  EXPECT_EQ(2, mesh.primitiveCount);
  EXPECT_TRUE(mesh.secondFlag);
  EXPECT_EQ(1.0f, mesh.vertices[4].x);  // face 1, corner b: vertex 3
  EXPECT_EQ(1.0f, mesh.vertices[4].y);
  EXPECT_EQ(1.0f, mesh.vertices[4].u);
  EXPECT_EQ(1.0f, mesh.vertices[4].v);
  EXPECT_EQ(0xFFFFFFFFu, mesh.vertices[4].colour);

  Mesh plain;
  BinaryMeshFile noUv = Square(false);
  noUv.records = true;
  ASSERT_TRUE(ParseBinaryMesh(noUv.Bytes(), plain, error)) << error;
  EXPECT_EQ(0, plain.uvFlag);
  EXPECT_EQ(72u, plain.faceRecords.size());
  for (const DrawVertex& v : plain.vertices) {
    EXPECT_EQ(0.0f, v.u);
    EXPECT_EQ(0.0f, v.v);
  }
}

TEST(BinaryMeshTest, BadFilesAreRefused) {
  BinaryMeshFile badIndex = Square(false);
  badIndex.faces[5] = 4;
  BinaryMeshFile badUv = Square(true);
  badUv.faceUvs[0] = -1;
  BinaryMeshFile truncatedRecords = Square(false);
  truncatedRecords.records = true;
  std::string cut = truncatedRecords.Bytes();
  cut.resize(cut.size() - 1);
  // The cases: face index 4 with four vertices, uv index -1, a vertex count of 1000, a face count
  // of -3, a file cut at 40 bytes, which falls inside the 48 bytes of header and counts, and
  // records one byte short. Each fails with a message and leaves the mesh empty.
  const std::string cases[] = {
      badIndex.Bytes(),
      badUv.Bytes(),
      Square(false).Bytes(1000),  // more vertices than the file holds
      Square(false).Bytes(BinaryMeshFile::kAuto, -3),
      Square(true).Bytes().substr(0, 40),
      cut,
  };
  for (const std::string& bytes : cases) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ParseBinaryMesh(bytes, mesh, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_EQ(0, mesh.vertexCount);
  }
}

TEST_F(AseMeshTest, LoadBinaryMeshUploadsOrReports) {
  WriteBytes(folder + "/box.bin", Square(true).Bytes());
  Mesh mesh;
  // The six unrolled vertices go into one uploaded buffer. A missing file gives one box, where
  // AseMesh::Load on a missing file gives none.
  ASSERT_TRUE(LoadBinaryMesh(folder + "/box.bin", mesh));
  ASSERT_NE(0u, mesh.vertexBuffer);
  EXPECT_EQ(6u, recorder->buffers[mesh.vertexBuffer].size());
  EXPECT_TRUE(Boxes().empty());

  Mesh missing;
  EXPECT_FALSE(LoadBinaryMesh(folder + "/none.bin", missing));
  EXPECT_EQ(1u, Boxes().size());
}

}  // namespace
