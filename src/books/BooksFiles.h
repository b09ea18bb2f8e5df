#pragma once
#include <array>
#include <string>
#include <vector>

#include "books/BookRecords.h"

class TiXmlElement;

// The menu's two data files: "BooksData.xml" (the four books, their pictures, meshes and
// lock offsets, and what all books share) and "BooksIcons.xml" (the sixteen chapter icons).

constexpr int kBookCount = 4;
constexpr int kIconCount = 16;

// Where the readers take pictures and meshes from.
class BooksAssets {
 public:
  virtual ~BooksAssets() = default;
  // A texture by name ('#' id of the resource lists, else a picture file), with linear
  // filtering; empty when it did not load (the loader reported why).
  virtual TextureRef Texture(const std::string& name) = 0;
  // A binary mesh, uploaded; false (reported by the loader) when it did not load.
  virtual bool LoadMesh(const std::string& path, Mesh& mesh) = 0;
};

// The resource manager and the binary mesh loader.
BooksAssets& ResourceBooksAssets();
// A texture of the source switched to linear filtering, as every picture of the menu is.
TextureRef LinearTexture(BooksAssets& assets, const std::string& name);

// What every book shares.
struct SharedBookArt {
  TextureRef shadow;  // under every closed book and under the open book
  TextureRef pages;   // laid on the page blocks
  std::string shadowName, pagesName;
  Mesh backMesh, pagesMesh, paperMesh;
  // Accepted and kept; the books draw their own front meshes.
  std::string rootFrontMeshPath;
};

// Lock positions before each book's lockShift, books 0 to 3.
std::array<Point, kBookCount> DefaultLockPositions();

// The icons of a "BooksIcons.xml" root: the first "IconButton" child and every element
// after it, whatever its name, up to sixteen (more are logged and ignored). file names the
// file in reports.
void ReadBooksIcons(const TiXmlElement& root, const std::string& file, BooksAssets& assets,
                    std::vector<IconButton>& icons);

// The books of a "BooksData.xml" root and the art they share; up to four books (more are
// logged and ignored). Each book's lockShift moves its lock position. A missing attribute
// or child is reported once (naming file and element) and read as empty or 0.
void ReadBooksData(const TiXmlElement& root, const std::string& file, BooksAssets& assets,
                   SharedBookArt& shared, std::vector<BookElement>& books,
                   std::array<Point, kBookCount>& lockPositions);

// Both files from the game folder; a missing or broken file is reported by the XML loader
// and leaves the lists empty.
void LoadBooksIcons(BooksAssets& assets, std::vector<IconButton>& icons);
void LoadBooksData(BooksAssets& assets, SharedBookArt& shared, std::vector<BookElement>& books,
                   std::array<Point, kBookCount>& lockPositions);
