// The cut-scenes' layer sets over the recording device: reading, each kind's defaults,
// showing and hiding at draw time, the placing transform, mirroring and blending, the
// symbol cells, the effect's finish and reset and the fairy's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "CutSceneTestSupport.h"
#include "render/ParticleEffect.h"

namespace {

using cutscene_test::CutSceneFixture;

// The fixture registers the test pictures: Back at 500 x 340 and Prop at 100 x 50 in group G1,
// Anim as 4 frames of 16 x 16, and the symbol sheet at 1024 x 512 in group Field.
class LayerSetTest : public CutSceneFixture {
 protected:
  void SetUp() override {
    CutSceneFixture::SetUp();
    Picture("Back", 500, 340, "G1");
    Picture("Prop", 100, 50, "G1");
    Frames("Anim", 4, 16, 16);
    Picture("ReceiversSymbols", 1024, 512, "Field");
  }
  // The corners of the quads drawn since the last call, through their transforms.
  std::vector<std::pair<float, float>> Corners() {
    std::vector<std::pair<float, float>> out;
    for (const auto& draw : Draws())
      for (size_t i = 0; i < draw.vertices.size(); ++i) {
        float x, y, z;
        // Each vertex is taken through its draw's transform, and only x and y are kept.
        draw.WorldPosition(i, x, y, z);
        out.push_back({x, y});
      }
    return out;
  }
};

// Some elements are kept with a null part. An Effect without "effect" is kept this way. An
// Animation, Symbol, Faerie or sized Texture that lacks a needed attribute is dropped and logged.
// A Texture with no name, and an unknown element, are dropped too.
TEST_F(LayerSetTest, ReadsKindsInOrderWithTheirDefaultsAndSkipsWhatItCannotBuild) {
  auto set = LoadSet(R"(
    <Layer name="A">
      <Texture name="Back" texture="#Back"/>
      <Texture name="Plain" width="60" height="20"/>
      <Texture name="File" texture="pictures\x-64x32.png"/>
      <Texture texture="#Prop"/>
      <Sprite name="Unknown"/>
      <Effect name="Fx" effect="TestFx"/>
      <Effect name="Empty"/>
      <Animation name="Anim" animation="Anim"/>
      <Animation name="NoAnim"/>
      <Symbol name="Sym" startFrame="7"/>
      <Symbol name="NoStart"/>
      <Faerie name="Fairy" x="12" y="34"/>
      <Faerie name="NoY" x="12"/>
      <Texture name="NoSize" width="10"/>
    </Layer>
    <Layer name="B"/>
    <Layer name="A"/>)");
  EXPECT_EQ(set->name, "S");
  ASSERT_EQ(set->layers.size(), 3u);
  // The first layer of a name wins.
  EXPECT_EQ(set->getLayer("A"), set->layers[0].get());
  EXPECT_EQ(set->getLayer("a"), nullptr);
  EXPECT_EQ(set->getLayer("C"), nullptr);

  AnimLayer& a = *set->layers[0];
  std::vector<std::string> names;
  for (auto& object : a.objects) names.push_back(object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Plain", "File", "Fx", "Empty", "Anim", "Sym",
                                             "Fairy"}));
  auto* back = dynamic_cast<TextureObject*>(a.getObject("Back"));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->named && back->hasTexture);
  // A picture texture is centred on its image: 500 / 2 = 250 and 340 / 2 = 170.
  EXPECT_FLOAT_EQ(back->x, 250.0f);
  EXPECT_FLOAT_EQ(back->y, 170.0f);
  EXPECT_EQ(back->texture->linearFilter, 1);
  EXPECT_EQ(back->texture->clampAddress, 1);
  auto* plain = dynamic_cast<TextureObject*>(a.getObject("Plain"));
  EXPECT_FALSE(plain->hasTexture);
  // A plain rectangle is centred on its own size: 60 / 2 = 30 and 20 / 2 = 10.
  EXPECT_FLOAT_EQ(plain->x, 30.0f);
  EXPECT_FLOAT_EQ(plain->y, 10.0f);
  auto* file = dynamic_cast<TextureObject*>(a.getObject("File"));
  EXPECT_TRUE(file->hasTexture && !file->named);
  // The path is stored as written, backslash included.
  EXPECT_EQ(file->textureName, "pictures\\x-64x32.png");
  EXPECT_TRUE(resources.calls.empty()) << "a file picture loads when it shows";
  EXPECT_TRUE(dynamic_cast<EffectObject*>(a.getObject("Fx"))->effect);
  EXPECT_FALSE(dynamic_cast<EffectObject*>(a.getObject("Empty"))->effect);
  // The key count is the 4 frames registered for Anim in SetUp.
  EXPECT_EQ(dynamic_cast<AnimationObject*>(a.getObject("Anim"))->animation->keys, 4);
  EXPECT_EQ(dynamic_cast<SymbolObject*>(a.getObject("Sym"))->startFrame, 7);
  EXPECT_FLOAT_EQ(a.getObject("Fairy")->x, 12.0f);
  EXPECT_FLOAT_EQ(a.getObject("Fairy")->y, 34.0f);

  const std::string log = LogText();
  // Each log line names both the object and the attribute it lacks.
  for (const char* missing : {"\"NoAnim\" has no \"animation\"", "\"NoStart\" has no \"startFrame\"",
                              "\"NoY\" has no \"y\"", "\"NoSize\" has no \"height\""})
    EXPECT_NE(log.find(missing), std::string::npos) << missing;
  EXPECT_EQ(log.find("Unknown"), std::string::npos) << "an unknown element is skipped quietly";
}

