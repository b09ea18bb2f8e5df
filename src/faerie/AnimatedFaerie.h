#pragma once
#include <array>
#include <string>

#include "faerie/Animation.h"
#include "faerie/JobPresets.h"
#include "faerie/Skeleton.h"
#include "faerie/Wings.h"
#include "kernel/Faerie.h"
#include "kernel/Handle.h"
#include "kernel/Spline.h"
#include "render/Effects.h"

namespace Sound {
class SoundSystemImpl;
}

// The fairy guide with her figure: a skeleton of textured bones with wings, shadow and wand,
// her animations and job presets, the fades of her visibility, her idle life and the job
// queue she works through once a frame (driven by her FaerieController). Screens reach her
// through the kernel's Faerie interface (GetFaerie()); the data side (queue, position,
// visibility, wand, the current step) lives in that base.
class AnimatedFaerie : public Faerie {
 public:
  // The effect manager and particle library her effects come from (nullptr: the
  // program's).
  explicit AnimatedFaerie(EffectManager* effects = nullptr, ParticleLibrary* library = nullptr);
  ~AnimatedFaerie() override;

  // ---- Faerie ----
  void Init() override;
  void LoadSkeletons() override;
  void LoadAnimations(const std::string& file) override;
  void LoadJobPresets(const std::string& file) override;
  void Show(bool immediately, bool noEffect) override;
  void Hide(bool immediately, bool noEffect) override;
  void AddJobPreset(const std::string& name) override;
  void EnableWingSound(bool on) override;
  void NextJob() override;
  void GoIdle() override;
  void Draw() override;
  Position GetHandPosition() const override;
  void SetHandPosition(float x, float y) override;
  Position GetHeadPosition() const override;
  Position GetWandPosition() const override;
  Position GetWandPositionInPose(const std::string& animation, float time) override;
  Position GetHeadPositionInPose(const std::string& animation, float time) override;
  Skeleton* GetSkeleton() override { return &skeleton_; }

  // One frame; only the FaerieController calls it (after AdvanceWings).
  void Update(float dt);
  // The wings' phase: 0.6 a second while the wings are on, 0.03 otherwise, wrapping to 0.
  void AdvanceWings(float dt);

  // The animation of that name (unknown: reported once, then empty).
  Animation& FindAnimation(const std::string& name) { return animations_.Find(name); }
  AnimationTable& Animations() { return animations_; }
  JobPresetTable& Presets() { return presets_; }

  float Alpha() const { return alpha_; }
  float FadeAlpha() const override { return alpha_; }
  float WingPhase() const { return wingPhase_; }
  bool WingsOn() const { return wingSound_; }
  bool WingSoundPlaying() const { return wingSoundPlaying_; }
  bool Blending() const { return blending_; }
  float IdlePhase() const { return idlePhase_; }
  const std::string& LastIdleVariant() const { return lastIdleVariant_; }
  Skeleton& FlightSkeleton() { return flightSkeleton_; }
  const SplinePath<float>& PathX() const { return pathX_; }
  const SplinePath<float>& PathY() const { return pathY_; }
  Skeleton& ProbeSkeleton() { return probeSkeleton_; }
  EffectList& FairyEffects() { return fairyEffects_; }
  EffectList& WandEffects() { return wandEffects_; }
  ParticleEffect* ShowEffect() const { return showEffect_.Get(); }
  ParticleEffect* WandEffect() const { return wandEffect_.Get(); }
  ParticleEffect* BodyEffect() const { return bodyEffect_.Get(); }
  bool WandEffectStandard() const { return wandEffectStandard_; }

  // The sound system her samples and wing track play through (nullptr: the program's).
  void SetSoundSystem(Sound::SoundSystemImpl* sound) { sound_ = sound; }
  // The next idle variant's name for the wand flag, never the last one again.
  std::string ChooseIdleVariant() const;

  Handle<AnimatedFaerie> GetHandle() { return handle_.Of(this); }

 private:
  Sound::SoundSystemImpl& SoundSystem();
  // A running effect of the list placed at the point and started again.
  Handle<ParticleEffect> StartEffect(EffectList& list, const std::string& name, BonePoint at);
  void DropShowEffect();
  void StartWingTrack(float seconds);
  // A point of a bone's frame on the screen (her position and the offset added); her
  // position when the bone is missing.
  BonePoint ScreenPoint(const char* bone, float lx, float ly) const;
  BonePoint WandTip() const { return ScreenPoint("Wand", -21.0f, 0.0f); }
  // The first pose of an animation as the blend target (one without poses: hold still).
  void BlendInto(const Animation& animation);
  // From its first pose, looped, at 1 / its length, as the idle life plays it.
  void StartIdleAnimation(const Animation& animation);
  void StartIdleVariant();
  void ReturnToIdle();
  void DeliverEndMessage();
  void ShowHint();
  void StartMove();
  void StartPlay(bool looped);
  void AdvancePlay(float dt);
  void CheckCues();
  void ReplaceWandEffect(const std::string& name);
  // The flight direction at the path fraction t: 0 up, clockwise, 0..1.
  float FlightDirection(float t) const;
  void ReportMissingBones();
  Position PointInPose(const std::string& animation, float time, const char* bone, float lx,
                       float ly);

  Skeleton skeleton_;
  Skeleton flightSkeleton_;
  Skeleton probeSkeleton_;
  Animation freeFlyPose_;
  Animation idleAnimation_;
  SplinePath<float> pathX_, pathY_;
  bool drawnSinceUpdate_ = false;
  bool blending_ = false;
  float blendProgress_ = 0.0f;
  float idlePhase_ = 0.0f;
  float idleVariantLeft_ = 0.0f;
  std::string lastIdleVariant_;
  bool wingSoundPlaying_ = false;
  Handle<ParticleEffect> showEffect_;
  float alpha_ = 0.0f;
  bool wandEffectStandard_ = true;

  EffectList fairyEffects_;
  EffectList wandEffects_;
  Handle<ParticleEffect> bodyEffect_;
  Handle<ParticleEffect> wandEffect_;
  BoneTexture shadow_;
  float wingPhase_ = 0.0f;
  std::array<WingSet, 2> wings_;
  AnimationTable animations_;
  JobPresetTable presets_;

  Sound::SoundSystemImpl* sound_ = nullptr;
  bool controllerAdded_ = false;
  bool hintLayerMissingLogged_ = false;
  // Counts started steps: a step's delivery that starts another step itself wins.
  unsigned stepsStarted_ = 0;
  HandleSlot<AnimatedFaerie> handle_;
};
