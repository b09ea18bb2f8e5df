#pragma once
#include <string>

#include "kernel/Spline.h"

// Which flight of the split card: from the book to the right place (and back), or from the
// right place to the left (and back).
enum class FlightDirection { ToRight, ToLeft };

// The paths of a card flight over its position t (0..1): the card's turn about x, y and z in
// degrees and its centre in the flight's view, in pixels from the screen's centre.
struct CardFlight {
  SplinePath<float> angleX, angleY, angleZ, x, y, z;

  // Reads the direction's six splines from the file (read afresh each time: "ToRight" or
  // "ToLeft", then "Card1", then one element per spline holding its keys as elements of any
  // name with "value"), each emptied first, with open-curve tangents. A missing file, element
  // or a spline of fewer than two keys is reported and answers false: the caller then shows
  // the flight's end.
  bool Load(FlightDirection direction, const std::string& fileName = "SplitCards.xml");
};
