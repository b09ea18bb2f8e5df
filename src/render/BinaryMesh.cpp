/*
 * Reads the binary solid-object mesh format into a Mesh and expands it into an unindexed triangle
 * list for the render device. ParseBinaryMesh reads the header, checks each count against the
 * bytes left and each index against its list, then builds three DrawVertex entries per face.
 * LoadBinaryMesh reads the file, parses it, rebuilds the vertex buffer and uploads the vertices.
 * Every parse failure goes through ClearGeometry, so a failed parse leaves no part of the new or
 * the previous geometry.
 */
#include "render/BinaryMesh.h"

#include <cstdint>

#include "kernel/ByteReader.h"
#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "render/Mesh.h"
#include "render/RenderDevice.h"

namespace {

void ReadFloat3(ByteReader& in, Mesh::Float3& p) {
  in.Float(p.x);
  in.Float(p.y);
  in.Float(p.z);
}

void ReadIndex3(ByteReader& in, Mesh::Index3& i) {
  in.Int(i.a);
  in.Int(i.b);
  in.Int(i.c);
}

// File indices are signed, so negatives fail here along with any at or past count; with count 0
// every index fails.
bool InRange(const Mesh::Index3& i, size_t count) {
  auto ok = [count](int32_t v) { return v >= 0 && static_cast<size_t>(v) < count; };
  return ok(i.a) && ok(i.b) && ok(i.c);
}

// Resets every field the parser fills, flags included, so nothing from an earlier mesh survives a
// failed parse.
void ClearGeometry(Mesh& mesh) {
  mesh.faceIndices.clear();
  mesh.positions.clear();
  mesh.faceRecords.clear();
  mesh.texCoords.clear();
  mesh.faceTexIndices.clear();
  mesh.vertices.clear();
  mesh.vertexCount = 0;
  mesh.primitiveCount = 0;
  mesh.hasFaceRecords = false;
  mesh.secondFlag = false;
  mesh.uvFlag = 0;
}

}  // namespace

