#pragma once
#include <string>

#include "kernel/Faerie.h"

// The fairy as the bot meets her: each job preset is one play step named after it (so that
// callers decorate the last step as in the game), and whatever she was sent out to do is
// played out at once, the way a player closes every bubble as soon as it opens.
class BotFairy : public Faerie {
 public:
  BotFairy();
  ~BotFairy() override;
  BotFairy(const BotFairy&) = delete;
  BotFairy& operator=(const BotFairy&) = delete;

  void AddJobPreset(const std::string& name) override;
  // Delivers the end and hint messages of every queued step in order, hides her and closes
  // the hint box; true when there was anything to play out.
  bool PlayOut();
};
