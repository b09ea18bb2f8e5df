// picinfo <game folder>: writes the folder's picture-size cache "GfxFileInfo.xml": every
// picture a "path" attribute of the folder's XML files names and every font's glyph
// picture, under the name the game reads it by, with the size, channels and alpha the
// picture reader gives for the file. Ends with 1 when the cache could not be written.
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "platform/Files.h"
#include "render/ImageFiles.h"

namespace {

// The picture names of "path" attributes, as the lists spell them, and the glyph pictures
// of the fonts they name, as the font loader spells them.
std::set<std::string> PictureNames(const std::string& folder) {
  static const std::regex path(R"re(\bpath\s*=\s*"([^"]+\.(png|jpg|tga|PNG|JPG|TGA))")re");
  static const std::regex font(R"re(<font\s[^>]*\bname\s*=\s*"([^"]+)")re");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    std::string text;
    if (!Files::ReadWholeFile(entry.path().string(), text)) continue;
    for (std::sregex_iterator m(text.begin(), text.end(), path), end; m != end; ++m)
      names.insert((*m)[1].str());
    for (std::sregex_iterator m(text.begin(), text.end(), font), end; m != end; ++m)
      for (const char* kind : {".png", ".tga"}) names.insert("font\\" + (*m)[1].str() + kind);
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !Files::SetCurrentFolder(argv[1])) {
    std::fprintf(stderr, "usage: picinfo <game folder>\n");
    return 2;
  }
  auto& cache = GfxFileInfoCache();
  cache.clear();
  for (const std::string& name : PictureNames(".")) {
    ImageInfo image;
    if (!ReadImageInfo(image, name)) continue;  // a missing picture stays out of the cache
    GfxFileInfo entry;
    entry.width = image.width;
    entry.height = image.height;
    entry.origWidth = image.origWidth;
    entry.origHeight = image.origHeight;
    entry.components = image.bytesPerPixel;
    entry.alphaChannel = image.hasAlpha;
    cache[name] = entry;
  }
  if (SaveGfxFileInfo("GfxFileInfo.xml")) return 0;
  std::fprintf(stderr, "picinfo: GfxFileInfo.xml not written\n");
  return 1;
}
