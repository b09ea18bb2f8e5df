/*
 * Gives the fairy her figure and behaviour: it loads bone skeletons, wings, shadow and effects,
 * fades her in and out, and works through a queue of steps that either fly her along spline paths
 * with randomly spread keys or play animations with timed effect cues. Each frame the
 * FaerieController calls Update, which advances the fade, takes the next step when she is idle,
 * delivers the step's end message and hint once progress_ reaches their marks, and then advances
 * the blend, the flight, the play or the idle cycle. The steps share progress_, speed_, blending_
 * and current_. Update only advances after Draw has set drawnSinceUpdate_. LoadSkeletons takes
 * Idle from the animation table, so LoadAnimations has to run before it for Idle to be found.
 */
#include "faerie/AnimatedFaerie.h"

#include <tinyxml.h>

#include <algorithm>

#include "faerie/FaerieController.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/PendingMessages.h"
#include "gui/Screen.h"
#include "gui/Widget.h"
#include "kernel/ControllerManager.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/Interpolation.h"
#include "kernel/MessageManager.h"
#include "kernel/Vec3.h"
#include "kernel/Xml.h"
#include "platform/Random.h"
#include "render/RenderDevice.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"

namespace {

// At 1.2 a second, a full fade from 0 to 1 takes about 0.83 s in either direction.
constexpr float kFadePerSecond = 1.2f;
constexpr float kBlendPerSecond = 4.0f;  // a blend takes 0.25 s
// Divides the flight angle into a fraction of a turn for FlightDirection.
constexpr float kTwoPi = 6.2831855f;
const char* const kWingTrack = "FaerieWing";
// Bones the program itself places things by.
const char* const kNeededBones[] = {"Pelvis", "Body", "Head", "LeftArm2", "Wand"};

// Reads one of her files; false (reported by the loader) when it gives no root.
bool LoadRoot(TiXmlDocument& document, const std::string& file) {
  // True only when the file loads and has a root element, so callers can dereference RootElement()
  // safely.
  return LoadXmlFile(document, file) && document.RootElement();
}

}  // namespace

// Both effect lists draw from the same manager and library. The wand list is drawn separately and
// only while she holds her wand.
AnimatedFaerie::AnimatedFaerie(EffectManager* effects, ParticleLibrary* library)
    : fairyEffects_(effects, library), wandEffects_(effects, library) {}

AnimatedFaerie::~AnimatedFaerie() { handle_.Release(); }

Sound::SoundSystemImpl& AnimatedFaerie::SoundSystem() {
  // Uses the sound system set by SetSoundSystem when there is one, and the program's otherwise.
  return sound_ ? *sound_ : Sound::GetSoundSystem();
}

// ---- Start-up and files ----

void AnimatedFaerie::Init() {
  Faerie::Init();
  // She starts fully transparent with no show effect. The wing track is wished for but not yet
  // playing, so the next Show starts it.
  alpha_ = 0.0f;
  DropShowEffect();
  wingSound_ = true;
  wingSoundPlaying_ = false;
  drawnSinceUpdate_ = false;
  idlePhase_ = 0.0f;
  blendProgress_ = 0.0f;
  idleVariantLeft_ = 0.0f;
  lastIdleVariant_.clear();
}

void AnimatedFaerie::LoadAnimations(const std::string& file) { animations_.Load(file); }

void AnimatedFaerie::LoadJobPresets(const std::string& file) { presets_.Load(file); }

