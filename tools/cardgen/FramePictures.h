#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

// The pictures of the differences screen around the cards: the realms' card borders and card
// backs, the plate, the flight shadow, the marks, the table and the frame ornaments.
namespace cardgen {

struct FramePicture {
    std::string path;  // below the game folder
    int width, height;
    std::function<void(picgen::Canvas&)> draw;
};

std::vector<FramePicture> FramePictures();

}  // namespace cardgen