TEST_F(LayerSetTest, HidingAndShowingTakeEffectAtTheNextDraw) {
  auto set = LoadSet(R"(<Layer name="A">
      <Texture name="Back" texture="#Back"/>
      <Texture name="File" texture="x-64x32.png"/>
      <Animation name="Anim" animation="Anim"/>
    </Layer>)");
  AnimLayer& a = *set->layers[0];
  // Reading the set touches no resources. Everything happens at the first draw.
  EXPECT_TRUE(resources.Take().empty());
  a.Draw();
  // The resources are taken in object order: the picture group, then the file, then the animation.
  EXPECT_EQ(resources.Take(), (std::vector<std::string>{"upload group G1", "load x-64x32.png",
                                                        "upload Anim"}));
  EXPECT_TRUE(a.shown);
  LayerObject* file = a.getObject("File");
  // Showing a file picture centres it on its loaded image, at half of 64 x 32.
  EXPECT_FLOAT_EQ(file->x, 32.0f);
  EXPECT_FLOAT_EQ(file->y, 16.0f);
  file->x = 400.0f;  // the script moves it
  a.Draw();
  // Moving an object does not reload it, and a second draw while it is shown changes nothing.
  EXPECT_TRUE(resources.Take().empty()) << "shown once until hidden";

  // Clearing the flag alone releases nothing. The release waits for the next draw.
  a.isVisible = false;
  EXPECT_TRUE(resources.Take().empty()) << "nothing before the draw";
  a.Draw();
  EXPECT_EQ(resources.Take(), (std::vector<std::string>{"release group G1", "release picture",
                                                        "release Anim"}));
  a.Draw();
  EXPECT_TRUE(resources.Take().empty());

  a.isVisible = true;
  a.Draw();
  EXPECT_EQ(resources.Take(), (std::vector<std::string>{"upload group G1", "load x-64x32.png",
                                                        "upload Anim"}));
  // The re-centring overwrites the x of 400 that was set while the picture was shown.
  EXPECT_FLOAT_EQ(file->x, 32.0f) << "a file picture shown again is centred again";
}

