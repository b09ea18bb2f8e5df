/*
 * Builds and plays two kinds of animation described by resource-list XML. A SpriteAnimation cuts
 * one texture into equal frames. Its factory reads frame size, count, range, flags and rate from
 * child elements and refuses unusable entries with a report. It then sets the period and the
 * per-frame texture span before StartFromFlags picks the starting frame. Update turns elapsed time
 * into whole frame steps through Advance, and SetFrame turns the frame index into the texture
 * coordinates Draw uses. A FrameAnimation instead holds one texture per numbered picture file,
 * named at construction and loaded only by Upload.
 */
#include "render/Animation.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>

#include "kernel/ErrorReport.h"
#include "kernel/Xml.h"
#include "kernel/XmlNumbers.h"
#include "platform/Cp1251.h"
#include "render/RenderDevice.h"
#include "render/ImageFiles.h"
#include "render/ResourceManager.h"

namespace {

// A dt far beyond any frame step (the frame timer clamps to 0.1 s) must not spin for ever
// on a tiny period: at most this many frames advance in one update.
constexpr long kMaxStepsPerUpdate = 1L << 16;

// Bounds of what an animation entry may ask for: frames of a sheet, pictures of a series
// (each its own texture), the frame rate, and the numbering of a series.
constexpr int kMaxFrames = 65536;
constexpr int kMaxFrameKeys = 1024;
constexpr float kMaxFps = 1000.0f;
constexpr int kMaxFrameNumber = 1000000;

// Only the exact texts "true" and "1" count as true; a missing attribute, "yes" or "TRUE" do not.
bool IsTrueText(const char* text) {
  return text && (std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0);
}

// Reports the entry by its "id" (empty when it has none) together with the reason and yields null,
// so a factory can end with return Reject(...).
std::unique_ptr<SpriteAnimation> Reject(const TiXmlElement* element, const std::string& reason) {
  const char* id = element ? element->Attribute("id") : nullptr;
  ShowError(W("Анимация '") + (id ? id : "") + W("' не создана: ") + reason);
  return nullptr;
}

}  // namespace

// ---- SpriteAnimation ----

SpriteAnimation::SpriteAnimation(TextureRef sheet)
    : texture(sheet.get()), sheet_(std::move(sheet)) {}

void SpriteAnimation::Bind() {
  if (texture) texture->Bind();
}

void SpriteAnimation::Draw(const Point& p) {
  GetRenderDevice().DrawRectRegion(IntRect(p.x, p.y, frameWidth, frameHeight), uLeft, uRight,
                                   vBottom, vTop);
}

// Out-of-range indices wrap to the opposite end: with firstFrame 2 and lastFrame 5, SetFrame(6)
// shows frame 2 and SetFrame(1) shows frame 5. The index is stored even when the coordinates
// cannot be computed.
void SpriteAnimation::SetFrame(int index) {
  if (index > lastFrame) index = firstFrame;
  if (index < firstFrame) index = lastFrame;
  currentFrame = index;
  if (!texture || frameWidth <= 0 || texture->paddedWidth <= 0 || texture->paddedHeight <= 0)
    return;
  const int perRow = texture->imageWidth / frameWidth;
  const int f = index < 0 ? 0 : index;
  // Column and row inside the picture, rows counted from the picture's top (the padding
  // lies above it in the texture).
  const int column = perRow > 0 ? f % perRow : 0;
  const int row = perRow > 0 ? f / perRow : 0;
  const int x = frameWidth * column;
  // For a 256x256 padded texture holding a 256x200 picture with 64x50 frames, perRow is 4 and
  // frame 5 lies in column 1, row 1. So x is 64, top is 56 + 50 = 106, uLeft is 0.25 and vTop is 1
  // - 106/256.
  const int top = (texture->paddedHeight - texture->imageHeight) + row * frameHeight;
  uLeft = float(x) / float(texture->paddedWidth);
  uRight = uLeft + frameU;
  vTop = 1.0f - float(top) / float(texture->paddedHeight);
  vBottom = vTop - frameV;
}

void SpriteAnimation::StartFromFlags() {
  if (flags & kBackward) {
    step = -1;
    SetFrame(lastFrame);
  } else {
    step = 1;
    SetFrame(firstFrame);
  }
}

