/*
 * Checks that hint messages load from XML exactly as written. The checks cover booleans that count
 * only when spelled "true", shown times and start levels, right and left offsets, and the rule
 * that the first record of a repeated id wins and raises one error box. It also checks that a
 * second load keeps existing records, that a missing file changes nothing, and that shown-hint
 * marks belong to the active player.
 */
#include <tinyxml.h>

#include "GameInfoFixture.h"
#include "platform/Cp1251.h"

namespace {

// "plain" appears twice, "full" spells a boolean as "1", and the last record has no id, each to
// test one loading rule.
const char* const kHints = R"(<Messages>
  <Message id="plain" onlyOkButton="true" needDrawPalka="false">
    <text text="Hello" font="Interface18"/>
  </Message>
  <Message id="full" onlyOkButton="1" needDrawPalka="true" onlyShow="true" yesNo="true"
           showTime="2.5" fromLevel="7">
    <ToRightOrientShift x="30" y="5"/>
  </Message>
  <Message id="both" onlyOkButton="false" needDrawPalka="false">
    <ToRightOrientShift x="30"/>
    <ToLeftOrientShift y="-4"/>
  </Message>
  <Message id="plain" onlyOkButton="false" needDrawPalka="true">Second</Message>
  <Message onlyOkButton="true" needDrawPalka="true">no id</Message>
</Messages>)";

TEST_F(GameInfoTest, HintMessagesReadAsWritten) {
  Write("hints.xml", kHints);
  info_.LoadHintMessages("hints.xml");

  HintMessage plain = info_.getHintMessage("plain");
  EXPECT_TRUE(plain.onlyOkButton);  // the first record of an id stays
  EXPECT_FALSE(plain.needDrawPalka);
  EXPECT_FALSE(plain.onlyShow);
  EXPECT_FALSE(plain.yesNo);
  EXPECT_FLOAT_EQ(plain.showTime, 0.0f);
  EXPECT_EQ(plain.fromLevel, 0);
  EXPECT_EQ(plain.toRightOrientShiftX, 0);
  EXPECT_EQ(plain.toLeftOrientShiftX, 0);
  ASSERT_TRUE(plain.text);
  ASSERT_EQ(plain.text->paragraphs.size(), 1u);
  EXPECT_EQ(plain.text->paragraphs[0].text, "Hello");
  // Copies share the text.
  EXPECT_EQ(info_.getHintMessage("plain").text, plain.text);

  HintMessage full = info_.getHintMessage("full");
  EXPECT_FALSE(full.onlyOkButton);  // "1" is not "true"
  EXPECT_TRUE(full.needDrawPalka && full.onlyShow && full.yesNo);
  EXPECT_FLOAT_EQ(full.showTime, 2.5f);
  EXPECT_EQ(full.fromLevel, 7);
  // "full" has only a right offset of (30, 5), so the left one becomes (-30, 5).
  EXPECT_EQ(full.toLeftOrientShiftX, -30);  // mirrored from the right offset
  EXPECT_EQ(full.toLeftOrientShiftY, 5);

  HintMessage both = info_.getHintMessage("both");
  EXPECT_EQ(both.toRightOrientShiftX, 30);
  EXPECT_EQ(both.toRightOrientShiftY, 0);
  // "both" has both offset elements, so no mirroring takes place and each side keeps its own
  // attributes.
  EXPECT_EQ(both.toLeftOrientShiftX, 0);  // an absent attribute counts 0
  EXPECT_EQ(both.toLeftOrientShiftY, -4);

  EXPECT_FALSE(info_.hasHintMessage("missing"));
  EXPECT_FALSE(info_.getHintMessage("missing").text);

  // Only the repeated "plain" raises a box; the record without an id adds none.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, W("Ошибка!"));
  EXPECT_EQ(Boxes()[0].text, W("Два HintMessage'а имеют имя plain"));
}

TEST_F(GameInfoTest, LoadingTwiceKeepsTheFirstRecords) {
  Write("hints.xml", kHints);
  info_.LoadHintMessages("hints.xml");
  // The new file redefines "full", but the record from the first load stays, so onlyOkButton is
  // still false.
  Write("hints.xml", R"(<M><Message id="full" onlyOkButton="true" needDrawPalka="true"/></M>)");
  info_.LoadHintMessages("hints.xml");
  EXPECT_FALSE(info_.getHintMessage("full").onlyOkButton);
  info_.LoadHintMessages("missing.xml");  // reported, nothing else happens
  EXPECT_TRUE(info_.hasHintMessage("both"));
}

TEST_F(GameInfoTest, ShownHintsBelongToEachPlayer) {
  info_.LoadGameInfo();
  info_.AddNewPlayer("a");
  // The mark goes to the active player, which AddNewPlayer has just made "a".
  info_.AddShowedHint("tip");
  info_.AddNewPlayer("b");
  EXPECT_FALSE(info_.isHintShowed("tip"));
  info_.setActivePlayer("a");
  EXPECT_TRUE(info_.isHintShowed("tip"));
  // The clear affects only the active player, "a".
  info_.ClearShowedHints();
  EXPECT_FALSE(info_.isHintShowed("tip"));
}

}  // namespace