void AnimatedFaerie::LoadSkeletons() {
  // Both wing sets are loaded before the skeletons because Draw places the wings in the Body
  // bone's frame.
  shadow_ = BoneTexture::Load("textures\\Faerie\\shadow.png");
  wings_[0].Load(1);
  wings_[1].Load(2);

  TiXmlDocument flyPose;
  if (LoadRoot(flyPose, "FreeFlyPose.xml")) freeFlyPose_.Read(*flyPose.RootElement());

  TiXmlDocument bones;
  if (LoadRoot(bones, "Skeleton34.xml")) {
    // The probe skeleton gets the same bones and appearances as the drawn one, so pose queries can
    // sample it without moving her.
    skeleton_.ReadBones(*bones.RootElement());
    probeSkeleton_.ReadBones(*bones.RootElement());
  }
  skeleton_.SetAnimation(freeFlyPose_, true);
  TiXmlDocument front;
  if (LoadRoot(front, "Skeleton.xml")) {
    skeleton_.ReadAppearance(*front.RootElement(), 1);
    probeSkeleton_.ReadAppearance(*front.RootElement(), 1);
  }
  TiXmlDocument wrap;
  if (LoadRoot(wrap, "Skeleton34_Wrap.xml")) {
    skeleton_.ReadAppearance(*wrap.RootElement(), 2);
    probeSkeleton_.ReadAppearance(*wrap.RootElement(), 2);
  }
  ReportMissingBones();

  // The old wand and body effects are finished first, so loading again does not leave two of each
  // running.
  if (ParticleEffect* old = wandEffect_.Get()) old->Finish();
  wandEffect_ = StartEffect(wandEffects_, "Wand", WandTip());
  wandEffectStandard_ = true;
  if (ParticleEffect* old = bodyEffect_.Get()) old->Finish();
  bodyEffect_ = StartEffect(fairyEffects_, "Faerie", ScreenPoint("Body", 0.0f, 12.0f));

  progress_ = 0.0f;
  blending_ = false;
  mode_ = kIdle;
  // The flight skeleton copies her finished skeleton and holds the fly pose. StartMove samples it
  // to find the pose for a flight direction.
  flightSkeleton_ = skeleton_;
  flightSkeleton_.SetAnimation(freeFlyPose_, true);
  idleAnimation_ = FindAnimation("Idle");
  skeleton_.SetAnimation(idleAnimation_, true);

  // The controller is added only once per fairy, however often the skeletons are reloaded.
  if (!controllerAdded_) {
    controllerAdded_ = true;
    Core::GetControllerManager().addController(new FaerieController(*this));
  }
}

// Builds a comma-separated list. For example, missing Head and Wand give "Head, Wand".
void AnimatedFaerie::ReportMissingBones() {
  std::string missing;
  for (const char* name : kNeededBones)
    if (!skeleton_.FindBone(name)) missing += std::string(missing.empty() ? "" : ", ") + name;
  // Without them she is still drawn; the helpers then answer her own position.
  if (!missing.empty()) ShowError("Faerie skeleton lacks the bones " + missing);
}

// ---- Visibility ----

Handle<ParticleEffect> AnimatedFaerie::StartEffect(EffectList& list, const std::string& name,
                                                   BonePoint at) {
  ParticleEffect* effect = list.CreateEffect(name);
  // An unknown effect gives an empty handle, and every user checks Get() before touching it.
  if (!effect) return Handle<ParticleEffect>();
  effect->x = at.x;
  effect->y = at.y;
  // The effect is reset after it is placed, so it starts from that point.
  effect->Reset();
  return effect->GetHandle();
}

// Finishes the show effect unless it has already finished, then forgets it.
void AnimatedFaerie::DropShowEffect() {
  if (ParticleEffect* effect = showEffect_.Get())
    if (!effect->finished) effect->Finish();
  showEffect_ = Handle<ParticleEffect>();
}

void AnimatedFaerie::StartWingTrack(float seconds) {
  wingSoundPlaying_ = true;
  SoundSystem().FadeInTrack(kWingTrack, seconds, true);
}

void AnimatedFaerie::Show(bool immediately, bool noEffect) {
  // Showing a fairy who is already shown does nothing. Showing her immediately jumps the alpha to
  // 1. Otherwise Update fades her in at kFadePerSecond.
  if (visibility_ == kShown) return;
  DropShowEffect();
  if (immediately) {
    alpha_ = effectAlpha_ = 1.0f;
    visibility_ = kShown;
    if (wingSound_ && !wingSoundPlaying_) StartWingTrack(0.5f);
    return;
  }
  if (!noEffect) {
    showEffect_ = StartEffect(fairyEffects_, "FaerieShow", BonePoint{position_.x, position_.y});
    SoundSystem().PlaySample("FaerieShow");
  }
  // The fade goes on from the alpha she has: a vanishing fairy turns round.
  visibility_ = kAppearing;
  if (wingSound_ && !wingSoundPlaying_) StartWingTrack(1.0f);
}