// The paths ".\x", "none\..\.\x" and plain "x" give the same shared file, even across layers. Each
// distinct file is loaded once while any of its objects is shown.
TEST_F(LayerSetTest, ObjectsNamingOnePictureFileShareItWhileAnyOfThemShows) {
  auto set = LoadSet(R"(<Layer name="A">
      <Texture name="F1" texture="x-64x32.png"/>
      <Texture name="F2" texture="x-64x32.png"/>
      <Texture name="F3" texture=".\x-64x32.png"/>
      <Texture name="F4" texture="none\..\.\x-64x32.png"/>
      <Texture name="G" texture="y-8x8.png"/>
    </Layer>
    <Layer name="B"><Texture name="F" texture="x-64x32.png"/></Layer>)");
  AnimLayer& a = *set->layers[0];
  AnimLayer& b = *set->layers[1];
  auto fileOf = [](AnimLayer& layer, const char* name) {
    return dynamic_cast<TextureObject*>(layer.getObject(name))->file.get();
  };
  EXPECT_EQ(fileOf(a, "F1"), fileOf(a, "F3"));
  EXPECT_EQ(fileOf(a, "F1"), fileOf(a, "F4"));
  EXPECT_EQ(fileOf(a, "F1"), fileOf(b, "F"));
  EXPECT_NE(fileOf(a, "F1"), fileOf(a, "G"));
  a.Draw();
  EXPECT_EQ(resources.Take(), (std::vector<std::string>{"load x-64x32.png", "load y-8x8.png"}));
  EXPECT_FLOAT_EQ(a.getObject("F3")->x, 32.0f);  // spelt another way, the same file
  b.Draw();
  // B's object shares the file that A has already loaded.
  EXPECT_TRUE(resources.Take().empty()) << "already loaded";
  EXPECT_FLOAT_EQ(b.getObject("F")->y, 16.0f);
  a.isVisible = false;
  a.Draw();
  // The single release is y's picture, because B still shows x.
  EXPECT_EQ(resources.Take(), (std::vector<std::string>{"release picture"})) << "B still shows x";
  b.isVisible = false;
  b.Draw();
  EXPECT_EQ(resources.Take(), (std::vector<std::string>{"release picture"}));
  a.isVisible = true;
  a.Draw();
  // Once both layers have let go of x, showing A again loads both files anew.
  EXPECT_EQ(resources.Take(), (std::vector<std::string>{"load x-64x32.png", "load y-8x8.png"}));
}