bool ParseBinaryMesh(const std::string& bytes, Mesh& mesh, std::string& error) {
  ClearGeometry(mesh);
  ByteReader in(bytes);
  int32_t vertexCount, faceCount, uvFlag, recordFlag, secondFlag;
  // The first 28 bytes are skipped unread; the five header ints sit at offsets 28 to 47.
  if (!in.Skip(28) || !in.Int(vertexCount) || !in.Int(faceCount) || !in.Int(uvFlag) ||
      !in.Int(recordFlag) || !in.Int(secondFlag)) {
    error = W("нет заголовка");
    return false;
  }
  // Each failure after the header clears the lists that may already be partly filled.
  auto fail = [&](const char* what) {
    ClearGeometry(mesh);
    error = W(what);
    return false;
  };
  // Each count is checked against the bytes left before the resize, so a count larger than the
  // file could hold fails here instead of allocating.
  if (!in.Holds(vertexCount, 12)) return fail("число вершин не сходится с размером");
  mesh.positions.resize(vertexCount);
  // The counts were checked against the bytes left, so the reads below cannot run short.
  for (Mesh::Float3& p : mesh.positions) ReadFloat3(in, p);
  if (!in.Holds(faceCount, 12)) return fail("число граней не сходится с размером");
  mesh.faceIndices.resize(faceCount);
  for (Mesh::Index3& f : mesh.faceIndices) {
    ReadIndex3(in, f);
    // Each face is checked as it is read, so the vertex build below can index positions without
    // further checks.
    if (!InRange(f, mesh.positions.size())) return fail("индекс вершины вне списка");
  }
  mesh.uvFlag = uvFlag;
  if (uvFlag > 0) {
    int32_t uvCount;
    // Only u and v are stored, 8 bytes per coordinate; z is set to zero below.
    if (!in.Int(uvCount) || !in.Holds(uvCount, 8))
      return fail("число текстурных координат не сходится с размером");
    mesh.texCoords.resize(uvCount);
    for (Mesh::Float3& t : mesh.texCoords) {
      in.Float(t.x);
      in.Float(t.y);
      t.z = 0.0f;
    }
    // The face texture indices come one triple per face, so they use the same faceCount and
    // 12-byte stride as the faces.
    if (!in.Holds(faceCount, 12)) return fail("файл обрезан");
    mesh.faceTexIndices.resize(faceCount);
    for (Mesh::Index3& f : mesh.faceTexIndices) {
      ReadIndex3(in, f);
      if (!InRange(f, mesh.texCoords.size())) return fail("индекс текстурной координаты вне списка");
    }
  }
  mesh.hasFaceRecords = recordFlag != 0;
  mesh.secondFlag = secondFlag != 0;
  if (mesh.hasFaceRecords) {
    if (!in.Holds(faceCount, 36)) return fail("файл обрезан");
    // Face records are kept as raw bytes, 36 per face, without being parsed.
    mesh.faceRecords.assign(bytes.begin() + in.Position(),
                            bytes.begin() + in.Position() + 36 * static_cast<size_t>(faceCount));
  }

  // Faces become an unindexed list: 100 faces give 300 vertices, vertex 3j + k being corner k of
  // face j.
  mesh.vertexCount = 3 * faceCount;
  mesh.primitiveCount = faceCount;
  mesh.vertices.assign(mesh.vertexCount, DrawVertex());
  const bool textured = uvFlag > 0;
  for (int32_t j = 0; j < faceCount; ++j) {
    const Mesh::Index3& f = mesh.faceIndices[j];
    const int32_t corners[3] = {f.a, f.b, f.c};
    int32_t tex[3] = {0, 0, 0};
    // faceTexIndices exists only when uvFlag > 0, which is the same test as the resize above.
    if (textured) {
      const Mesh::Index3& t = mesh.faceTexIndices[j];
      tex[0] = t.a;
      tex[1] = t.b;
      tex[2] = t.c;
    }
    for (int k = 0; k < 3; ++k) {
      DrawVertex& v = mesh.vertices[3 * j + k];
      const Mesh::Float3& p = mesh.positions[corners[k]];
      v.x = p.x;
      v.y = p.y;
      v.z = p.z;
      v.colour = 0xFFFFFFFF;
      v.u = textured ? mesh.texCoords[tex[k]].x : 0.0f;
      v.v = textured ? mesh.texCoords[tex[k]].y : 0.0f;
    }
  }
  return true;
}

bool LoadBinaryMesh(const std::string& path, Mesh& mesh) {
  std::string bytes;
  const Files::ReadResult read = Files::ReadWholeFile(Files::ResolvePath(path), bytes);
  if (!read) {
    ClearGeometry(mesh);
    ReportError(W("Ошибка загрузки меша"),
                read.TooLarge() ? W("Неверный файл меша ") + path + ": " + Files::TooLargeText()
                                : W("Файл не найден: ") + path);
    return false;
  }
  std::string error;
  if (!ParseBinaryMesh(bytes, mesh, error)) {
    ReportError(W("Ошибка загрузки меша"), W("Неверный файл меша ") + path + ": " + error);
    return false;
  }
  // A mesh with no faces parses but is neither given a buffer nor uploaded.
  if (mesh.vertexCount == 0) return false;
  // Vertices and counts are saved before SetVertexCount and put back after it, so the upload sees
  // the parsed values whatever SetVertexCount does to them.
  std::vector<DrawVertex> vertices = mesh.vertices;
  const int count = mesh.vertexCount;
  const int faces = mesh.primitiveCount;
  mesh.SetVertexCount(count);
  mesh.vertices = std::move(vertices);
  mesh.vertexCount = count;
  mesh.primitiveCount = faces;
  GetRenderDevice().UploadVertices(mesh);
  return true;
}
