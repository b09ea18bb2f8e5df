#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Point.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

class TiXmlElement;

// A sprite sheet of equal frames in rows, counted from the picture's upper-left corner, left
// to right and downward, played at a frame rate forward or backward, once, looping or back
// and forth. It keeps the texture rectangle of its current frame.
class SpriteAnimation {
 public:
  enum Flags : int { kBackward = 1, kPingPong = 2, kLoop = 4 };

  // The sheet is either the resource lists' (borrowed) or the animation's own.
  explicit SpriteAnimation(TextureRef sheet);

  void Bind();
  // The current frame at p (lower-left corner), frameWidth x frameHeight; bind first.
  void Draw(const Point& p);
  // The first update only starts the clock; later ones advance one frame per period.
  void Update(float dt);
  // Wraps one step past either end to the other end.
  void SetFrame(int index);

  void SetFirstFrame(int n);
  void SetLastFrame(int n);
  void SetFps(float fps);
  void SetFlags(int flags);
  void Play(bool on);
  void Upload(bool freePixels);
  void SetLinearFilter(bool on);

  Texture2D* texture = nullptr;
  int frameWidth = 0, frameHeight = 0;
  int frameCount = 0;
  int currentFrame = 0, firstFrame = 0, lastFrame = 0;
  bool playing = true;
  float period = 0.0f;
  float clock = -1.0f;
  float uLeft = 0.0f, uRight = 0.0f, vBottom = 0.0f, vTop = 0.0f;
  float frameU = 0.0f, frameV = 0.0f;
  int step = 1;
  int flags = 0;

  // Backward: step -1 from lastFrame; otherwise step +1 from firstFrame.
  void StartFromFlags();

 private:
  void Advance();

  TextureRef sheet_;
};

// An "animation" entry of a resource list's "Animations" section. "texture" is either "#id"
// (a 2D texture of the resource lists) or a picture file, loaded and uploaded at once. An
// entry without a usable sheet, with a frame size or count below 1, frames wider or taller
// than the picture, or without a positive "fps" is reported and makes nothing.
// "#" names are looked up in resources.
std::unique_ptr<SpriteAnimation> CreateSpriteAnimationFromElement(
    const TiXmlElement* element, ResourceManager& resources = GetResourceManager());

// A numbered series of pictures, one texture each: path + prefix + number (one leading zero
// below 10) + "." + format, for the numbers start, start + step, ... (keys of them).
class FrameAnimation {
 public:
  FrameAnimation(const std::string& path, const std::string& prefix, const std::string& format,
                 int keys, int start, int step);

  // Loads and uploads every picture (a missing one stays unloaded, reported by the loader);
  // afterEachPicture, when given, runs after each one, loaded or not.
  void Upload(const std::function<void()>& afterEachPicture = {});
  // Releases every picture; Upload brings them back.
  void Release();
  std::string FrameFileName(int index) const;

  std::vector<std::unique_ptr<Texture2D>> frames;
  std::string path, prefix, format;
  int start = 0, step = 1;
  int keys = 0;
};

// A "FrameAnimations" entry: "path", "prefix", "format" and "keys" are required (null
// without one of them); "start" defaults to 0 and "step" to 1.
std::unique_ptr<FrameAnimation> CreateFrameAnimationFromElement(const TiXmlElement* element);