TEST_F(LayerSetTest, SetsWithFarMoreLayersOrObjectsThanTheScenesAreRefused) {
  // Builds count layers, each holding the given number of textures. Every texture names its own
  // file.
  const auto layers = [](int count, int objects) {
    std::string body;
    for (int i = 0; i < count; ++i) {
      body += "<Layer name=\"L" + std::to_string(i) + "\">";
      for (int k = 0; k < objects; ++k)
        body += "<Texture name=\"T" + std::to_string(k) + "\" texture=\"f" + std::to_string(k) + "-4x4.png\"/>";
      body += "</Layer>";
    }
    return body;
  };
  const struct {
    int layers, objects;
    const char* reported;  // nullptr: loads
  } cases[] = {
      {LayerSet::kMaxLayers, 2, nullptr},
      {2, LayerSet::kMaxLayerObjects, nullptr},
      {LayerSet::kMaxLayers + 1, 1, "layers; the layer set is not loaded"},
      {2, LayerSet::kMaxLayerObjects + 1, "objects; the layer set is not loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.layers) + " x " + std::to_string(c.objects));
    auto set = LoadSet(layers(c.layers, c.objects));
    // A set exactly at either limit loads in full. One more layer or one more object refuses the
    // whole set: no layers remain, and the log says so.
    if (!c.reported) {
      EXPECT_EQ(size_t(c.layers), set->layers.size());
      EXPECT_EQ(size_t(c.objects), set->layers.back()->objects.size());
      continue;
    }
    EXPECT_TRUE(set->layers.empty());
    EXPECT_NE(LogText().find(c.reported), std::string::npos);
  }
  // Numbers beyond the window's scale read as their fallback.
  auto odd = LoadSet(R"(<Layer name="A">
      <Texture name="Plain" width="1e30" height="nan"/>
      <Symbol name="Sym" startFrame="2147483647"/>
      <Faerie name="Fairy" x="-2147483648" y="inf"/></Layer>)");
  AnimLayer& a = *odd->layers[0];
  // A width of 1e30 with a height of NaN reads as 0.
  EXPECT_FLOAT_EQ(dynamic_cast<TextureObject*>(a.getObject("Plain"))->width, 0.0f);
  EXPECT_EQ(dynamic_cast<SymbolObject*>(a.getObject("Sym"))->startFrame, 0);
  EXPECT_FLOAT_EQ(a.getObject("Fairy")->x, 0.0f);
  EXPECT_FLOAT_EQ(a.getObject("Fairy")->y, 0.0f);
}

TEST_F(LayerSetTest, InvisibleObjectsAreNotDrawnButAdvanceExceptEffects) {
  auto set = LoadSet(R"(<Layer name="A">
      <Texture name="Prop" texture="#Prop"/>
      <Animation name="Anim" animation="Anim"/>
      <Effect name="Fx" effect="TestFx"/>
    </Layer>)");
  AnimLayer& a = *set->layers[0];
  a.Draw();
  // The first draw shows the objects; this call drops their draws from the log.
  Draws();
  for (auto& object : a.objects) object->isVisible = false;
  a.Draw();
  EXPECT_TRUE(Draws().empty());

  auto* anim = dynamic_cast<AnimationObject*>(a.getObject("Anim"));
  auto* fx = dynamic_cast<EffectObject*>(a.getObject("Fx"));
  const float effectTime = fx->effect->time;
  for (auto& object : a.objects) object->Update(0.5f);
  // At 0.7 cycles a second, 0.5 s gives a phase of 0.35.
  EXPECT_FLOAT_EQ(anim->phase, 0.35f);
  // An effect that is not visible does not advance its time, though the animation beside it does.
  EXPECT_FLOAT_EQ(fx->effect->time, effectTime);
  fx->isVisible = true;
  fx->Update(0.5f);
  EXPECT_GT(fx->effect->time, effectTime);

  // 0.7 cycles a second: frame = phase * n, the phase wrapping at 1.
  anim->phase = 0.0f;
  std::vector<int> frames;
  // Each step is an eighth of a cycle, so the phase runs 0, 0.125 .. 0.875. Times 4 frames and
  // rounded down, that gives 0, 0, 1, 1, 2, 2, 3, 3.
  for (int step = 0; step < 8; ++step) {
    frames.push_back(anim->FrameIndex());
    anim->Update(1.0f / 0.7f / 8.0f);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));
  // After eight steps the phase has wrapped and has not grown past 1, allowing for float error.
  EXPECT_LT(anim->phase, 1e-4f + 1.0f);
}

TEST_F(LayerSetTest, EffectFinishThenResetMakesAFreshCopyAtTheObject) {
  auto set = LoadSet(R"(<Layer name="A"><Effect name="Fx" effect="TestFx"/></Layer>)");
  auto* fx = dynamic_cast<EffectObject*>(set->layers[0]->getObject("Fx"));
  fx->Update(2.0f);
  // Finish drops the effect, so the next layer draw records nothing.
  fx->Do("Finish");
  EXPECT_FALSE(fx->effect);
  set->layers[0]->Draw();
  EXPECT_TRUE(Draws().empty());
  fx->x = 77.0f;
  fx->y = 88.0f;
  // Reset builds a new effect at the object's current position, with its time at 0.
  fx->Do("Reset");
  ASSERT_TRUE(fx->effect);
  EXPECT_EQ(fx->effect->emitters.size(), 2u);
  EXPECT_FLOAT_EQ(fx->effect->x, 77.0f);
  EXPECT_FLOAT_EQ(fx->effect->y, 88.0f);
  EXPECT_FLOAT_EQ(fx->effect->time, 0.0f);
  // The colour's alpha reaches every emitter.
  fx->color = Color(255, 255, 255, 51);
  fx->Draw();
  for (const auto& emitter : fx->effect->emitters) EXPECT_FLOAT_EQ(emitter.alphaFactor, 0.2f);
}

