#pragma once
#include <functional>
#include <memory>
#include <string>

class Texture2D;

// A picture named in a layer file: "#id" is a 2D texture of the resource lists (kept by the
// resource manager), any other name a picture file loaded and uploaded for the caller.
struct GuiTexture {
  Texture2D* texture = nullptr;        // null when nothing was found
  std::unique_ptr<Texture2D> owned;    // set for a texture made from a file
};
GuiTexture GetGuiTexture(const std::string& name, bool linearFilter);

// How "#id" names are found; by default the resource manager's 2D textures (a missing id
// is reported there). Tests install their own; null restores the default.
void SetGuiTextureFinder(std::function<Texture2D*(const std::string& id, bool linearFilter)> finder);
