#pragma once

// The letters that tell the player a life is lost.
class LoseLifeText {
 public:
  LoseLifeText();
  virtual ~LoseLifeText();

  virtual void Draw() {}
};
