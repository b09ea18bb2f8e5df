/*
 * Builds the spline flight of a book from its menu quadrant to the reading pose, and counts the
 * open book's bookmarks and letter versions. Build must run before At is sampled, since At only
 * reads the six key lists.
 */
#include "books/OpenBookMath.h"

#include <algorithm>

#include "books/MenuMath.h"

namespace openbook {

void FlightPath::StartOf(int book, float& x0, float& y0) {
  const bool left = book == 0 || book == 3;
  const bool top = book == 0 || book == 1;
  x0 = left ? -652.5f : 275.0f;
  y0 = top ? 350.0f : -316.667f;
}

void FlightPath::Build(int book) {
  float x0 = 0.0f, y0 = 0.0f;
  StartOf(book, x0, y0);
  for (SplinePath<float>* list : {&x, &y, &z, &rx, &ry, &rz}) list->Clear();
  // Example book 1: the x keys are 275, 367.8 and -189, so the second key lies 20% further from
  // the target; the y keys 350, 280.1 and 0.5 move 20% toward it.
  for (float k : {x0, x0 + (x0 + 189.0f) * 0.2f, -189.0f}) x.addKey(k);
  for (float k : {y0, y0 - (y0 - 0.5f) * 0.2f, 0.5f}) y.addKey(k);
  for (float k : {kStartDepth, kPixelDepth}) z.addKey(k);
  for (float k : {0.0f, -10.0f, 10.0f, 0.0f}) rx.addKey(k);
  // The book makes one full turn about y, from 0 to 360 degrees.
  for (float k : {0.0f, -5.0f, 120.0f, 270.0f, 360.0f}) ry.addKey(k);
  for (float k : {0.0f, 0.0f}) rz.addKey(k);
  for (SplinePath<float>* list : {&x, &y, &z, &rx, &ry, &rz}) list->CalculateGradient(false);
}

BookPose FlightPath::At(float progress) const {
  BookPose p;
  p.x = x.getGlobalFrame(progress);
  p.y = y.getGlobalFrame(progress);
  p.z = z.getGlobalFrame(progress);
  p.rx = rx.getGlobalFrame(progress);
  p.ry = ry.getGlobalFrame(progress);
  p.rz = rz.getGlobalFrame(progress);
  return p;
}

int BookmarkCount(int openBook, int displayLevel, bool newBookmark) {
  const int page = bookmenu::PageOfLevel(displayLevel);
  // Example displayLevel 30 gives page 6 in book 1: book 0, which comes earlier, shows 4
  // bookmarks, and book 1 shows 6 % 4 + 1 = 3.
  int n = openBook < page / 4 ? 4 : page % 4 + 1;
  if (newBookmark && n < 4) ++n;
  return n;
}

int PageVersion(int levelInPage, bool nextStage) {
  // Example: levelInPage 3 gives version 2, or 3 for the next stage; 0 gives 0.
  int t = std::max(levelInPage - 1, 0);
  if (nextStage) t = std::min(t + 1, 4);
  return t;
}

}  // namespace openbook