void AnimatedFaerie::Hide(bool immediately, bool noEffect) {
  // A fairy who is still appearing may be hidden: the fade-out starts from the alpha she has
  // reached.
  if (visibility_ == kHidden || visibility_ == kDisappearing) return;
  DropShowEffect();
  if (wingSoundPlaying_) {
    wingSoundPlaying_ = false;
    SoundSystem().FadeOutTrack(kWingTrack, 1.0f);
  }
  if (immediately) {
    visibility_ = kHidden;
    effectAlpha_ = alpha_ = 0.0f;
    return;
  }
  visibility_ = kDisappearing;
  if (!noEffect) {
    showEffect_ = StartEffect(fairyEffects_, "FaerieShow", BonePoint{position_.x, position_.y});
    SoundSystem().PlaySample("FaerieHide");
  }
  // Clears the queue and marks the current step's hint and end message as done, so a hiding fairy
  // delivers neither later.
  jobs_.clear();
  current_.hintDone = true;
  current_.hintHold = false;
  current_.endMessageDone = true;
  // Closes the hint box if one is on screen.
  if (GetGameInfo().HintState().hintOnScreen) {
    if (Layer* layer = Core::GetGUIManager().getLayer("Hint"))
      if (Widget* hint = layer->getWidget("Hint")) hint->AcceptMessage(Message("Hide"));
  }
}

void AnimatedFaerie::EnableWingSound(bool on) {
  wingSound_ = on;
  if (on) {
    // Hidden, she only remembers the wish; the next Show starts the track.
    if (visibility_ == kShown || visibility_ == kAppearing) StartWingTrack(0.5f);
  } else if (wingSoundPlaying_) {
    // Turning the wings off fades the track out over half a second.
    wingSoundPlaying_ = false;
    SoundSystem().FadeOutTrack(kWingTrack, 0.5f);
  }
}

// ---- Idle ----

void AnimatedFaerie::BlendInto(const Animation& animation) {
  // An animation without frames makes her current pose the blend target, so the blend holds her
  // still.
  if (animation.frames.empty()) {
    Pose now;
    skeleton_.CapturePose(now);
    skeleton_.SetBlendTarget(now);
  } else {
    skeleton_.SetBlendTarget(animation.frames.front());
  }
}

void AnimatedFaerie::GoIdle() {
  progress_ = 0.0f;
  // Idle runs at 0.4 of its cycle a second, so one cycle takes 2.5 s.
  speed_ = 0.4f;
  mode_ = kIdle;
  blending_ = true;
  blendProgress_ = 0.0f;
  BlendInto(idleAnimation_);
  skeleton_.SetAnimation(idleAnimation_, true);
  DrawIdleDelay();
}

std::string AnimatedFaerie::ChooseIdleVariant() const {
  static const char* const kWithWand[4] = {"IdleScratch", "IdleNod", "IdleWhereAreYouGuy?",
                                           "IdleFoot"};
  static const char* const kWithoutWand[6] = {"IdleScratch", "IdleWhereAreYouGuy?", "IdleFoot",
                                              "IdleDance", "IdleHair", "IdleDance2"};
  std::string name;
  // Draws again until the name differs from the last variant. Both lists hold several names, so
  // the loop ends.
  do {
    // Next() & 3 picks an index from 0 to 3 for the four wand variants, and % 6 picks from 0 to 5
    // for the six others.
    name = wand_ ? kWithWand[Random::Next() & 3] : kWithoutWand[Random::Next() % 6];
  } while (name == lastIdleVariant_);
  return name;
}

