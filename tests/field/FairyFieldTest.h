#pragma once
// A field test with a recording fairy, the played samples, and the controller manager and
// hint-box state emptied after each test.
#include <algorithm>
#include <string>
#include <vector>

#include "field/FieldController.h"
#include "field/FieldTestSupport.h"
#include "fieldview/FieldSound.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"

namespace field_test {

class FairyFieldTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    SetFaerie(&fairy);
    FieldSound::SetListener([this](const std::string& s) { samples.push_back(s); });
  }
  void TearDown() override {
    Core::GetControllerManager().DeleteAll();
    FieldSound::SetListener(nullptr);
    SetFaerie(nullptr);
    GetGameInfo().HintState() = HintWidgetState();
    FieldTest::TearDown();
  }
  // The running controllers of the field with that name, in list order.
  static std::vector<FieldController*> Of(const GameField& field, const char* name) {
    std::vector<FieldController*> found;
    for (FieldController* c : field.controllers)
      if (c->getName() == name) found.push_back(c);
    return found;
  }
  static int CountOf(const GameField& field, const char* name) { return static_cast<int>(Of(field, name).size()); }
  // Runs the manager for that many seconds in 60 frames a second.
  static void Run(float seconds) {
    Core::ControllerManager& manager = Core::GetControllerManager();
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      manager.FlushPending();
      manager.Update(1.0f / 60.0f);
    }
  }
  bool Played(const std::string& sample) const {
    return std::find(samples.begin(), samples.end(), sample) != samples.end();
  }
  bool Called(const std::string& call) const {
    return std::find(fairy.calls.begin(), fairy.calls.end(), call) != fairy.calls.end();
  }

  RecordingFaerie fairy;
  std::vector<std::string> samples;
};

}  // namespace field_test
