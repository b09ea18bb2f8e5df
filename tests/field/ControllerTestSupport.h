#pragma once
// A field test with the kernel's controller manager emptied after each test and the
// field's samples recorded instead of played.
#include <algorithm>
#include <string>
#include <vector>

#include "field/FieldController.h"
#include "field/FieldTestSupport.h"
#include "fieldview/FieldSound.h"
#include "kernel/ControllerManager.h"

namespace field_test {

inline Core::ControllerManager& Manager() { return Core::GetControllerManager(); }

class ControllerFieldTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    FieldSound::SetListener([this](const std::string& sample) { samples.push_back(sample); });
  }
  void TearDown() override {
    Manager().DeleteAll();
    FieldSound::SetListener(nullptr);
    FieldTest::TearDown();
  }
  // Hands a new controller to the manager, as its creators do.
  static FieldController* Start(FieldController* controller) {
    Manager().addController(controller);
    return controller;
  }
  int Count(const std::string& sample) const {
    return static_cast<int>(std::count(samples.begin(), samples.end(), sample));
  }
  std::vector<std::string> samples;
};

}  // namespace field_test
