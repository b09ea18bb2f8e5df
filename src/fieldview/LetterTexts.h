#pragma once

// "Level Complete" in big letters when a level is won.
class LevelCompleteText {
 public:
  LevelCompleteText();
  virtual ~LevelCompleteText();

  virtual void Draw() {}
  virtual bool IsFinished() const { return true; }
};

// The level's name and number when a level starts.
class LevelTitleText {
 public:
  LevelTitleText();
  virtual ~LevelTitleText();

  virtual void Draw() {}
  virtual bool IsFinished() const { return true; }
};
