#pragma once
#include <string>

#include "gui/Widget.h"

class Books;
class TiXmlElement;

// A developer screen (started by "BooksPreview\start.lua"): drives the "Books" widget of its
// layer from the keyboard so that every look of the book menu can be seen before the menu
// becomes a screen of the game. It draws nothing itself.
//   0..7  levels 0, 4, 7, 25, 44, 63, 79, 80       O  open the book of the level
//   C     close the book        T  turn to the next bookmark     L  story letters fly
//   U     break the next lock   J  jiggle a locked book          F  focus the next book
//   M     move the marker       A  light all quarters            N  light the next quarter
//   B     a new bookmark        W  white veil
// The widget runs its own update; the keys only set its state.
class BooksPreview : public Widget {
 public:
  BooksPreview(const std::string& name, const TiXmlElement& element);
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  // The book menu's state for a player at the level.
  static void ShowLevel(Books& books, int level);

 private:
  Books* Target() const;
  void Key(Books& books, int code);
  void OpenBook(Books& books);
  void TurnPage(Books& books);
  void BreakLock(Books& books);
  void StartLetters(Books& books);

  int level_ = 0;
  bool started_ = false;
};
