#pragma once
// The end of a level: the lose and complete sequences and the step player that runs them,
// the statistics panel and the level-end texts, the time bonus, the time-out warnings and
// music, and the score counter. Reads and writes the field's level run, its receivers and
// the level-end art; the two sequences start through the field's virtual seams.
class GameField;
class Message;

class LevelEnd {
 public:
  explicit LevelEnd(GameField& field) : field(field) {}

  void StartLoseSequence();
  void StartCompleteSequence();
  // The step player: the next step with its entry action, the frame's step, and a message
  // offered to a waiting step (true when it was the awaited one and is consumed).
  void NextLevelEndStep();
  void UpdateLevelEndSteps(float dt);
  bool OfferLevelEndMessage(const Message& message);
  // The six values of a won level into the statistics panel; the time bonus goes to the
  // scores first.
  void FillStatisticsPanel();
  // The frame's step of the shown statistics panel and texts (the flying-letter lines
  // until they are finished).
  void UpdateLevelEndTexts(float dt);
  void UpdateLevelEndFade(float dt);
  // The time bonus after a completed level: the last receiver's time drains into points.
  void UpdateTimeBonus(float dt);
  // The warning and the music as the last receiver's time runs out.
  void UpdateTimeOutWarnings();
  // The level's looped tracks (the receiver's answer, the time-out music) fade out: the
  // level ends, restarts or is left while they play.
  void FadeOutLevelTracks();
  // The shown score runs after the score.
  void UpdateScoreCounter(float dt);

 private:
  GameField& field;
};
