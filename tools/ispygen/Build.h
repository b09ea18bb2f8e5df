#pragma once
// From a scene's description to what the game reads: every picture with its file, the
// level file's picture elements in drawing order (masks and outlines included), each
// region's script with the reveals of its pieces, and a solution found by playing the
// scene's rules through.

#include "Model.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ispygen {

struct Texture {
    std::string id;
    std::string file;  // below the game folder
    std::shared_ptr<Canvas> canvas;
    int alphaLimit = 16;
};

// A "picture" element of the level file.
struct Element {
    std::string objectId;
    std::string textureId;
    int x = 0, y = 0;
    float angle = 0.0f, zoom = 1.0f;
    int alpha = 255;
    bool multiply = false, flick = false, visible = true, enabled = false;
    std::vector<std::pair<std::string, std::string>> extra;  // the "attributes" child
    std::string regionId, type;  // of a mask or an outline
    std::string splitItemId;     // of a piece
    int offsetX = 0, offsetY = 0;
    const Texture* texture = nullptr;
};

struct Step {
    enum Kind { kFind, kOpen } kind = kFind;
    std::string id;    // objectId or regionId
    std::string item;  // the split item an opening uses
    int x = 0, y = 0;
};

struct BuiltScene {
    const Scene* scene = nullptr;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<Element> elements;
    std::map<std::string, std::vector<Action>> actions;  // by regionId
    std::map<std::string, std::shared_ptr<Canvas>> slotPictures;  // by slot name
    std::vector<Step> solution;
    const Texture* FindTexture(const std::string& id) const;
    const Element* FindElement(const std::string& objectId) const;
};

// Throws std::runtime_error when the scene cannot be finished or a piece is too hidden.
BuiltScene Build(const Scene& scene);

// Whether the element's picture shows a pixel of alpha >= limit at the screen point (y up),
// exactly as the game's hit test maps the point back onto the picture.
bool HitsPicture(const Element& element, int px, int py, int alphaLimit);

}  // namespace ispygen
