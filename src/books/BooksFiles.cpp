/*
 * Reads the menu's two XML files into book and icon records, taking pictures and meshes from a
 * BooksAssets source; ResourceBooksAssets is the source backed by the resource manager and the
 * binary mesh loader. LoadBooksData and LoadBooksIcons open their fixed file names and pass the
 * root element to ReadBooksData and ReadBooksIcons. Both readers clear their outputs first and
 * read each element through an ElementReader, which reports every missing part under the file and
 * element name and yields an empty string, 0 or null instead. They stop at four books or sixteen
 * icons and log any shortfall.
 */
#include "books/BooksFiles.h"

#include <tinyxml.h>

#include "kernel/ErrorReport.h"
#include "kernel/Xml.h"
#include "kernel/XmlNumbers.h"
#include "render/BinaryMesh.h"

namespace {

class ResourceAssets : public BooksAssets {
 public:
  TextureRef Texture(const std::string& name) override {
    TextureRef texture = GetResourceManager().GetResource(name, true);
    // A picture file that did not load was reported by the image loader.
    if (texture && texture.owns() && !texture->IsUploaded()) return TextureRef();
    return texture;
  }
  bool LoadMesh(const std::string& path, Mesh& mesh) override {
    return LoadBinaryMesh(path, mesh);
  }
};

// Reads the required parts of one element, reporting each missing one once.
class ElementReader {
 public:
  // Only a reference to file is kept, so the caller's string must outlive the reader; each reader
  // here lives inside the call that received file.
  ElementReader(const std::string& file, const TiXmlElement* element, std::string what)
      : file_(file), element_(element), what_(std::move(what)) {}

  std::string Text(const char* name) {
    std::string value;
    if (!ReadStringAttribute(element_, name, value)) Missing(std::string("attribute ") + name);
    return value;
  }
  int Int(const char* name, int lo, int hi) {
    // Presence is checked here so that an absent attribute is reported. A present attribute is
    // read by BoundedIntAttribute within lo to hi, with 0 as its fallback.
    if (!element_ || !element_->Attribute(name)) {
      Missing(std::string("attribute ") + name);
      return 0;
    }
    return BoundedIntAttribute(element_, name, lo, hi, 0);
  }
  const TiXmlElement* Child(const char* name) {
    // A null element, as passed on from a missing Child, reports the child as missing and returns
    // null in turn.
    const TiXmlElement* child = element_ ? element_->FirstChildElement(name) : nullptr;
    if (!child) Missing(std::string("child ") + name);
    return child;
  }
  void Missing(const std::string& part) {
    ReportError(file_, what_ + ": " + part + " is missing");
  }

 private:
  const std::string& file_;
  const TiXmlElement* element_;
  std::string what_;
};

Point ReadXY(const TiXmlElement* element) {
  using NumberLimits::kCoordinate;
  // Both coordinates are bounded to plus or minus kCoordinate and default to 0.
  return Point(BoundedIntAttribute(element, "x", -kCoordinate, kCoordinate, 0),
               BoundedIntAttribute(element, "y", -kCoordinate, kCoordinate, 0));
}

std::string Ordinal(const char* tag, int index) {
  // Names are one-based for reports: index 0 of "IconButton" gives "IconButton 1".
  return std::string(tag) + " " + IntToString(index + 1);
}

}  // namespace

BooksAssets& ResourceBooksAssets() {
  // A function-local static, so every caller shares one instance created on first use.
  static ResourceAssets assets;
  return assets;
}

TextureRef LinearTexture(BooksAssets& assets, const std::string& name) {
  TextureRef texture = assets.Texture(name);
  // An empty reference is returned unchanged, with no filter set.
  if (texture) texture->linearFilter = 1;
  return texture;
}

std::array<Point, kBookCount> DefaultLockPositions() {
  // Indexed by book 0 to 3; ReadBooksData adds each book's lockShift to the x coordinate only.
  return {Point(252, 397), Point(652, 395), Point(653, 106), Point(251, 105)};
}

void ReadBooksIcons(const TiXmlElement& root, const std::string& file, BooksAssets& assets,
                    std::vector<IconButton>& icons) {
  icons.clear();
  using NumberLimits::kCoordinate;
  int index = 0;
  for (const TiXmlElement* e = root.FirstChildElement("IconButton"); e;
       e = e->NextSiblingElement(), ++index) {
    // On the seventeenth element the loop stops with index at 16, so the shortfall report after
    // the loop does not also fire.
    if (index >= kIconCount) {
      LogError(file + ": only " + IntToString(kIconCount) + " icon buttons are read, " +
               Ordinal(e->Value(), index) + " and later are ignored");
      break;
    }
    ElementReader read(file, e, Ordinal("IconButton", index));
    IconButton icon;
    const int buttonId = read.Int("buttonId", 0, kIconCount - 1);
    const int texId = read.Int("texId", 0, kIconCount - 1);
    float angle = 0.0f;
    if (!ReadFloatAttribute(e, "angle", angle)) read.Missing("attribute angle");
    const Point position = ReadXY(read.Child("Position"));
    const Point progress = ReadXY(read.Child("ProgressPos"));

    // Every icon's rectangle is a fixed 64 by 64 at its position, and ProgressPos is an offset
    // from that position.
    icon.rect = IntRect(position.x, position.y, 64, 64);
    icon.shadowPicture = LinearTexture(assets, "#IconButtonShadow");
    icon.pressedShadowPicture = LinearTexture(assets, "#IconButtonShadowPressed");
    icon.substratePicture = LinearTexture(assets, "#IconButtonSubstr");
    icon.iconsPicture = LinearTexture(assets, "#IconButtonIcons");
    icon.iconRegion = IconButton::RegionOf(texId);
    icon.progressPosition = PointAdd(position, progress);
    icon.progressAngle = angle;
    icon.buttonId = buttonId;
    icons.push_back(std::move(icon));
  }
  if (index < kIconCount)
    LogError(file + ": " + IntToString(index) + " icon buttons instead of " +
             IntToString(kIconCount));
}