void AnimatedFaerie::StartIdleAnimation(const Animation& animation) {
  progress_ = 0.0f;
  idlePhase_ = 0.0f;
  blending_ = true;
  blendProgress_ = 0.0f;
  // The phase runs from 0 to 1 in the animation's length. For example, a length of 2 s gives 0.5 a
  // second.
  speed_ = 1.0f / animation.length;
  BlendInto(animation);
  skeleton_.SetAnimation(animation, true);
}

void AnimatedFaerie::StartIdleVariant() {
  const std::string name = ChooseIdleVariant();
  const Animation& variant = FindAnimation(name);
  // The variant plays for its own length. When this counter runs out, Update calls ReturnToIdle.
  idleVariantLeft_ = variant.length;
  lastIdleVariant_ = name;
  StartIdleAnimation(variant);
  DrawIdleDelay();
}

// The count of the variant starts again with Idle's length, so this return repeats each
// time it runs out.
void AnimatedFaerie::ReturnToIdle() {
  idleVariantLeft_ = idleAnimation_.length;
  StartIdleAnimation(idleAnimation_);
}

// ---- The frame ----

void AnimatedFaerie::AdvanceWings(float dt) {
  // The wrap sets the phase to 0 and drops any excess. For example, 0.98 plus 0.6 × 0.05 gives
  // 1.01, which becomes 0.
  wingPhase_ += dt * (wingSound_ ? 0.6f : 0.03f);
  if (wingPhase_ >= 1.0f) wingPhase_ = 0.0f;
}

void AnimatedFaerie::Update(float dt) {
  if (visibility_ == kAppearing) {
    alpha_ += dt * kFadePerSecond;
    // The show effect is dropped once the fade-in passes 0.8, and once the fade-out falls below
    // 0.2.
    if (alpha_ >= 0.8f) DropShowEffect();
    if (alpha_ >= 1.0f) {
      alpha_ = 1.0f;
      visibility_ = kShown;
    }
  } else if (visibility_ == kDisappearing) {
    alpha_ -= dt * kFadePerSecond;
    if (alpha_ < 0.2f) DropShowEffect();
    if (alpha_ <= 0.0f) {
      alpha_ = 0.0f;
      visibility_ = kHidden;
    }
  }
  // Body and effects stay invisible for the first sixth of a fade-in, then catch up.
  effectAlpha_ = std::max(0.0f, alpha_ * 1.2f - 0.2f);

  // A fairy that no screen drew in the last frame does not advance.
  if (visibility_ == kHidden || !drawnSinceUpdate_) return;

  // The show effect follows her while she moves.
  if (ParticleEffect* effect = showEffect_.Get()) {
    effect->x = position_.x;
    effect->y = position_.y;
  }
  // An idle fairy with queued steps starts the next one.
  if (mode_ == kIdle && !jobs_.empty()) NextJob();
  const HintWidgetState& hintBox = GetGameInfo().HintState();
  // A held step ends once its hint has been shown and the hint box is neither on screen nor
  // opening.
  if (current_.hintHold && current_.hintDone && !hintBox.hintOnScreen && !hintBox.hintOpening)
    NextJob();

  if ((current_.animation == "Idle" || mode_ == kIdle) && current_.endMessageDone &&
      current_.hintDone) {
    // The idle delay and the variant counter only run while the step has delivered its message and
    // its hint.
    idleDelay_ -= dt;
    if (idleDelay_ < 0.0f) StartIdleVariant();
    if (idleVariantLeft_ > 0.0f) {
      idleVariantLeft_ -= dt;
      if (idleVariantLeft_ < 0.0f) ReturnToIdle();
    }
  }

  // The end message comes first: a screen may rely on it arriving before the hint opens.
  if (progress_ >= current_.endMessageAt && !current_.endMessageDone) DeliverEndMessage();
  // The hint opens once progress reaches hintAt, and only once per step.
  if (progress_ >= current_.hintAt && !current_.hintDone) {
    current_.hintDone = true;
    ShowHint();
  }

  // While blending, neither the move nor the play advances. The blend takes 0.25 s and is eased.
  if (blending_) {
    blendProgress_ += dt * kBlendPerSecond;
    if (blendProgress_ >= 1.0f)
      blending_ = false;
    else
      skeleton_.Blend(ease(blendProgress_, 0.2f, 0.2f));
  } else if (mode_ == kMove) {
    // When the flight's progress reaches 1, the next step starts. Otherwise the eased fraction t
    // places her on the path and turns her pose to the path's direction.
    progress_ += dt * speed_;
    if (progress_ >= 1.0f) {
      NextJob();
    } else {
      const float t = ease(progress_, 0.1f, 0.1f);
      position_ = Position{pathX_.getGlobalFrame(t), pathY_.getGlobalFrame(t)};
      skeleton_.Sample(FlightDirection(t));
    }
  } else if (mode_ == kPlay) {
    AdvancePlay(dt);
  } else if (mode_ == kIdle) {
    // The idle phase wraps to 0 at 1 and samples the idle animation looped.
    idlePhase_ += dt * speed_;
    if (idlePhase_ >= 1.0f) idlePhase_ = 0.0f;
    skeleton_.Sample(idlePhase_);
  }
  // Cleared here, so the next Update advances only if a Draw came in between.
  drawnSinceUpdate_ = false;
}

