#pragma once
#include "kernel/Point.h"

// The four hidden-object levels, one per book: 0 earth, 1 fire, 2 air, 3 water. A level's
// name is also its resource group and, with ".xml" and "_actions.xml", its two files.
struct ISpyRealm {
  const char* levelName;      // "ISpyEarthLevel" ...
  const char* word;           // "Earth" ...: the corner pictures "#ISpy" + word + "BottomLeft"
  const char* slotPictures[4];  // the panel's pictures of the four split items, in slot order
  Point slotCentres[4];       // where the panel draws them
};

constexpr int kISpyRealmCount = 4;

// Realm 0..3; nullptr outside.
const ISpyRealm* FindISpyRealm(int realm);
