// The level decorations: their file form read and written back per kind, the objects the
// field keeps, the order and placement it draws them in, and the kinds' own animation.
#include <gtest/gtest.h>

#include <cmath>

#include "fieldview/FieldDrawSupport.h"
#include "fieldview/Ryushka.h"
#include "fieldview/RyushkaKinds.h"
#include "kernel/Input.h"
#include "platform/Random.h"
#include "render/RenderTestSupport.h"
#include "render/ResourceManager.h"

namespace {

using field_test::FieldDrawTest;

// Stream printing writes the node on one line with no indentation or newlines, so the result can
// be compared directly with the one-line forms the tests write.
std::string Printed(const TiXmlNode& node) {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  node.Accept(&printer);
  return printer.CStr();
}

// Parses with the legacy encoding and records a failure on any parse error, but still returns
// whatever root it found; nullptr when there is no root element.
std::unique_ptr<TiXmlElement> Parsed(const std::string& xml) {
  TiXmlDocument document;
  document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  EXPECT_FALSE(document.Error()) << xml;
  // The root is cloned because the local document owns it and is destroyed on return; the caller
  // owns the clone.
  return std::unique_ptr<TiXmlElement>(document.RootElement() ? document.RootElement()->Clone()->ToElement() : nullptr);
}

// Writes one flat-coloured PNG per picture into the test folder, lists them all in a resource file
// and loads it; decorations made through Make live in objects until TearDown.
class RyushkaTest : public FieldDrawTest {
 protected:
  void SetUp() override {
    FieldDrawTest::SetUp();
    std::string list = "<Resources><Textures2D>";
    // Each picture is a w x h RGBA PNG of one colour, listed in group "Ryushki" with
    // upload="false"; Make uploads a decoration's textures itself.
    auto picture = [&](const std::string& id, int w, int h) {
      render_test::WritePng(folder + "/" + id + ".png", render_test::Flat(w, h, 10, 20, 30), PNG_COLOR_TYPE_RGBA);
      list += "<texture2D id=\"" + id + "\" path=\"" + id + ".png\" group=\"Ryushki\" upload=\"false\"/>";
    };
    // The sizes matter: Pic33 has an odd width, so centring it rounds, and Cave 64 x 64 with Eyes
    // 16 x 8 fixes where the eyes rest in EyesTest.
    picture("Pic33", 33, 20);
    picture("Sq", 16, 16);
    picture("Light", 33, 20);
    picture("Cave", 64, 64);
    picture("Eyes", 16, 8);
    picture("Face", 32, 32);
    picture("Leaf", 8, 8);
    picture("Lava", 16, 8);
    list += "</Textures2D></Resources>";
    Write("Resources.xml", list);
    GetResourceManager().Load("Resources.xml");
    // The pointer starts at the origin, so the kinds that react to it begin in the same state in
    // every test.
    Mouse().x = 0, Mouse().y = 0;
    // Seeds the decorations' own random stream, so random paths, blinks and flicker repeat from
    // run to run.
    SeedRyushkaRandom(7);
  }
  void TearDown() override {
    // The decorations are destroyed first, while the resource manager still holds the textures
    // they were given.
    objects.clear();
    GetResourceManager().ReleaseAll();
    FieldDrawTest::TearDown();
  }

  // Returns nullptr when the text has no root or the factory rejects it; otherwise uploads the
  // object's textures and keeps ownership, so the pointer stays valid until TearDown.
  Ryushka* Make(const std::string& xml) {
    std::unique_ptr<TiXmlElement> element = Parsed(xml);
    if (!element) return nullptr;
    std::unique_ptr<Ryushka> object = RyushkaFactory(*element);
    if (!object) return nullptr;
    object->UploadTextures();
    objects.push_back(std::move(object));
    return objects.back().get();
  }
  template <class Kind>
  Kind* MakeKind(const std::string& xml) {
    // The cast gives nullptr both for a rejected element and for one of another kind; the failure
    // is recorded and nullptr returned, so callers still ASSERT before using it.
    Kind* kind = dynamic_cast<Kind*>(Make(xml));
    EXPECT_NE(nullptr, kind) << xml;
    return kind;
  }
  // Save appends the object's element to a scratch parent; an empty string means Save wrote no
  // element.
  std::string Saved(const Ryushka& object) {
    TiXmlElement parent("Ryushki");
    object.Save(parent);
    return parent.FirstChildElement() ? Printed(*parent.FirstChildElement()) : "";
  }
  Texture2D* Named(const std::string& id) { return GetResourceManager().FindTexture2D(id); }
  // Only the recorded quads drawn with that picture's texture, so other draws do not disturb
  // counts.
  std::vector<Quad> QuadsOf(const std::string& id) { return QuadsWith(Named(id)); }