// The flags are matched as whole values, not bits. Past lastFrame, 0 and 3 stop, 2, 6 and 7
// reverse, and the rest wrap to firstFrame. Past firstFrame, 1 and 2 stop on firstFrame, 3, 6 and
// 7 reverse, and the rest wrap to lastFrame. So 2 plays forward, back, then halts, while 6 and 7
// bounce until stopped.
void SpriteAnimation::Advance() {
  const int next = currentFrame + step;
  if (next > lastFrame) {
    switch (flags) {
      case 0:
      case 3:
        playing = false;
        break;
      case 2:
      case 6:
      case 7:
        step = -step;
        // With a one-frame range the reversed step also leaves the range, and SetFrame wraps it
        // back to the only frame.
        SetFrame(currentFrame + step);
        break;
      default:
        SetFrame(next);
        break;
    }
  } else if (next < firstFrame) {
    switch (flags) {
      case 1:
      case 2:
        SetFrame(firstFrame);
        playing = false;
        break;
      case 3:
      case 6:
      case 7:
        step = -step;
        SetFrame(currentFrame + step);
        break;
      default:
        SetFrame(next);
        break;
    }
  } else {
    SetFrame(next);
  }
}

void SpriteAnimation::Update(float dt) {
  if (!playing) return;
  // Play sets the clock to -1, so the first update after it only zeroes the clock and the dt of
  // that frame is not counted.
  if (clock == -1.0f) {
    clock = 0.0f;
    return;
  }
  clock += dt;
  if (!(period > 0.0f)) return;  // no frame rate: the frames stay
  if (clock < period) return;
  // With period 0.1 and clock 0.25 this gives 2 steps and leaves 0.05. Float rounding can leave
  // the remainder just outside 0..period, so the next line then resets it to 0.
  double steps = std::floor(double(clock) / double(period));
  clock = float(double(clock) - steps * double(period));
  if (clock < 0.0f || clock >= period) clock = 0.0f;
  if (steps > double(kMaxStepsPerUpdate)) steps = double(kMaxStepsPerUpdate);
  // Stops early once Advance ends playback, so a one-shot animation halts on its end frame.
  for (long k = 0; k < long(steps) && playing; ++k) Advance();
}

// Unlike the factory, these setters neither restart playback nor keep lastFrame at or above
// firstFrame. An out-of-range first becomes 0 and an out-of-range last becomes frameCount - 1.
void SpriteAnimation::SetFirstFrame(int n) { firstFrame = (n < 0 || n > frameCount - 1) ? 0 : n; }

void SpriteAnimation::SetLastFrame(int n) {
  lastFrame = (n < 0 || n > frameCount - 1) ? frameCount - 1 : n;
}

void SpriteAnimation::SetFps(float fps) {
  // A non-positive rate is ignored and the previous period kept.
  if (fps > 0.0f) period = 1.0f / fps;
}

void SpriteAnimation::SetFlags(int newFlags) {
  flags = newFlags;
  StartFromFlags();
}

void SpriteAnimation::Play(bool on) {
  playing = on;
  clock = -1.0f;
  StartFromFlags();
}

void SpriteAnimation::Upload(bool freePixels) {
  if (texture) texture->Upload(freePixels);
}

void SpriteAnimation::SetLinearFilter(bool on) {
  if (texture) texture->linearFilter = on ? 1 : 0;
}