TEST_F(LayerSetTest, PlacingTurnsAboutThePivotAndMirrorsAboutIt) {
  auto set = LoadSet(R"(<Layer name="A"><Texture name="Prop" texture="#Prop"/></Layer>)");
  AnimLayer& a = *set->layers[0];
  auto* prop = dynamic_cast<TextureObject*>(a.getObject("Prop"));
  // The first draw shows the picture. Draws() then discards that draw, so Corners sees only the
  // next one.
  a.Draw();
  Draws();
  // Image 100 x 50 on a 128 x 64 texture, centred on (200, 100), scale 2.
  prop->x = 200.0f, prop->y = 100.0f, prop->scale = 2.0f;
  a.Draw();
  std::vector<std::pair<float, float>> c = Corners();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_FLOAT_EQ(c[0].first, 100.0f);   // 200 - 100 * 2 / 2
  EXPECT_FLOAT_EQ(c[0].second, 50.0f);   // 100 - 50 * 2 / 2
  EXPECT_FLOAT_EQ(c[3].first, 356.0f);   // + 128 * 2
  EXPECT_FLOAT_EQ(c[3].second, 178.0f);  // + 64 * 2

  // A half turn about a pivot 10 px right of the centre (20 scaled): the image's centre
  // lands 40 px right of where it was.
  prop->rotX = 10.0f;
  prop->angle = 180.0f;
  a.Draw();
  c = Corners();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NEAR(c[0].first, 340.0f, 1e-3f);  // the lower-left corner turned about (220, 100)
  EXPECT_NEAR(c[0].second, 150.0f, 1e-3f);

  // Mirrored about the pivot: with no turn the image spans 240 - 100 .. 240 + 100, flipped.
  prop->angle = 0.0f;
  // Mirrored, corner 0 sits at 340, and corner 1 lies 256 to its left: the padded texture width of
  // 128 times the scale of 2.
  prop->Do("WrapH");
  a.Draw();
  c = Corners();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NEAR(c[0].first, 340.0f, 1e-3f);
  EXPECT_NEAR(c[1].first, 340.0f - 256.0f, 1e-3f);
  // Alpha changes only the blending; the mirror flags stay set.
  prop->Do("Alpha");
  EXPECT_TRUE(prop->mirrorH) << "nothing clears the mirror";
  prop->Do("WrapV");
  EXPECT_TRUE(prop->mirrorV);
}

TEST_F(LayerSetTest, AdditiveThenAlphaSwitchTheBlendingBackAndPlainRectanglesAreUntextured) {
  auto set = LoadSet(R"(<Layer name="A">
      <Texture name="Prop" texture="#Prop"/><Texture name="Plain" width="10" height="10"/>
    </Layer>)");
  AnimLayer& a = *set->layers[0];
  a.getObject("Prop")->Do("Additive");
  a.Draw();
  // The draws come in object order, Prop first and then Plain.
  std::vector<RecordingRenderBackend::Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  // Additive sets a destination blend of One for Prop only. Plain, drawn after it, is back to
  // normal blending.
  EXPECT_EQ(draws[0].renderStates[size_t(RenderState::DestBlend)], uint32_t(Blend::One));
  EXPECT_NE(draws[1].renderStates[size_t(RenderState::DestBlend)], uint32_t(Blend::One));
  EXPECT_EQ(draws[1].texture, 0u) << "a plain rectangle is drawn without a texture";
  a.getObject("Prop")->Do("Alpha");
  a.Draw();
  draws = Draws();
  ASSERT_FALSE(draws.empty());
  EXPECT_NE(draws[0].renderStates[size_t(RenderState::DestBlend)], uint32_t(Blend::One));
}

TEST_F(LayerSetTest, SymbolRunsThroughFortyCellsOfRowsOfNineteen) {
  auto set = LoadSet(R"(<Layer name="A"><Symbol name="Sym" startFrame="0"/></Layer>)");
  auto* sym = dynamic_cast<SymbolObject*>(set->layers[0]->getObject("Sym"));
  std::set<int> cells;
  // One cycle lasts 1 / 0.7 s. The 400 samples fall in the middle of 400 equal slices of it.
  const float cycle = 1.0f / 0.7f;
  for (int k = 0; k < 400; ++k) {
    sym->time = cycle * (float(k) + 0.5f) / 400.0f;
    cells.insert(sym->Cell());
  }
  EXPECT_EQ(cells.size(), 40u);
  EXPECT_EQ(*cells.begin(), 0);
  EXPECT_EQ(*cells.rbegin(), 39);
  // Half a cell's time into the second cycle gives cell 0 again.
  sym->time = cycle + cycle * 0.5f / 40.0f;
  EXPECT_EQ(sym->Cell(), 0) << "a new cycle starts again";

  // Cell 21 is the third of the second row, rows counted from the sheet's bottom (v = 0).
  sym->startFrame = 21;
  sym->time = 0.0f;
  set->layers[0]->Draw();
  std::vector<DrawVertex> v = Vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0].u, 104.0f / 1024.0f);
  EXPECT_FLOAT_EQ(v[3].u, 156.0f / 1024.0f);
  EXPECT_FLOAT_EQ(v[0].v, 52.0f / 512.0f);
  EXPECT_FLOAT_EQ(v[3].v, 104.0f / 512.0f);
}