float AnimatedFaerie::FlightDirection(float t) const {
  const float dx = pathX_.getGlobalGradient(t), dy = pathY_.getGlobalGradient(t);
  // The angle between the path's gradient and the x axis is turned into a fraction of a turn and
  // clamped to 0..1. That fraction samples the fly pose.
  const float turn = AngleBetweenVectors(dx, dy, 0.0f, 0.0f, 1.0f, 0.0f) / kTwoPi;
  return std::clamp(turn, 0.0f, 1.0f);
}

// When a pass ends, the last frame is sampled and its cues fire, then the overshoot carries into
// the next pass. With loops N of 1 or more she plays N passes, and with 0 she plays one. The -1 of
// a held step never reaches 0, so only NextJob from Update ends it.
void AnimatedFaerie::AdvancePlay(float dt) {
  progress_ += dt * speed_;
  if (progress_ < 1.0f) {
    skeleton_.Sample(progress_);
    CheckCues();
    return;
  }
  // At the latest, the hint opens when the first pass ends.
  if (!current_.hintDone) {
    current_.hintDone = true;
    ShowHint();
  }
  const float over = progress_ - 1.0f;
  progress_ = 1.0f;
  skeleton_.Sample(1.0f);
  CheckCues();
  progress_ = over;
  // The cue flags are cleared, so every cue fires again in the next pass.
  for (HintEffect& cue : current_.effects) cue.started = false;
  for (HintEffect& cue : current_.handEffects) cue.started = false;
  if (loopsLeft_ > 0) {
    --loopsLeft_;
    skeleton_.Sample(progress_);
    CheckCues();
  }
  if (loopsLeft_ == 0) NextJob();
}

void AnimatedFaerie::CheckCues() {
  for (HintEffect& cue : current_.effects) {
    // Each effect cue starts once per pass at the wand tip when progress reaches its time. Its
    // handle is not kept.
    if (cue.started || progress_ < cue.time) continue;
    cue.started = true;
    StartEffect(fairyEffects_, cue.name, WandTip());
  }
  for (size_t i = 0; i < current_.handEffects.size(); ++i) {
    HintEffect& cue = current_.handEffects[i];
    if (cue.started || progress_ < cue.time) continue;
    cue.started = true;
    // A hand cue replaces the wand's running effect instead of adding one.
    ReplaceWandEffect(cue.name);
  }
}

void AnimatedFaerie::ReplaceWandEffect(const std::string& name) {
  if (ParticleEffect* old = wandEffect_.Get())
    if (!old->finished) old->Finish();
  wandEffect_ = StartEffect(wandEffects_, name, WandTip());
  // Marks whether the wand shows its standard effect, so NextJob can restore "Wand" when a step
  // ends.
  wandEffectStandard_ = name == "Wand";
}

// ---- Steps ----

