#pragma once
#include <string>

class Mesh;

// Binary mesh files of the book menu's solid objects (little-endian):
//   0..27  not used
//   28     vertex count V          32  face count F
//   36     uvFlag (> 0: texture section follows)
//   40     face-record flag (not 0: 36-byte face records follow)
//   44     a second flag, kept
//   48     V positions (x, y, z floats), then F faces (a, b, c ints)
//   uv:    count U, U (u, v) floats, F face texture indices (ta, tb, tc ints)
//   then   F face records of 36 bytes when flagged.
// Counts are checked against the file size and indices against their lists.

// Fills the mesh's geometry from the bytes and builds its 3 x F vertices (opaque white,
// u = v = 0 without a texture section). False with error set on a bad layout; the mesh is
// then left empty.
bool ParseBinaryMesh(const std::string& bytes, Mesh& mesh, std::string& error);

// Reads the file, builds the vertices, makes the vertex buffer and uploads them. A missing
// or bad file is reported and leaves the mesh empty (not drawn).
bool LoadBinaryMesh(const std::string& path, Mesh& mesh);
