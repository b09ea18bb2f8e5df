#pragma once
#include "kernel/Point.h"

// A thin track with a draggable thumb, placed, fed and drawn by the editors and the play
// field; its position along the track is read as a ratio to scroll a view. A vertical bar
// runs upward from (x, y), a horizontal one to the right.
class ScrollBar {
 public:
  ScrollBar(int startX, int startY, int trackLength, bool isVertical, int thumbW, int thumbH)
      : vertical(isVertical), x(startX), y(startY), length(trackLength), thumbHeight(thumbH),
        thumbWidth(thumbW) {}

  // A press on the track (or within half a thumb of it) starts a drag and jumps the thumb
  // there; answers whether a drag is running.
  bool MouseDown(const Point& p);
  // While dragging: the thumb follows the point, held to the track.
  void Drag(const Point& p);
  void EndDrag(const Point& /*p*/) { dragging = false; }
  // position / length; 0 for a track without length.
  float GetRatio() const;
  // The track as a one-pixel line and the thumb, in the current colour and untextured.
  void Draw() const;

  bool vertical;
  int x, y;
  int length;
  int thumbHeight;
  int thumbWidth;
  int position = 0;
  bool dragging = false;
};

// The program's two bars: vertical (length 50, thumb 14 x 6) and horizontal (thumb 6 x 14).
ScrollBar& VerticalScrollBar();
ScrollBar& HorizontalScrollBar();