void AnimatedFaerie::AddJobPreset(const std::string& name) {
  DrawIdleDelay();
  // Appends the preset's steps to the queue in their order, behind any steps already waiting.
  const JobPresetTable::Steps& steps = presets_.Find(name);
  for (const HintRequest& step : steps) jobs_.push_back(step);
}

void AnimatedFaerie::DeliverEndMessage() {
  // Marked done before delivery, so a receiver that reenters NextJob does not deliver it twice.
  current_.endMessageDone = true;
  // Copies: the receiver may give her new steps.
  const Message message = current_.endMessage;
  const Handle<Widget> target = current_.endMessageTarget;
  // With no target, the message goes to the message manager. If the target widget is gone, the
  // message is logged and dropped.
  if (target.IsNone()) {
    Core::GetMessageManager().putMessage(message);
  } else if (Widget* widget = target.Get()) {
    widget->AcceptMessage(message);
  } else {
    Log().Print("Faerie end message " + message.getName() + " dropped: its widget is gone");
  }
}

void AnimatedFaerie::ShowHint() {
  Layer* layer = Core::GetGUIManager().getLayer("Hint");
  Widget* hint = layer ? layer->getWidget("Hint") : nullptr;
  if (!hint) {
    // The hint counts as shown: a step waiting for it goes on.
    if (!hintLayerMissingLogged_) LogError("Faerie hint " + current_.hintText + ": no layer Hint");
    hintLayerMissingLogged_ = true;
    return;
  }
  Core::ScreenImpl& screen = Core::GetScreen();
  // Pushes the Hint layer unless it is already the current one.
  if (screen.GetCurrentLayerName() != "Hint") screen.pushLayer(layer);
  Message show("Show", current_.hintText);
  VariableSet& values = show.getVariables();
  values.setBool("LeftToRightOrient", current_.hintLeftToRight);
  if (current_.hintShift) values.setPoint("Shift", Point(current_.hintShiftX, current_.hintShiftY));
  values.setFloat("FreezeTime", current_.hintFreezeTime);
  hint->AcceptMessage(show);
}

void AnimatedFaerie::NextJob() {
  // Counts this start before the delivery below. If a receiver starts another step meanwhile, the
  // counter moves on and this call stops.
  const unsigned started = ++stepsStarted_;
  DrawIdleDelay();
  // Any replaced wand effect goes back to the standard "Wand" when a step ends.
  if (!wandEffectStandard_) ReplaceWandEffect("Wand");
  // The step ending, even cut short, still delivers its message and shows its hint.
  if (!current_.endMessageDone) DeliverEndMessage();
  if (!current_.hintDone) {
    current_.hintDone = true;
    ShowHint();
  }
  // A receiver that started a step of its own meanwhile has the last word.
  if (started != stepsStarted_) return;
  if (jobs_.empty()) {
    GoIdle();
    return;
  }
  // The front of the queue becomes the current step.
  current_ = jobs_.front();
  jobs_.pop_front();
  // A step whose hint is still to come posts its hint message to the hint target.
  if (!current_.hintDone && !current_.hintTarget.IsNone())
    GetPendingMessages().Post(current_.hintTarget, current_.hintMessage);
  // A step that waits for its hint plays on until the box has closed.
  if (current_.hintHold) {
    current_.looped = true;
    // Loops of -1 never count down to 0 in AdvancePlay.
    current_.loops = -1;
  }
  if (current_.type == HintRequest::kPlay)
    StartPlay(current_.looped);
  else
    StartMove();
}