  std::vector<std::unique_ptr<Ryushka>> objects;
};

// Every kind written in its full form (every attribute in its writing order) reads and writes
// back the same text: centres, '#' as given, own attributes and children.
TEST_F(RyushkaTest, EveryKindWritesBackWhatItRead) {
  const char* const forms[] = {
      R"(<StaticImage name="s" zLevel="2" angle="12.5" scale="0.75" xmirror="1"><Texture name="#Pic33" /><Position x="100" y="50" /></StaticImage>)",
      R"(<TestRyushka name="t" zLevel="1" angle="0" scale="1" xmirror="0"><Texture name="Pic33" /><Position x="-7" y="3" /></TestRyushka>)",
      R"(<Turtle name="u" zLevel="3" angle="0" scale="1" xmirror="0"><Texture name="#Sq" /><Position x="10" y="20" /></Turtle>)",
      R"(<FlyImage name="f" zLevel="1" angle="0" scale="1" xmirror="0" speed="1.5" amplitude="4"><Texture name="#Sq" /><Position x="8" y="8" /></FlyImage>)",
      R"(<FlagImage name="g" zLevel="1" angle="0" scale="1" xmirror="0" steps="4" freq="2" ampl="3" period="5"><Texture name="#Pic33" /><Position x="50" y="50" /></FlagImage>)",
      R"(<LampImage name="l" zLevel="4" angle="0" scale="1" xmirror="0"><Texture name="#Pic33" /><LightTexture name="Light" /><Position x="16" y="10" /></LampImage>)",
      R"(<EffectsStaticImage name="e" zLevel="1" angle="0" scale="1" xmirror="0"><Texture name="#Sq" /><Position x="8" y="8" /></EffectsStaticImage>)",
      R"(<TreeImage name="r" zLevel="-1" angle="0" scale="1" xmirror="0"><Texture name="#Pic33" /><Position x="16" y="10" /><Leaf texture="#Leaf" x="-3" y="4" cx="1" cy="-2" angle="15" /><Leaf texture="Leaf" x="0" y="0" cx="0" cy="0" angle="0" /></TreeImage>)",
      R"(<LavaImage name="v" zLevel="-3" angle="0" scale="1" xmirror="0"><Texture name="#Pic33" /><Position x="16" y="10" /><Lava speed="1.5" scale="2"><LavaTexture name="#Lava" /><Path><Key x="-10" y="0.5" h="4" /><Key x="10" y="-1" h="6" /></Path></Lava></LavaImage>)",
      R"(<Peshera name="p" zLevel="-2" angle="0" scale="0.6" xmirror="1"><BGTexture name="#Cave" /><EyesTexture name="#Eyes" /><Position x="100" y="100" /></Peshera>)",
      R"(<AnimalEyes name="a" zLevel="-1" angle="5" scale="1" xmirror="0"><BGTexture name="#Cave" /><EyesTexture name="Eyes" /><FaceTexture name="#Face" /><Position x="32" y="32" /><EyesOffset x="4" y="-6" /></AnimalEyes>)",
  };
  for (const char* form : forms) {
    Ryushka* object = Make(form);
    ASSERT_NE(nullptr, object) << form;
    // The comparison is on exact text, so attribute order, the '#' prefix on texture names, and
    // the children and their order must all survive the round trip.
    EXPECT_EQ(form, Saved(*object));
  }
  // A 33-pixel picture at x 100 keeps the corner 84.
  EXPECT_EQ(84, objects[0]->GetPosition().x);
  // Pic33 is 20 pixels high, so centre y 50 gives corner 50 - 10 = 40; an even height needs no
  // rounding.
  EXPECT_EQ(40, objects[0]->GetPosition().y);
}

// Common attributes left out are written anyway: zLevel 1, angle 0, scale 1, xmirror 0.
TEST_F(RyushkaTest, AbsentCommonAttributesTakeTheirDefaultsAndAreWritten) {
  Ryushka* object = Make(R"(<StaticImage name="s"><Texture name="Sq" /><Position x="8" y="8" /></StaticImage>)");
  ASSERT_NE(nullptr, object);
  EXPECT_EQ(1, object->zLevel);
  EXPECT_EQ(R"(<StaticImage name="s" zLevel="1" angle="0" scale="1" xmirror="0"><Texture name="Sq" /><Position x="8" y="8" /></StaticImage>)",
            Saved(*object));
  // The flag's amplitude and period default from the picture.
  FlagImage* flag = MakeKind<FlagImage>(R"(<FlagImage name="g" freq="2"><Texture name="#Pic33" /><Position x="50" y="50" /></FlagImage>)");
  ASSERT_NE(nullptr, flag);
  // Pic33 is 20 high and 33 wide: ampl defaults to 0.4 * 20 = 8, period to 33 * 0.3184713, about
  // 10.51, and a missing steps is 0.
  EXPECT_FLOAT_EQ(0.4f * 20, flag->ampl);
  EXPECT_FLOAT_EQ(33 * 0.3184713f, flag->period);
  EXPECT_EQ(0, flag->steps);
}

// Unknown kinds (letter case counts) give nothing; missing required parts skip the object
// with a log line; neither stops the list.
TEST_F(RyushkaTest, BadElementsAreSkipped) {
  // In order: a lower-case kind name, no Texture, an empty texture name, no Position x, a FlyImage
  // without speed, a LampImage without LightTexture, AnimalEyes without EyesOffset, and a Peshera
  // without EyesTexture.
  const char* const skipped[] = {
      R"(<staticimage name="s"><Texture name="Sq" /><Position x="8" y="8" /></staticimage>)",
      R"(<StaticImage name="noTexture"><Position x="8" y="8" /></StaticImage>)",
      R"(<StaticImage name="emptyTexture"><Texture name="" /><Position x="8" y="8" /></StaticImage>)",
      R"(<StaticImage name="noX"><Texture name="Sq" /><Position y="8" /></StaticImage>)",
      R"(<FlyImage name="noSpeed" amplitude="3"><Texture name="Sq" /><Position x="8" y="8" /></FlyImage>)",
      R"(<LampImage name="noLight"><Texture name="Sq" /><Position x="8" y="8" /></LampImage>)",
      R"(<AnimalEyes name="noOffset"><BGTexture name="Cave" /><EyesTexture name="Eyes" /><FaceTexture name="Face" /><Position x="8" y="8" /></AnimalEyes>)",
      R"(<Peshera name="noEyes"><BGTexture name="Cave" /><Position x="8" y="8" /></Peshera>)",
  };
  for (const char* xml : skipped) EXPECT_EQ(nullptr, Make(xml)) << xml;
  // The log line names the skipped object; only the FlyImage's is checked.
  EXPECT_NE(std::string::npos, LogText().find("noSpeed"));

  // In a level: the field keeps the good ones in order.
  GameField& field = FieldWithLevel(
      {"..", ".."}, "",
      "<Ryushki>" + std::string(skipped[0]) +
          R"(<StaticImage name="a"><Texture name="Sq" /><Position x="8" y="8" /></StaticImage>)" + skipped[1] +
          R"(<Turtle name="b"><Texture name="Sq" /><Position x="8" y="8" /></Turtle></Ryushki>)");
  // The unknown kind and the object without a texture sit between and before the good ones; the
  // field keeps only a and b, in the order listed.
  ASSERT_EQ(2u, field.ryushki.size());
  EXPECT_EQ("a", field.ryushki[0]->name);
  EXPECT_EQ("b", field.ryushki[1]->name);
  // A tree leaf or a lava stream without its texture is left out; the picture stays.
  TreeImage* tree = MakeKind<TreeImage>(R"(<TreeImage name="r"><Texture name="Sq" /><Position x="8" y="8" /><Leaf x="1" /><Leaf texture="Leaf" /></TreeImage>)");
  ASSERT_NE(nullptr, tree);
  // The first Leaf has no texture attribute and is dropped; the second is kept though it gives no
  // position or angle.
  EXPECT_EQ(1u, tree->leaves.size());
  LavaImage* lava = MakeKind<LavaImage>(R"(<LavaImage name="v"><Texture name="Sq" /><Position x="8" y="8" /><Lava speed="1" scale="1"><Path /></Lava></LavaImage>)");
  ASSERT_NE(nullptr, lava);
  // The Lava child has no LavaTexture, so no stream is made, but the LavaImage itself is still
  // built.
  EXPECT_TRUE(lava->streams.empty());
}

// A level's decorations are written back unchanged when the level is saved.
TEST_F(RyushkaTest, ALevelSavesItsDecorationsUnchanged) {
  const std::string ryushki =
      R"(<Ryushki><StaticImage name="s" zLevel="2" angle="12.5" scale="0.75" xmirror="1"><Texture name="#Pic33" /><Position x="100" y="50" /></StaticImage>)"
      R"(<Peshera name="p" zLevel="-2" angle="0" scale="0.6" xmirror="1"><BGTexture name="#Cave" /><EyesTexture name="#Eyes" /><Position x="100" y="100" /></Peshera></Ryushki>)";
  GameField& field = FieldWithLevel({"...", "..."}, "", ryushki);
  ASSERT_EQ(2u, field.ryushki.size());
  // SaveLevel("test") writes level.xml, which is read back to find the Level element's Ryushki
  // child.
  ASSERT_TRUE(field.levelFile.SaveLevel("test"));
  TiXmlDocument saved;
  ASSERT_TRUE(LoadXmlFile(saved, "level.xml"));
  const TiXmlElement* level = saved.RootElement()->FirstChildElement("Level");
  ASSERT_NE(nullptr, level);
  ASSERT_NE(nullptr, level->FirstChildElement("Ryushki"));
  // The whole Ryushki element must print exactly as given: same objects, same order, '#' prefixes,
  // the odd width's centre and the mirror flag.
  EXPECT_EQ(ryushki, Printed(*level->FirstChildElement("Ryushki")));
}

// Decorations draw from their own stream: a dressed level deals and plays the same chips.
TEST_F(RyushkaTest, DecorationsLeaveTheGameGeneratorAlone) {
  const std::string ryushki =
      R"(<Ryushki><Turtle name="u"><Texture name="Sq" /><Position x="8" y="8" /></Turtle>)"
      R"(<LampImage name="l"><Texture name="Pic33" /><LightTexture name="Light" /><Position x="16" y="10" /></LampImage>)"
      R"(<FlyImage name="f" speed="1" amplitude="2"><Texture name="Sq" /><Position x="8" y="8" /></FlyImage>)"
      R"(<Peshera name="p"><BGTexture name="Cave" /><EyesTexture name="Eyes" /><Position x="100" y="100" /></Peshera></Ryushki>)";
  // The game generator is reseeded to 5 before each field is built; equal next values mean that
  // reading and setting up the four decorations drew nothing from it.
  Random::Seed(5);
  FieldWithLevel({"000", "111"});
  const int bare = Random::Next();
  Random::Seed(5);
  GameField& field = FieldWithLevel({"000", "111"}, "", ryushki);
  ASSERT_EQ(4u, field.ryushki.size());
  EXPECT_EQ(bare, Random::Next());
  // expected is the first value after seed 5, so after 200 updates of half a second each it is
  // still next only if no Update touched the game generator.
  Random::Seed(5);
  const int expected = Random::Next();
  Random::Seed(5);
  for (int i = 0; i < 200; ++i)
    for (auto& object : field.ryushki) object->Update(0.5f);
  EXPECT_EQ(expected, Random::Next());
}

// All of z -4 before any of -3 and so on, list order within a level; 0 and 5 never drawn.
TEST_F(RyushkaTest, TheFieldDrawsByLayerThenListOrder) {
  // Each decoration is named after its picture and drawn at (8, 8) with the given layer, so the
  // recorded textures give the draw order.
  auto item = [](const char* texture, int z) {
    return std::string("<StaticImage name=\"") + texture + "\" zLevel=\"" + std::to_string(z) +
           "\"><Texture name=\"" + texture + "\" /><Position x=\"8\" y=\"8\" /></StaticImage>";
  };
  GameField& field = FieldWithLevel({".."}, "",
                                    "<Ryushki>" + item("Sq", 2) + item("Leaf", -1) + item("Cave", 1) +
                                        item("Eyes", -4) + item("Face", 0) + item("Lava", 5) +
                                        item("Pic33", 1) + "</Ryushki>");
  // All seven are loaded, including the layers 0 and 5 that neither draw call below covers.
  ASSERT_EQ(7u, field.ryushki.size());
  // Draws recorded while the field was built are dropped, so only the two layer ranges below
  // count.
  recorder->draws.clear();
  // Both ends of a range are drawn: -4 and -1 come from the first call, 1 and 2 from the second;
  // Cave comes before Pic33 because both are in layer 1 and Cave is listed first.
  field.view.DrawRyushki(-4, -1);
  field.view.DrawRyushki(1, 4);
  std::vector<TextureHandle> order;
  for (const Quad& q : Quads()) order.push_back(q.texture);
  const std::vector<TextureHandle> expected = {Named("Eyes")->deviceTexture, Named("Leaf")->deviceTexture,
                                               Named("Cave")->deviceTexture, Named("Pic33")->deviceTexture,
                                               Named("Sq")->deviceTexture};
  EXPECT_EQ(expected, order);
}

// Translate to the centre, scale, mirror, rotate, translate back: a corner of the picture
// lands at c + s * mirror(rotate(p - c)).
TEST_F(RyushkaTest, PlacementMirrorsAfterRotating) {
  // Sq is 16 x 16, so its centre is (100, 60) and its corners are 8 away on each axis.
  Ryushka* object = Make(R"(<StaticImage name="s" angle="30" scale="2" xmirror="1"><Texture name="Sq" /><Position x="100" y="60" /></StaticImage>)");
  ASSERT_NE(nullptr, object);
  recorder->draws.clear();
  DrawRyushka(*object);
  const std::vector<Quad> quads = QuadsOf("Sq");
  ASSERT_EQ(1u, quads.size());
  const float a = 30.0f * 3.14159265f / 180.0f;
  // The picture's lower-left corner (92, 52) is (-8, -8) from the centre (100, 60).
  const float rx = -8 * std::cos(a) + 8 * std::sin(a), ry = -8 * std::sin(a) - 8 * std::cos(a);
  // The mirror negates x after the rotation, then scale 2 and the centre are applied: about
  // (105.86, 38.14).
  const float ex = 100 + 2 * -rx, ey = 60 + 2 * ry;
  bool found = false;
  // Any of the quad's four vertices may match, so the order in which the quad stores its corners
  // does not matter.
  for (const DrawVertex& v : quads[0].v) found = found || (std::fabs(v.x - ex) < 0.01f && std::fabs(v.y - ey) < 0.01f);
  EXPECT_TRUE(found) << "expected a corner at " << ex << ", " << ey;
}

class EyesTest : public RyushkaTest {
 protected:
  // A cave with 64 x 64 background and 16 x 8 eyes at corner (0, 0): the eyes rest at
  // (8 + 95, 4 + 115). Without a field the pointer is in view space.
  Peshera* Cave() {
    Peshera* cave = MakeKind<Peshera>(R"(<Peshera name="p"><BGTexture name="Cave" /><EyesTexture name="Eyes" /><Position x="32" y="32" /></Peshera>)");
    // Centre 32 of a 64-wide background gives corner x 0.
    EXPECT_EQ(0, cave->x);
    EXPECT_FLOAT_EQ(103.0f, cave->RestX());
    EXPECT_FLOAT_EQ(119.0f, cave->RestY());
    return cave;
  }
  void PointerAt(float x, float y) {
    // Turns a y-up view point into mouse coordinates counted from the top of a 600-pixel view,
    // truncating to whole pixels.
    Mouse().x = int(x);
    Mouse().y = 600 - int(y);
  }
};

TEST_F(EyesTest, EyesNearAndScaleByPointerDistance) {
  Peshera* cave = Cave();
  ASSERT_NE(nullptr, cave);
  struct Case {
    float dx;
    bool near;
    float scale;
  };
  // Near holds only below a distance of 80 (79 near, 80 not); the target scale is 0.65 + dx *
  // 0.003500175, capped at 1: 80 gives about 0.930, and 100 gives 1.0000175, capped to 1.
  for (const Case& c : {Case{80, false, 0.65f + 80 * 0.003500175f}, Case{79, true, 0.65f + 79 * 0.003500175f},
                        Case{100, false, 1.0f}, Case{0, true, 0.65f}}) {
    // The pointer moves along x alone, so its distance from the rest point is exactly dx.
    PointerAt(103 + c.dx, 119);
    recorder->draws.clear();
    cave->Draw();
    EXPECT_EQ(c.near, cave->near) << c.dx;
    EXPECT_NEAR(std::min(1.0f, c.scale), cave->targetScale, 1e-5f) << c.dx;
    const std::vector<Quad> eyes = QuadsOf("Eyes");
    ASSERT_EQ(1u, eyes.size());
    // The drawn eyes are the 16-pixel width times the same scale.
    EXPECT_NEAR(16 * std::min(1.0f, c.scale), eyes[0].Width(), 0.01f);
  }
  // Closed: the background alone, nothing followed.
  cave->closed = true;
  // near is cleared by hand and must stay false: a closed cave draws its background alone and
  // leaves near as it was.
  cave->near = false;
  PointerAt(103, 119);
  recorder->draws.clear();
  cave->Draw();
  EXPECT_EQ(1u, QuadsOf("Cave").size());
  EXPECT_TRUE(QuadsOf("Eyes").empty());
  EXPECT_FALSE(cave->near);
}

// In a field the eyes look through that field's camera, whichever field was made last.
TEST_F(EyesTest, ACaveInAFieldFollowsThePointerThroughThatFieldsCamera) {
  GameField& shown = MakeField();
  std::unique_ptr<TiXmlElement> element =
      Parsed(R"(<Peshera name="p"><BGTexture name="Cave" /><EyesTexture name="Eyes" /><Position x="32" y="32" /></Peshera>)");
  ASSERT_NE(nullptr, element);
  // AddRyushka puts the object into the field's ryushki, where it takes that field's camera.
  shown.levelFile.AddRyushka(RyushkaFactory(*element));
  ASSERT_EQ(1u, shown.ryushki.size());
  auto* cave = dynamic_cast<Peshera*>(shown.ryushki.back().get());
  ASSERT_NE(nullptr, cave);
  shown.scrollX = 200.0f;
  shown.scrollY = 100.0f;
  // A second field with no scroll is made afterwards; the cave must still use the first field's
  // scroll of (200, 100).
  GameField& later = MakeField();
  later.scrollX = later.scrollY = 0.0f;
  // The eyes rest at (103, 119) in field space: on the screen at (103 - 200, 119 - 100 + 44).
  PointerAt(-97, 63);
  cave->Draw();
  EXPECT_TRUE(cave->near);
  // The pointer lands exactly on the rest point, so the distance is 0 and the scale the minimum
  // 0.65.
  EXPECT_NEAR(0.65f, cave->targetScale, 1e-5f);
  // Out of the field the same pointer is far off.
  cave->camera = nullptr;
  cave->Draw();
  EXPECT_FALSE(cave->near);
}

TEST_F(EyesTest, ANearPointerCutsALongOpenIntervalAndEyesBlink) {
  Peshera* cave = Cave();
  ASSERT_NE(nullptr, cave);
  // near is set by hand, so Update takes its near path without a Draw having measured the pointer.
  cave->near = true;
  cave->blinkInterval = 5.0f;
  cave->Update(3.01f);
  // Cut to 0, so the same update closed the eyes with a short near blink.
  EXPECT_TRUE(cave->closed);
  EXPECT_GE(cave->blinkInterval, 0.03f);
  EXPECT_LT(cave->blinkInterval, 0.1f);
}

TEST_F(EyesTest, AClosedAnimalShowsItsFaceAlone) {
  AnimalEyes* owl = MakeKind<AnimalEyes>(R"(<AnimalEyes name="a"><BGTexture name="Cave" /><EyesTexture name="Eyes" /><FaceTexture name="Face" /><Position x="32" y="32" /><EyesOffset x="4" y="-6" /></AnimalEyes>)");
  ASSERT_NE(nullptr, owl);
  // Closed, the face is drawn and the eyes are not; open, the eyes are drawn once.
  owl->closed = true;
  recorder->draws.clear();
  owl->Draw();
  EXPECT_EQ(1u, QuadsOf("Face").size());
  EXPECT_TRUE(QuadsOf("Eyes").empty());
  owl->closed = false;
  recorder->draws.clear();
  owl->Draw();
  EXPECT_EQ(1u, QuadsOf("Eyes").size());
}

TEST_F(RyushkaTest, TurtleHidesWhilePausedAndFacesZeroAtTheEnd) {
  Turtle* turtle = MakeKind<Turtle>(R"(<Turtle name="u"><Texture name="Sq" /><Position x="100" y="100" /></Turtle>)");
  ASSERT_NE(nullptr, turtle);
  // The path's key count is random within 10 to 14; the fade curve has two keys per path key plus
  // two.
  EXPECT_GE(int(turtle->pathX.Keys().size()), 10);
  EXPECT_LE(int(turtle->pathX.Keys().size()), 14);
  EXPECT_EQ(2 * turtle->pathX.Keys().size() + 2, turtle->pathFade.Keys().size());
  // Just short of the trip's end the heading is already 0.
  turtle->time = 1.0f - 0.0005f;
  EXPECT_EQ(0.0f, turtle->Heading());
  // The trip ends in a pause: nothing drawn until the clock is back at 0.
  turtle->Update(1.0f);
  EXPECT_LT(turtle->time, -0.05f + 1e-6f);
  recorder->draws.clear();
  turtle->Draw();
  EXPECT_TRUE(QuadsOf("Sq").empty());
  // Mid-trip it draws additively and gives the pass colour back.
  turtle->time = 0.5f;
  // A half-transparent pass colour is set to check that Draw restores it.
  device.SetColorWord(0x80FFFFFF);
  recorder->draws.clear();
  turtle->Draw();
  const std::vector<Quad> quads = QuadsOf("Sq");
  ASSERT_EQ(1u, quads.size());
  // The destination blend One is additive drawing.
  EXPECT_EQ(uint32_t(Blend::One), quads[0].destBlend);
  EXPECT_EQ(0x80FFFFFFu, device.GetColor());
}

TEST_F(RyushkaTest, HeadingsFollowTheQuadrantsWithoutDividingByZero) {
  // A zero direction gives 0 rather than dividing by zero; the others measure from +y toward +x:
  // (1, 0) is pi/2, (-1, 0) is -pi/2, (0, -1) is pi.
  EXPECT_EQ(0.0f, RyushkaHeading(0.0f, 0.0f));
  EXPECT_NEAR(1.5708f, RyushkaHeading(1.0f, 0.0f), 1e-4f);
  EXPECT_NEAR(-1.5708f, RyushkaHeading(-1.0f, 0.0f), 1e-4f);
  EXPECT_NEAR(3.14159f, RyushkaHeading(0.0f, -1.0f), 1e-4f);
  // (1, -1) is 3 pi/4, about 2.356; adding pi/2 gives about 3.927, the value compared.
  EXPECT_NEAR(3.14159f + 0.7854f, RyushkaHeading(1.0f, -1.0f) + 1.5708f, 1e-3f);
}

TEST_F(RyushkaTest, FlagWavesFromItsFixedEdgeAndNoStepsDrawNothing) {
  FlagImage* flag = MakeKind<FlagImage>(R"(<FlagImage name="g" steps="4" freq="2"><Texture name="Pic33" /><Position x="50" y="50" /></FlagImage>)");
  ASSERT_NE(nullptr, flag);
  // Four steps give five columns of two vertices, 10 vertices in all, and two triangles a step, 8.
  ASSERT_EQ(10u, flag->mesh.vertices.size());
  EXPECT_EQ(8, flag->mesh.primitiveCount);
  // With phase 0 and one update of 0.25, the free edge's offset can be worked out from freq,
  // period and ampl alone.
  flag->phase = 0.0f;
  flag->Update(0.25f);
  // Column 0 stays; the free edge swings by ampl at most.
  EXPECT_FLOAT_EQ(20.0f - 10.0f, flag->mesh.vertices[0].y);
  // Vertex 9 is the last column's: its y is -10 moved by sin(freq * time + period * 3.14) times
  // ampl, here ampl 8.
  const float o = std::sin(2.0f * 0.25f + flag->period * 3.14f) * flag->ampl;
  EXPECT_NEAR(o - 10.0f, flag->mesh.vertices[9].y, 1e-4f);

  FlagImage* still = MakeKind<FlagImage>(R"(<FlagImage name="h" steps="0" freq="2"><Texture name="Pic33" /><Position x="50" y="50" /></FlagImage>)");
  ASSERT_NE(nullptr, still);
  // With no steps there is no mesh to draw: even after an update and a flush nothing is recorded.
  still->Update(1.0f);
  recorder->draws.clear();
  still->Draw();
  device.Flush();
  EXPECT_TRUE(recorder->draws.empty());
}

TEST_F(RyushkaTest, EffectAlphaFadesWithThePointerAndIsClamped) {
  EffectsStaticImage* torch = MakeKind<EffectsStaticImage>(R"(<EffectsStaticImage name="e"><Texture name="Sq" /><Position x="8" y="8" /></EffectsStaticImage>)");
  ASSERT_NE(nullptr, torch);
  // The top edge's centre is (8, 16).
  EXPECT_FLOAT_EQ(1.0f, torch->AlphaAt(Point(8, 16), 50));
  EXPECT_FLOAT_EQ(0.0f, torch->AlphaAt(Point(58, 16), 50));
  EXPECT_FLOAT_EQ(0.0f, torch->AlphaAt(Point(8, 116), 50));
  // 25 of the 50 gives 0.75, not 0.5, so the fall with distance is not linear.
  EXPECT_FLOAT_EQ(0.75f, torch->AlphaAt(Point(8, 41), 50));
}

TEST_F(RyushkaTest, LampLightFlickersWithinItsCurve) {
  LampImage* lamp = MakeKind<LampImage>(R"(<LampImage name="l"><Texture name="Pic33" /><LightTexture name="Light" /><Position x="16" y="10" /></LampImage>)");
  ASSERT_NE(nullptr, lamp);
  // Thirty updates of 0.37 seconds cross many flicker periods; at every one the phase stays within
  // [0, 1], the light's alpha at least 120, and the device colour is white again after the draw.
  for (int i = 0; i < 30; ++i) {
    lamp->Update(0.37f);
    EXPECT_GE(lamp->phase, 0.0f);
    EXPECT_LE(lamp->phase, 1.0f);
    recorder->draws.clear();
    lamp->Draw();
    const std::vector<Quad> light = QuadsOf("Light");
    ASSERT_EQ(1u, light.size());
    EXPECT_GE(light[0].Alpha(), 120);
    EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
  }
}

}  // namespace
