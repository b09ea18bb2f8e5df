/*
 * Resolves a picture name from a layer file to a texture. "#id" names go to an installable finder
 * or to the resource manager and are only borrowed, while any other name is loaded from file into
 * a texture that the returned GuiTexture owns.
 */
#include "gui/GuiTextures.h"

#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {
// A function-local static, so the finder exists on first use whatever the static initialisation
// order.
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
  // For "#id" the lookup uses the text after the hash, and owned stays null.
  if (!name.empty() && name[0] == '#') {
    const std::string id = name.substr(1);
    if (Finder()) {
      result.texture = Finder()(id, linearFilter);
    } else {
      result.texture = GetResourceManager().FindTexture2D(id);
      // Linear filtering is only ever switched on for the shared texture, never off.
      if (result.texture && linearFilter) result.texture->linearFilter = 1;
    }
    return result;
  }
  // Any other name, including an empty one, is treated as a file to load and upload.
  result.owned = std::make_unique<Texture2D>(name, false, 1);
  result.owned->Upload(true);
  if (linearFilter) result.owned->linearFilter = 1;
  result.texture = result.owned.get();
  return result;
}
