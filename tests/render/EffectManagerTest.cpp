/*
 * Exercises the particle effect stack. ParticleLibrary reads named particle systems and effects
 * from XML files. EffectList creates effect instances from the library and registers them with an
 * EffectManager, whose Update advances them and removes effects that are finished, unknown or
 * dropped. An effect advances only if it was drawn since the previous update, and one that ends by
 * itself is removed when it goes undrawn. Problems such as unknown names appear as message boxes,
 * which the tests read from the recorded list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ParticleTestSupport.h"
#include "RenderTestSupport.h"
#include "kernel/EffectObserver.h"
#include "kernel/ScriptRunner.h"
#include "platform/Cp1251.h"
#include "render/Effects.h"

namespace {

// "Loop" has ten 0.5-second particles and "Short" five 0.3-second ones; the third system has no
// name.
const char kParticles[] = R"(<ParticleSystems>
  <ParticleSystem name="Loop" numOfParticles="10" lifeInitial="0.5" lifeVariation="0"
                  startTime="0.2"><Param name="alpha" initial="255"/><Param name="size" initial="4"/>
  </ParticleSystem>
  <ParticleSystem name="Short" numOfParticles="5" lifeInitial="0.3" lifeVariation="0">
    <Param name="alpha" initial="255"/><Param name="size" initial="4"/></ParticleSystem>
  <ParticleSystem numOfParticles="7"/>
</ParticleSystems>)";

// "Broken" names a system that does not exist, which produces the one load-time report.
const char kEffects[] = R"(<Effects>
  <Effect name="Looping"><ParticleSystem name="Loop"/></Effect>
  <Effect name="Burst">
    <ParticleSystem name="Short" needStartDeadCounter="true" deadCountTime="0.5"/>
  </Effect>
  <Effect name="Late"><ParticleSystem name="Loop" bornTime="1"/></Effect>
  <Effect name="Broken"><ParticleSystem name="NoSuchSystem"/></Effect>
</Effects>)";

// A version 2 file describes each emitter inline rather than naming a system.
const char kVersionedEffects[] = R"(<Effects version="2">
  <Effect name="Inline">
    <ParticleSystem numOfParticles="3" lifeInitial="1" texture="soft.png" additive="false"
                    needStartDeadCounter="true" deadCountTime="0.25" bornTime="0.5"/>
  </Effect>
</Effects>)";

class EffectTest : public particle_test::SeededRandom {
 protected:
  void SetUp() override {
    SeededRandom::SetUp();
    folder = tempFolder.Path();
    render_test::WriteBytes(folder + "/particles.xml", kParticles);
    render_test::WriteBytes(folder + "/effects.xml", kEffects);
    render_test::WriteBytes(folder + "/versioned.xml", kVersionedEffects);
    ResetShownErrorReports();
    Boxes().clear();
    library.LoadParticles(folder + "/particles.xml");
    library.LoadEffects(folder + "/effects.xml");
    // Boxes raised by loading are kept apart, then the list is cleared so each test sees only the
    // boxes its own steps raise.
    loadBoxes = Boxes();
    Boxes().clear();
    list = std::make_unique<EffectList>(&manager, &library);
  }
  void TearDown() override {
    list.reset();
    SeededRandom::TearDown();
  }
  static std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }
  // Runs frames of dt, drawing the list when asked; answers the seconds until the effect
  // finished, or -1 when it did not within the limit.
  float SecondsUntilFinished(ParticleEffect& effect, float limit) {
    // Time moves in 0.05-second frames, so every answer is a multiple of 0.05 below the limit.
    for (float t = 0.0f; t < limit; t += 0.05f) {
      effect.Update(0.05f);
      if (effect.finished) return t + 0.05f;
    }
    return -1.0f;
  }

  temp_test::TempFolder tempFolder{"render"};
  std::string folder;
  ParticleLibrary library;
  EffectManager manager;
  std::unique_ptr<EffectList> list;
  std::vector<Platform::RecordedMessageBoxes::Box> loadBoxes;
};

TEST_F(EffectTest, LibraryReadsSystemsAndEffects) {
  EXPECT_TRUE(library.HasParticleSystem("Loop"));
  EXPECT_TRUE(library.HasParticleSystem("Short"));
  EXPECT_TRUE(library.HasEffect("Looping"));
  // Looping takes its ten particles from the system Loop.
  EXPECT_EQ(10, library.FindEffect("Looping").emitters[0].ParticleCount());
  EXPECT_FALSE(library.FindEffect("Looping").endsByItself);
  // Burst ends by itself because its emitter sets needStartDeadCounter.
  EXPECT_TRUE(library.FindEffect("Burst").endsByItself);
  EXPECT_FLOAT_EQ(1.0f, library.FindEffect("Late").emitters[0].bornTime);
}

TEST_F(EffectTest, UnknownParticleSystemIsReportedAndGivesAnEmptyEmitter) {
  ASSERT_EQ(1u, loadBoxes.size());
  EXPECT_EQ(W("Система частиц не найдена"), loadBoxes[0].caption);
  EXPECT_EQ(W("Система частиц NoSuchSystem не найдена!"), loadBoxes[0].text);
  // The broken effect keeps an emitter, but one without particles.
  EXPECT_EQ(0, library.FindEffect("Broken").emitters[0].ParticleCount());
  library.FindParticleSystem("NoSuchSystem");  // found now, without a second report
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(EffectTest, EffectDefinedAgainReplacesItsEmitters) {
  library.LoadEffects(folder + "/effects.xml");
  // Loading the same file again leaves one emitter per effect instead of adding a second.
  EXPECT_EQ(1u, library.FindEffect("Looping").emitters.size());
  EXPECT_EQ(1u, library.FindEffect("Burst").emitters.size());
}

TEST_F(EffectTest, VersionedFileDefinesEmittersInline) {
  library.LoadEffects(folder + "/versioned.xml");
  const ParticleEffect& effect = library.FindEffect("Inline");
  ASSERT_EQ(1u, effect.emitters.size());
  const ParticleEmitter& emitter = effect.emitters[0];
  EXPECT_EQ(3, emitter.ParticleCount());
  EXPECT_FALSE(emitter.additive);
  // The bare texture name gets the particle texture folder put in front of it.
  EXPECT_EQ("textures\\Particles\\soft.png", emitter.texturePath);
  EXPECT_TRUE(emitter.needStartDeadCounter);
  EXPECT_FLOAT_EQ(0.25f, emitter.deadCountTime);
  EXPECT_FLOAT_EQ(0.5f, emitter.bornTime);
  EXPECT_TRUE(effect.endsByItself);
}

TEST_F(EffectTest, EmitterStartsAtItsBornTime) {
  ParticleEffect* effect = list->CreateEffect("Late");
  effect->Update(0.5f);
  // 0.5 s is still before bornTime 1, so no emitter has started.
  EXPECT_EQ(0, effect->StartedEmitters());
  effect->Update(0.6f);
  EXPECT_EQ(1, effect->StartedEmitters());
  // Advanced by the time since its bornTime, then by the frame.
  EXPECT_NEAR(0.7f, effect->emitters[0].time, 1e-5f);
}

TEST_F(EffectTest, FinishStopsBirthsAndTheEffectEndsWhenItsParticlesHaveDied) {
  ParticleEffect* effect = list->CreateEffect("Looping");
  // Twenty frames of 0.05 s run the looping effect for one second before Finish.
  for (int i = 0; i < 20; ++i) effect->Update(0.05f);
  effect->Finish();
  EXPECT_TRUE(Boxes().empty());  // a looping effect may be finished
  const ParticleEmitter& emitter = effect->emitters[0];
  const float seconds = SecondsUntilFinished(*effect, 2.0f);
  EXPECT_GT(seconds, 0.0f);
  EXPECT_LE(seconds, 0.65f);  // the longest life plus two frames
  // Once the effect finishes, none of its emitter's particles is alive.
  for (const Particle& p : emitter.particles) EXPECT_FALSE(p.alive);
}

TEST_F(EffectTest, SelfEndingEffectFinishesAfterItsDeadCount) {
  ParticleEffect* effect = list->CreateEffect("Burst");
  const float seconds = SecondsUntilFinished(*effect, 3.0f);
  EXPECT_GE(seconds, 0.5f);         // births go on until deadCountTime
  EXPECT_LE(seconds, 0.5f + 0.45f);  // then the last lives run out
  // All five particles were counted dead.
  EXPECT_EQ(5, effect->emitters[0].deadCount);
}

TEST_F(EffectTest, FinishOnASelfEndingEffectIsReportedAndPerformed) {
  ParticleEffect* effect = list->CreateEffect("Burst");
  effect->Update(0.1f);
  effect->Finish();
  ASSERT_EQ(1u, Boxes().size());
  // Finish on an effect that ends by itself raises a report but is still carried out.
  EXPECT_EQ(W("Ошибка! Вызван Finish() для эффекта: Burst"), Boxes()[0].text);
  EXPECT_TRUE(effect->emitters[0].ending);
  EXPECT_FALSE(effect->emitters[0].active);
}

TEST_F(EffectTest, UnknownEffectIsReportedAndRemovedAtTheNextUpdate) {
  ParticleEffect* effect = list->CreateEffect("Nowhere");
  // An unknown name still yields an effect object, registered with the manager like any other.
  ASSERT_NE(nullptr, effect);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(W("Эффект не найден"), Boxes()[0].caption);
  EXPECT_EQ(W("Эффект Nowhere не найден!"), Boxes()[0].text);
  EXPECT_EQ(1, manager.Count());
  manager.Update(0.02f);
  EXPECT_EQ(0, manager.Count());
  // The list lets go of the effect once the manager has removed it.
  EXPECT_TRUE(list->Empty());
}

TEST_F(EffectTest, OnlyDrawnEffectsAdvanceAndUndrawnSelfEndingOnesAreRemoved) {
  ParticleEffect* looping = list->CreateEffect("Looping");
  list->CreateEffect("Burst");
  EXPECT_EQ(2, manager.Count());

  manager.Update(0.1f);  // both count as drawn at creation
  EXPECT_FLOAT_EQ(0.1f, looping->time);
  EXPECT_EQ(2, manager.Count());

  manager.Update(0.1f);  // nothing drawn since: the looping one freezes, the burst goes
  EXPECT_FLOAT_EQ(0.1f, looping->time);
  // The burst ends by itself, so going undrawn removes it, while the looping effect stays.
  EXPECT_EQ(1, manager.Count());
  EXPECT_EQ(1, list->Count());

  list->DrawAll();
  manager.Update(0.1f);
  // Drawing again lets the looping effect advance from 0.1 to 0.2.
  EXPECT_FLOAT_EQ(0.2f, looping->time);
}

TEST_F(EffectTest, FinishAllDropsTheEffectsAtTheNextUpdate) {
  list->CreateEffect("Looping");
  list->CreateEffect("Looping");
  list->FinishAll();
  // FinishAll empties the list at once, while the manager keeps both effects until its next
  // update.
  EXPECT_TRUE(list->Empty());
  EXPECT_EQ(2, manager.Count());
  manager.Update(0.01f);
  EXPECT_EQ(0, manager.Count());
}

TEST_F(EffectTest, DestroyedOwnerTakesItsEffectsWithIt) {
  {
    EffectList owner(&manager, &library);
    owner.CreateEffect("Looping");
    owner.CreateEffect("Burst");
    list->CreateEffect("Looping");
    EXPECT_EQ(3, manager.Count());
  }
  // Destroying the list removes its two effects from the manager right away: 3 - 2 = 1.
  EXPECT_EQ(1, manager.Count());
  list->DrawAll();
  manager.Update(0.05f);
  // The effect in the surviving list is untouched and keeps running.
  EXPECT_EQ(1, manager.Count());
}

TEST_F(EffectTest, PausedEffectsDoNotAdvance) {
  ParticleEffect* effect = list->CreateEffect("Looping");
  list->PauseAll();
  manager.Update(0.1f);
  // A paused effect does not advance, even though creation counts as drawn.
  EXPECT_FLOAT_EQ(0.0f, effect->time);
  list->ResumeAll();
  list->DrawAll();
  manager.Update(0.1f);
  EXPECT_FLOAT_EQ(0.1f, effect->time);
}

TEST(EffectObserverHookTest, TheObserverAdvancesTheProgramsEffects) {
  // Uses the program-wide manager, with which an EffectList built without arguments registers.
  EffectManager& manager = GetEffectManager();
  EffectList list;
  ParticleEffect* effect = list.CreateEffect("EffectObserverHookTestEffect");  // reported, empty
  ASSERT_EQ(1, manager.Count());
  EffectObserver observer;
  // The observer's Update drives the program-wide manager.
  observer.Update(0.05f);
  EXPECT_EQ(0, manager.Count());  // an effect without emitters finished at once
  (void)effect;
}

}  // namespace

namespace {

TEST(EffectScriptTest, ScriptsLoadParticleAndEffectFiles) {
  const temp_test::TempFolder tempFolder("render");
  const std::string folder = tempFolder.Path();
  render_test::WriteBytes(folder + "/p.xml", R"(<P><ParticleSystem name="ScriptDust"
      numOfParticles="2"/></P>)");
  render_test::WriteBytes(folder + "/e.xml", R"(<E><Effect name="ScriptGlow">
      <ParticleSystem name="ScriptDust"/></Effect></E>)");
  // The effect bindings are added before RegisterBindings so the new state receives them.
  AddEffectsLuaBindings();
  ScriptRunner runner;
  runner.CreateState();
  runner.RegisterBindings();
  // The script loads both files through the bindings and checks that the global Effect exists.
  ASSERT_TRUE(runner.DoString("LoadParticles('" + folder + "/p.xml') LoadEffects('" + folder +
                              "/e.xml') assert(Effect ~= nil)"));
  ParticleLibrary& library = GetParticleLibrary();
  ASSERT_TRUE(library.HasEffect("ScriptGlow"));
  // The files went into the program-wide library.
  EXPECT_EQ(2, library.FindEffect("ScriptGlow").emitters[0].ParticleCount());
}

}  // namespace