void ReadBooksData(const TiXmlElement& root, const std::string& file, BooksAssets& assets,
                   SharedBookArt& shared, std::vector<BookElement>& books,
                   std::array<Point, kBookCount>& lockPositions) {
  books.clear();
  // The outputs are reset here as well as in LoadBooksData, so a direct caller also starts from no
  // books and the default lock positions.
  lockPositions = DefaultLockPositions();
  ElementReader readRoot(file, &root, root.Value());
  shared.pagesName = readRoot.Text("texturePages");
  const std::string backMesh = readRoot.Text("backMesh");
  shared.rootFrontMeshPath = readRoot.Text("frontMesh");
  const std::string pagesMesh = readRoot.Text("backPagesMesh");
  const std::string paperMesh = readRoot.Text("backPaperMesh");
  const TiXmlElement* list = readRoot.Child("BookElements");
  ElementReader readList(file, list, "BookElements");
  shared.shadowName = readList.Text("shadow");

  shared.shadow = LinearTexture(assets, shared.shadowName);
  shared.pages = LinearTexture(assets, shared.pagesName);
  // A mesh whose name attribute was missing (read as empty) is not loaded at all, and its mesh is
  // left as it was.
  for (auto mesh : {std::make_pair(&backMesh, &shared.backMesh),
                    std::make_pair(&pagesMesh, &shared.pagesMesh),
                    std::make_pair(&paperMesh, &shared.paperMesh)})
    if (!mesh.first->empty()) assets.LoadMesh(*mesh.first, *mesh.second);

  int index = 0;
  // A missing BookElements list gives no books at all and leads to the "0 books instead of 4"
  // report below.
  for (const TiXmlElement* e = list ? list->FirstChildElement("BookElement") : nullptr; e;
       e = e->NextSiblingElement("BookElement"), ++index) {
    if (index >= kBookCount) {
      LogError(file + ": only " + IntToString(kBookCount) + " books are read, " +
               Ordinal("BookElement", index) + " and later are ignored");
      break;
    }
    ElementReader read(file, e, Ordinal("BookElement", index));
    using NumberLimits::kCoordinate;
    BookElement book;
    book.position = ReadXY(read.Child("position"));
    book.lockShift = read.Int("lockShift", -kCoordinate, kCoordinate);
    book.pictureName = read.Text("texture2D");
    book.lightPictureName = book.pictureName + "Light";
    book.coverName = read.Text("texture3D");
    book.ornamentLeftName = read.Text("ornamentLeft");
    book.ornamentRightName = read.Text("ornamentRight");
    book.frontMeshPath = read.Text("frontMesh");
    const TiXmlElement* border = read.Child("border");
    ElementReader readBorder(file, border, Ordinal("BookElement", index) + " border");
    book.borderName = readBorder.Text("texture2D");
    book.borderOffset = ReadXY(readBorder.Child("offset"));

    auto load = [&](const std::string& name) {
      return name.empty() ? TextureRef() : LinearTexture(assets, name);
    };
    book.picture = load(book.pictureName);
    book.lightPicture = load(book.lightPictureName);
    book.coverTexture = load(book.coverName);
    book.ornamentLeft = load(book.ornamentLeftName);
    book.ornamentRight = load(book.ornamentRightName);
    book.borderPicture = load(book.borderName);
    if (!book.frontMeshPath.empty()) assets.LoadMesh(book.frontMeshPath, book.frontMesh);

    // The break at kBookCount keeps index within the four lock positions.
    lockPositions[index].x += book.lockShift;
    books.push_back(std::move(book));
  }
  if (index < kBookCount)
    LogError(file + ": " + IntToString(index) + " books instead of " + IntToString(kBookCount));
}

void LoadBooksIcons(BooksAssets& assets, std::vector<IconButton>& icons) {
  // The list is emptied before loading, so a missing or unreadable file leaves no icons.
  icons.clear();
  TiXmlDocument document;
  if (!LoadXmlFile(document, "BooksIcons.xml") || !document.RootElement()) return;
  ReadBooksIcons(*document.RootElement(), "BooksIcons.xml", assets, icons);
}

void LoadBooksData(BooksAssets& assets, SharedBookArt& shared, std::vector<BookElement>& books,
                   std::array<Point, kBookCount>& lockPositions) {
  // Books and lock positions are reset before loading, so a failed file still leaves the defaults
  // in place.
  books.clear();
  lockPositions = DefaultLockPositions();
  TiXmlDocument document;
  if (!LoadXmlFile(document, "BooksData.xml") || !document.RootElement()) return;
  ReadBooksData(*document.RootElement(), "BooksData.xml", assets, shared, books, lockPositions);
}
