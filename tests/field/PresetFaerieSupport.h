#pragma once
#include <string>

#include "kernel/Faerie.h"

namespace field_test {

// A recording fairy whose presets each append one play step named after the preset, as a
// loaded preset file would: callers then decorate the last step as in the game.
class PresetFaerie : public RecordingFaerie {
 public:
  PresetFaerie() { SetFaerie(this); }
  ~PresetFaerie() override { SetFaerie(nullptr); }
  void AddJobPreset(const std::string& name) override {
    RecordingFaerie::AddJobPreset(name);
    HintRequest step;
    step.type = HintRequest::kPlay;
    step.animation = name;
    Faerie::AddJob(step);
  }
};

}  // namespace field_test
