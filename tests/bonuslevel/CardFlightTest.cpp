// The card's flight paths read from "SplitCards.xml": the shipped flights start and end where
// the screen needs them, and broken files are reported.
#include <gtest/gtest.h>

#include <string>

#include "CardTestSupport.h"
#include "bonuslevel/CardFlight.h"
#include "platform/Files.h"

namespace {

class ShippedFlights : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  }
  void TearDown() override { Files::SetCurrentFolder(oldFolder); }
  std::string oldFolder;
};

TEST_F(ShippedFlights, ToRightLiftsTheCardFromTheBookTurnsItOverAndLaysItOnTheRightPlace) {
  CardFlight flight;
  ASSERT_TRUE(flight.Load(FlightDirection::ToRight));
  // The open book's left page, where the page shows the card.
  EXPECT_FLOAT_EQ(-157.0f, flight.x.getGlobalFrame(0.0f));
  EXPECT_FLOAT_EQ(-19.0f, flight.y.getGlobalFrame(0.0f));
  EXPECT_FLOAT_EQ(0.0f, flight.z.getGlobalFrame(0.0f));
  // Copy A's centre (469 + 118, 116 + 175) from the screen's centre, facing the viewer.
  EXPECT_FLOAT_EQ(187.0f, flight.x.getGlobalFrame(1.0f));
  EXPECT_FLOAT_EQ(-9.0f, flight.y.getGlobalFrame(1.0f));
  EXPECT_FLOAT_EQ(0.0f, flight.z.getGlobalFrame(1.0f));
  for (const SplinePath<float>* angle : {&flight.angleX, &flight.angleZ}) {
    EXPECT_FLOAT_EQ(0.0f, angle->getGlobalFrame(0.0f));
    EXPECT_FLOAT_EQ(0.0f, angle->getGlobalFrame(1.0f));
  }
  EXPECT_FLOAT_EQ(360.0f, flight.angleY.getGlobalFrame(1.0f));
  // Half-way its back faces the viewer, and it has risen towards them.
  EXPECT_NEAR(180.0f, flight.angleY.getGlobalFrame(0.5f), 1.0f);
  EXPECT_GT(flight.z.getGlobalFrame(0.5f), 100.0f);
}

TEST_F(ShippedFlights, ToLeftCarriesTheCopyInAnArcToTheLeftPlace) {
  CardFlight flight;
  ASSERT_TRUE(flight.Load(FlightDirection::ToLeft));
  EXPECT_FLOAT_EQ(187.0f, flight.x.getGlobalFrame(0.0f));
  EXPECT_FLOAT_EQ(-187.0f, flight.x.getGlobalFrame(1.0f));
  EXPECT_FLOAT_EQ(-9.0f, flight.y.getGlobalFrame(0.0f));
  EXPECT_FLOAT_EQ(-9.0f, flight.y.getGlobalFrame(1.0f));
  EXPECT_GT(flight.y.getGlobalFrame(0.5f), 20.0f);
  EXPECT_FLOAT_EQ(0.0f, flight.angleY.getGlobalFrame(1.0f));
}

class BrokenFlights : public card_test::CardFolder {
 protected:
  // A flight file whose ToRight holds the given X keys and ToLeft the given body.
  void WriteFlights(const std::string& xKeys, const std::string& toLeft) {
    std::string splines;
    for (const char* name : {"AngleX", "AngleY", "AngleZ", "Y", "Z"})
      splines += std::string("<") + name + "><k value='1'/><k value='2'/></" + name + ">";
    WriteText("SplitCards.xml", "<Flights><ToRight><Card1>" + splines + "<X>" + xKeys +
                                    "</X></Card1></ToRight>" + toLeft + "</Flights>");
  }
};

TEST_F(BrokenFlights, KeysOfAnyNameAreRead) {
  WriteFlights("<Key value='-5'/><Other value='3.5'/><Last value='7'/>", "");
  CardFlight flight;
  ASSERT_TRUE(flight.Load(FlightDirection::ToRight));
  ASSERT_EQ(3u, flight.x.Keys().size());
  EXPECT_FLOAT_EQ(3.5f, flight.x.Keys()[1].value);
  EXPECT_EQ("", Reports());
}

TEST_F(BrokenFlights, MissingFlightsAndShortSplinesAreReported) {
  WriteFlights("<Key value='4'/>", "<ToLeft/>");
  CardFlight flight;
  EXPECT_FALSE(flight.Load(FlightDirection::ToRight));
  EXPECT_NE(std::string::npos, Reports().find("ToRight X"));
  EXPECT_FALSE(flight.Load(FlightDirection::ToLeft));
  EXPECT_NE(std::string::npos, Reports().find("ToLeft"));
  EXPECT_TRUE(flight.x.Keys().empty());
  Files::SetCurrentFolder(folder + "/textures");
  EXPECT_FALSE(flight.Load(FlightDirection::ToRight));
}

}  // namespace