void AnimatedFaerie::StartMove() {
  progress_ = 0.0f;
  mode_ = kMove;
  const std::vector<SplinePath<float>::Key>& xs = current_.xKeys.Keys();
  const std::vector<SplinePath<float>::Key>& ys = current_.yKeys.Keys();
  // The negated test also stops a time that is not a number.
  if (xs.size() < 2 || ys.size() < 2 || !(current_.time > 0.0f)) {
    // Nowhere to fly, or no time to do it: the step ends in its first update.
    progress_ = 1.0f;
    speed_ = 1.0f;
    blending_ = false;
    return;
  }
  speed_ = 1.0f / current_.time;
  pathX_.Clear();
  pathY_.Clear();
  // A key's gradient slot carries its random spread.
  for (size_t i = 0; i < std::max(xs.size(), ys.size()); ++i) {
    // Each key's value is offset by a RandomFloat from -gradient to gradient. For example, a value
    // of 100 with a gradient of 20 gives a key between 80 and 120.
    if (i < xs.size()) pathX_.addKey(xs[i].value + RandomFloat(-xs[i].gradient, xs[i].gradient));
    if (i < ys.size()) pathY_.addKey(ys[i].value + RandomFloat(-ys[i].gradient, ys[i].gradient));
  }
  // Gradients are computed from the spread keys, so each flight takes a slightly different curve.
  pathX_.CalculateGradient(false);
  pathY_.CalculateGradient(false);
  // She turns towards the path's starting direction during the 0.25 s blend. The flight itself
  // only starts when the blend is over.
  skeleton_.SetAnimation(freeFlyPose_, true);
  flightSkeleton_.Sample(FlightDirection(0.0f));
  Pose flying;
  flightSkeleton_.CapturePose(flying);
  skeleton_.SetBlendTarget(flying);
  blending_ = true;
  blendProgress_ = 0.0f;
}

void AnimatedFaerie::StartPlay(bool looped) {
  playName_ = current_.animation;
  progress_ = 0.0f;
  const Animation& animation = FindAnimation(playName_);
  mode_ = kPlay;
  // One pass takes the animation's length in seconds.
  speed_ = 1.0f / animation.length;
  loopsLeft_ = current_.loops;
  blending_ = true;
  blendProgress_ = 0.0f;
  BlendInto(animation);
  skeleton_.SetAnimation(animation, looped);
  for (HintEffect& cue : current_.effects) cue.started = false;
  for (HintEffect& cue : current_.handEffects) cue.started = false;
}

// ---- Drawing ----

void AnimatedFaerie::Draw() {
  // Lets the next Update advance her.
  drawnSinceUpdate_ = true;
  if (ParticleEffect* body = bodyEffect_.Get()) body->SetAlpha(effectAlpha_);
  if (ParticleEffect* wand = wandEffect_.Get()) wand->SetAlpha(effectAlpha_);
  RenderDevice& device = GetRenderDevice();
  // The device's resting state has blending off; she is made of translucent pictures.
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  device.SetMatrixMode(RenderDevice::kWorld);
  if (visibility_ != kHidden) {
    // The alpha goes in the top byte over white. For example, an effectAlpha of 0.5 gives 127, so
    // the word is 0x7FFFFFFF.
    device.SetColorWord(static_cast<uint32_t>(effectAlpha_ * 255.0f) << 24 | 0x00FFFFFFu);
    const float ox = position_.x + skeleton_.offsetX, oy = position_.y + skeleton_.offsetY;
    device.PushMatrix();
    device.Translate(Vec3{ox, oy, 0.0f});
    if (Texture2D* shadow = shadow_.get()) {
      shadow->Bind();
      // The shadow is centred on her origin by half its image size.
      device.DrawRectInset(-shadow->imageWidth / 2.0f, -shadow->imageHeight / 2.0f,
                           static_cast<float>(shadow->paddedWidth),
                           static_cast<float>(shadow->paddedHeight), 0.0f);
    }
    if (const Bone* body = skeleton_.FindBone("Body")) {
      device.PushMatrix();
      skeleton_.ApplyBoneTransform(*body, body->appearance);
      // The wings sit 9 units along the Body bone's frame. Each set draws both sides, flapping or
      // still depending on the wing flag.
      device.Translate(Vec3{0.0f, 9.0f, 0.0f});
      for (const WingSet& wings : wings_) {
        for (int side = 0; side < 2; ++side) {
          if (wingSound_)
            wings.DrawFlapping(side, wingPhase_);
          else
            wings.DrawStill(side, wingPhase_);
        }
      }
      device.PopMatrix();
    }
    // The wand bone is visible only while she holds her wand.
    if (Bone* wand = skeleton_.FindBone("Wand")) wand->visible = wand_;
    skeleton_.DrawBones();
    device.PopMatrix();
    const BonePoint tip = WandTip();
    // The wand effect follows the wand tip, and the body glitter follows a point 12 along the Body
    // bone.
    if (ParticleEffect* wand = wandEffect_.Get()) {
      wand->x = tip.x;
      wand->y = tip.y;
    }
    const BonePoint glitter = ScreenPoint("Body", 0.0f, 12.0f);
    if (ParticleEffect* body = bodyEffect_.Get()) {
      body->x = glitter.x;
      body->y = glitter.y;
    }
  }
  // Drawn even while she is hidden: the particles then carry her alpha of 0.
  fairyEffects_.Draw();
  // Wand effects are drawn only while she holds the wand and they are not switched off.
  if (wand_ && !wandEffectOff_) wandEffects_.Draw();
  device.SetWhite();
}

