// The book menu's data files. The first byte chooses: 0 "BooksData.xml" (the books, their
// pictures, meshes and lock offsets, what they share), 1 "BooksIcons.xml" (the chapter
// icons). The menu's pictures are loaded once per process through the resource lists.
#include <array>
#include <vector>

#include "FuzzGameFiles.h"
#include "FuzzSupport.h"
#include "books/BooksFiles.h"
#include "kernel/Xml.h"
#include "render/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool ready = fuzz::LoadGameContent({"Resources\\Common.xml", "BooksResource.xml"});
  (void)ready;
  fuzz::InGameFolder inGame;
  const bool icons = data[0] % 2 == 1;
  const std::string path = fuzz::WriteInput(data + 1, size - 1, icons ? "BooksIcons.xml" : "BooksData.xml");
  TiXmlDocument document;
  if (LoadXmlFile(document, path) && document.RootElement()) {
    if (icons) {
      std::vector<IconButton> buttons;
      ReadBooksIcons(*document.RootElement(), path, ResourceBooksAssets(), buttons);
    } else {
      SharedBookArt shared;
      std::vector<BookElement> books;
      std::array<Point, kBookCount> locks = DefaultLockPositions();
      ReadBooksData(*document.RootElement(), path, ResourceBooksAssets(), shared, books, locks);
    }
  }
  fuzz::ForgetReports();
  return 0;
}