std::unique_ptr<SpriteAnimation> CreateSpriteAnimationFromElement(const TiXmlElement* element,
                                                                  ResourceManager& resources) {
  if (!element) return nullptr;
  const char* textureName = element->Attribute("texture");
  if (!textureName || !*textureName) return Reject(element, W("нет текстуры"));

  // A "#" name is the lists' texture with linear filtering; a file is loaded and uploaded.
  TextureRef sheet = resources.GetResource(textureName, textureName[0] == '#');
  // The padded sizes must be positive because SetFrame and the frame span divide by them.
  if (!sheet || sheet->imageWidth <= 0 || sheet->paddedWidth <= 0 || sheet->paddedHeight <= 0)
    return Reject(element, W("нет текстуры ") + textureName);
  std::unique_ptr<SpriteAnimation> animation(new SpriteAnimation(std::move(sheet)));
  SpriteAnimation& a = *animation;

  float fps = 0.0f;
  // Children are read in document order and later values override earlier ones. "last" and "first"
  // are checked against the count as it stands after this element's "count".
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (std::strcmp(child->Value(), "frames") == 0) {
      a.frameWidth = BoundedIntAttribute(child, "width", 0, kMaxPictureSide, a.frameWidth);
      a.frameHeight = BoundedIntAttribute(child, "height", 0, kMaxPictureSide, a.frameHeight);
      a.frameCount = BoundedIntAttribute(child, "count", 0, kMaxFrames, a.frameCount);
      int n = 0;
      if (ReadIntAttribute(child, "last", n))
        a.lastFrame = (n < 0 || n > a.frameCount - 1) ? a.frameCount - 1 : n;
      if (ReadIntAttribute(child, "first", n)) a.firstFrame = (n < 0 || n > a.frameCount - 1) ? 0 : n;
    } else if (std::strcmp(child->Value(), "playback") == 0) {
      bool play = true;
      // Flag bits only accumulate; a later playback element cannot clear one.
      if (ReadBoolAttribute(child, "play", play)) a.playing = play;
      if (IsTrueText(child->Attribute("loop"))) a.flags |= SpriteAnimation::kLoop;
      const char* forward = child->Attribute("forward");
      // Backward only when "forward" is present and not true; without it the animation plays
      // forward.
      if (forward && !IsTrueText(forward)) a.flags |= SpriteAnimation::kBackward;
      fps = BoundedFloatAttribute(child, "fps", 0.0f, kMaxFps, fps);
      if (IsTrueText(child->Attribute("pingpong"))) a.flags |= SpriteAnimation::kPingPong;
    }
  }

  const Texture2D& picture = *a.texture;
  if (a.frameWidth <= 0 || a.frameHeight <= 0) return Reject(element, W("кадр нулевого размера"));
  if (a.frameWidth > picture.imageWidth || a.frameHeight > picture.imageHeight)
    return Reject(element, W("кадр больше картинки"));
  if (a.frameCount <= 0) return Reject(element, W("нет кадров"));
  if (!(fps > 0.0f) || !std::isfinite(fps)) return Reject(element, W("частота кадров не задана"));
  // An inverted range collapses onto firstFrame.
  if (a.lastFrame < a.firstFrame) a.lastFrame = a.firstFrame;
  a.period = 1.0f / fps;
  a.frameU = float(a.frameWidth) / float(picture.paddedWidth);
  a.frameV = float(a.frameHeight) / float(picture.paddedHeight);
  // Must follow the frameU and frameV assignments, because StartFromFlags calls SetFrame, which
  // adds them for the right and bottom edges.
  a.StartFromFlags();
  return animation;
}

// ---- FrameAnimation ----

FrameAnimation::FrameAnimation(const std::string& path_, const std::string& prefix_,
                               const std::string& format_, int keys_, int start_, int step_)
    : path(path_), prefix(prefix_), format(format_), start(start_), step(step_), keys(keys_) {
  for (int i = 0; i < keys; ++i) {
    // Each key starts as an empty texture that knows only its file name; its pixels arrive in
    // Upload.
    frames.emplace_back(new Texture2D());
    frames.back()->linearFilter = 1;
    frames.back()->sourcePath = FrameFileName(i);
  }
}

std::string FrameAnimation::FrameFileName(int index) const {
  // Computed in long long so start + index * step cannot overflow int. For prefix "p", format
  // "png", start 8 and step 1 the names are p08.png, p09.png, p10.png; negative numbers get no
  // leading zero.
  const long long number = (long long)start + (long long)index * step;
  return path + prefix + (number >= 0 && number < 10 ? "0" : "") + std::to_string(number) + "." +
         format;
}

void FrameAnimation::Upload(const std::function<void()>& afterEachPicture) {
  for (int i = 0; i < keys; ++i) {
    Texture2D& frame = *frames[size_t(i)];
    // A picture that fails to load is not uploaded.
    if (frame.Load(FrameFileName(i))) {
      frame.linearFilter = 1;
      frame.Upload(true);
    }
    if (afterEachPicture) afterEachPicture();
  }
}

void FrameAnimation::Release() {
  for (auto& frame : frames) frame->Release();
}

std::unique_ptr<FrameAnimation> CreateFrameAnimationFromElement(const TiXmlElement* element) {
  if (!element) return nullptr;
  const char* path = element->Attribute("path");
  const char* prefix = element->Attribute("prefix");
  const char* format = element->Attribute("format");
  // Every key is a texture: a count beyond the bound refuses the entry.
  const int keys = BoundedIntAttribute(element, "keys", 0, kMaxFrameKeys, -1);
  if (!path || !prefix || !format || keys < 0) return nullptr;
  const int start = BoundedIntAttribute(element, "start", -kMaxFrameNumber, kMaxFrameNumber, 0);
  const int step = BoundedIntAttribute(element, "step", -kMaxFrameNumber, kMaxFrameNumber, 1);
  return std::unique_ptr<FrameAnimation>(new FrameAnimation(path, prefix, format, keys, start, step));
}
