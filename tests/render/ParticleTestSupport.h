#pragma once
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "platform/Random.h"

namespace particle_test {

// Parses an XML fragment; the root element is returned (the document keeps it alive).
inline const TiXmlElement* ParseElement(TiXmlDocument& document, const std::string& xml) {
  document.Parse(xml.c_str());
  EXPECT_FALSE(document.Error()) << document.ErrorDesc();
  return document.RootElement();
}

// Seeds the generator for the test and drops any override afterwards.
class SeededRandom : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::SetOverride(nullptr);
    Random::Seed(12345);
  }
  void TearDown() override { Random::SetOverride(nullptr); }
  // Every draw answers the same raw value (0 gives the low end of a range, 32767 the high).
  static void FixRandom(int value) {
    Random::SetOverride([value] { return value; });
  }
};

}  // namespace particle_test
