/*
 * Tests DataElemMap's typed getters and setters, and its XML reading and writing. Getters parse
 * the stored text, setters record a type tag with the text, and reading a name that is absent
 * records an empty entry. The map writes its entries in name order, and when reading it keeps the
 * first of a repeated name.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "gameinfo/DataElemMap.h"

namespace {

// getBool is true only for the exact text "true" or "1". getInt skips leading spaces, stops at the
// first non-digit, and clamps out-of-range values to the int limits, so "99999999999" reads as
// 2147483647.
TEST(DataElemMap, TypedValuesReadTheirText) {
  const struct {
    const char* value;
    bool asBool;
    int asInt;
  } cases[] = {
      {"true", true, 0}, {"1", true, 1},    {"0", false, 0},       {"TRUE", false, 0},
      {"yes", false, 0}, {"", false, 0},    {" 12abc", false, 12}, {"-7", false, -7},
      {"+3", false, 3},  {"99999999999", false, 2147483647},
      {"-99999999999", false, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    DataElemMap map;
    map.setString("v", c.value);
    EXPECT_EQ(map.getBool("v"), c.asBool) << c.value;
    EXPECT_EQ(map.getInt("v"), c.asInt) << c.value;
  }
  DataElemMap map;
  map.setString("f", "0.75");
  EXPECT_FLOAT_EQ(map.getFloat("f"), 0.75f);
  EXPECT_FLOAT_EQ(map.getFloatOr("missing", 1.0f), 1.0f);
  // Text after the exponent is ignored, so "-2.5e1x" reads as -25.
  map.setString("f", "-2.5e1x");
  EXPECT_FLOAT_EQ(map.getFloat("f"), -25.0f);
}

TEST(DataElemMap, SettersWriteTheThreeTypes) {
  DataElemMap map;
  map.setInt("i", -42);
  map.setBool("b", true);
  map.setBool("c", false);
  map.setString("s", "text");
  EXPECT_EQ(map.Entries().at("i").type, "int");
  EXPECT_EQ(map.Entries().at("i").value, "-42");
  EXPECT_EQ(map.Entries().at("b").type, "bool");
  // setBool stores "1" and "0", both of which getBool reads back correctly.
  EXPECT_EQ(map.Entries().at("b").value, "1");
  EXPECT_EQ(map.Entries().at("c").value, "0");
  EXPECT_EQ(map.Entries().at("s").type, "string");
}

TEST(DataElemMap, ReadingAnAbsentNameAddsAnEmptyEntry) {
  DataElemMap map;
  // This read inserts "Absent" with an empty type and value, which is why Has turns true and the
  // write below includes it.
  EXPECT_FALSE(map.getBool("Absent"));
  ASSERT_TRUE(map.Has("Absent"));
  EXPECT_EQ(map.Entries().at("Absent").type, "");
  EXPECT_EQ(map.Entries().at("Absent").value, "");

  TiXmlElement parent("GameInfo");
  map.setInt("Zeta", 1);
  map.setInt("Alpha", 2);
  // Entries come out in name order ("Absent", "Alpha", "Zeta"), not in the order they were set.
  map.WriteDataElems(parent);
  const TiXmlElement* first = parent.FirstChildElement("DataElem");
  EXPECT_STREQ(first->Attribute("name"), "Absent");
  EXPECT_STREQ(first->NextSiblingElement()->Attribute("name"), "Alpha");

  // Reading: the first of a repeated name stays; incomplete elements are skipped.
  TiXmlDocument doc;
  doc.Parse("<Player>"
            "<DataElem name=\"Alpha\" type=\"int\" value=\"2\"/>"
            "<DataElem name=\"Alpha\" type=\"int\" value=\"3\"/>"
            "<DataElem name=\"Partial\" value=\"1\"/>"
            "</Player>");
  DataElemMap read;
  read.ReadDataElems(*doc.RootElement());
  EXPECT_EQ(read.getInt("Alpha"), 2);
  // Only one entry is kept: the second "Alpha" is dropped, and "Partial" is skipped because it has
  // no type attribute.
  EXPECT_EQ(read.Size(), 1u);
}

}  // namespace
