#include "gui/GuiTextures.h"

#include "render/Texture.h"

namespace {
std::function<Texture2D*(const std::string&, bool)>& Finder() {
  static std::function<Texture2D*(const std::string&, bool)> finder;
  return finder;
}
}  // namespace

void SetGuiTextureFinder(std::function<Texture2D*(const std::string&, bool)> finder) {
  Finder() = std::move(finder);
}

GuiTexture GetGuiTexture(const std::string& name, bool linearFilter) {
  GuiTexture result;
  if (!name.empty() && name[0] == '#') {
    if (Finder()) result.texture = Finder()(name.substr(1), linearFilter);
    return result;
  }
  result.owned = std::make_unique<Texture2D>(name, false, 1);
  result.owned->Upload(true);
  if (linearFilter) result.owned->linearFilter = 1;
  result.texture = result.owned.get();
  return result;
}