TEST_F(LayerSetTest, TheFairySitsWhenShownAndRaisesHerHandOnCommand) {
  auto set = LoadSet(R"(<Layer name="A"><Faerie name="Fairy" x="5" y="6"/></Layer>)");
  // Drawing the object puts the fairy at (0, 0). That is neither this earlier position nor the
  // object's x and y of 5 and 6.
  faerie.SetPosition(300.0f, 300.0f);
  set->layers[0]->Draw();
  EXPECT_FLOAT_EQ(faerie.GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(faerie.GetPosition().y, 0.0f);
  ASSERT_EQ(faerie.Jobs().size(), 1u);
  EXPECT_EQ(faerie.Jobs()[0].animation, "001 Siting  02");
  EXPECT_EQ(faerie.Jobs()[0].loops, -1) << "the seated loop plays without end";
  EXPECT_FLOAT_EQ(faerie.Jobs()[0].time, 2.5f);

  // HandUp queues a single play of the raised-hand animation ahead of the seated loop, which stays
  // queued and still loops.
  set->layers[0]->getObject("Fairy")->Do("HandUp");
  ASSERT_EQ(faerie.Jobs().size(), 2u);
  EXPECT_EQ(faerie.Jobs()[0].animation, "001 Siting   add   01  1");
  EXPECT_FALSE(faerie.Jobs()[0].looped);
  EXPECT_EQ(faerie.Jobs()[0].loops, 1);
  EXPECT_EQ(faerie.Jobs()[1].animation, "001 Siting  02");
  EXPECT_TRUE(faerie.Jobs()[1].looped);
  EXPECT_EQ(faerie.Jobs()[1].loops, -1);
  // Wave adds no job.
  set->layers[0]->getObject("Fairy")->Do("Wave");
  EXPECT_EQ(faerie.Jobs().size(), 2u);
}

}  // namespace