// ---- Positions ----

BonePoint AnimatedFaerie::ScreenPoint(const char* boneName, float lx, float ly) const {
  const Bone* bone = skeleton_.FindBone(boneName);
  // A missing bone answers her own position.
  if (!bone) return BonePoint{position_.x, position_.y};
  const BonePoint p = skeleton_.PointToSkeleton(*bone, lx, ly);
  return BonePoint{p.x + position_.x + skeleton_.offsetX, p.y + position_.y + skeleton_.offsetY};
}

Faerie::Position AnimatedFaerie::GetHandPosition() const {
  // The hand is the point 16 units along LeftArm2.
  const BonePoint hand = ScreenPoint("LeftArm2", 16.0f, 0.0f);
  return Position{hand.x, hand.y};
}

void AnimatedFaerie::SetHandPosition(float x, float y) {
  const Bone* arm = skeleton_.FindBone("LeftArm2");
  if (!arm) {
    position_ = Position{x, y};
    return;
  }
  const BonePoint hand = skeleton_.PointToSkeleton(*arm, 16.0f, 0.0f);
  // Inverts GetHandPosition. For example, a hand at (10, -5) in the skeleton, an offset of (2, 3)
  // and a target of (100, 100) give a position of (88, 102).
  position_ = Position{x - skeleton_.offsetX - hand.x, y - skeleton_.offsetY - hand.y};
}

Faerie::Position AnimatedFaerie::GetHeadPosition() const {
  const Bone* head = skeleton_.FindBone("Head");
  // Head and wand points are in the skeleton's own frame, without her position or offset. A
  // missing bone gives a default Position.
  if (!head) return Position{};
  const BonePoint p = skeleton_.PointToSkeleton(*head, 0.0f, 0.0f);
  return Position{p.x, p.y};
}

Faerie::Position AnimatedFaerie::GetWandPosition() const {
  const Bone* wand = skeleton_.FindBone("Wand");
  if (!wand) return Position{};
  const BonePoint p = skeleton_.PointToSkeleton(*wand, -21.0f, 0.0f);
  return Position{p.x, p.y};
}

Faerie::Position AnimatedFaerie::PointInPose(const std::string& animation, float time,
                                             const char* boneName, float lx, float ly) {
  // Samples the probe skeleton, so the drawn skeleton keeps its pose.
  probeSkeleton_.SetAnimation(FindAnimation(animation), true);
  probeSkeleton_.Sample(time);
  const Bone* bone = probeSkeleton_.FindBone(boneName);
  if (!bone) return Position{};
  const BonePoint p = probeSkeleton_.PointToSkeleton(*bone, lx, ly);
  return Position{p.x, p.y};
}

Faerie::Position AnimatedFaerie::GetWandPositionInPose(const std::string& animation, float time) {
  return PointInPose(animation, time, "Wand", -21.0f, 0.0f);
}

Faerie::Position AnimatedFaerie::GetHeadPositionInPose(const std::string& animation, float time) {
  return PointInPose(animation, time, "Head", 0.0f, 0.0f);
}
