#pragma once
#include <array>
#include <string>
#include <vector>

#include "gui/Widget.h"
#include "kernel/Handle.h"
#include "kernel/Spline.h"
#include "render/Effects.h"
#include "gui/GuiTextures.h"

class TiXmlElement;
class FormattedText;
class ParticleEffect;
class SpriteAnimation;
class Texture2D;

// One help page: pictures and formatted texts placed by the layer file, and a caption.
struct HelpPage {
  struct Picture {
    GuiTexture texture;
    int x = 0, y = 0;
  };
  struct Text {
    FormattedText* text = nullptr;  // the text resources'
    int x = 0, y = 0;
  };
  std::vector<Picture> pictures;
  std::vector<Text> texts;
  std::string caption;
};

// The help screen: four pages, one shown at a time, cross-fading in a quarter of a second
// when the layer's script turns them; each page adds a small looping demonstration of its
// level kind. Stands at (0, 0) and takes no mouse input.
class Help : public PointerlessWidget {
 public:
  static constexpr int kPages = 4;
  enum Picture {
    kBack2, kBack3, kPiece, kArrow, kDirect, kLight, kLight2, kBook, kShadow, kKey, kAura,
    kPicture1, kPicture2, kPicture3, kKey1, kKey2, kKey3, kKey4, kKey5, kCursor,
    kGreenLight, kCheck, kSymbols, kPictureCount
  };

  Help(const std::string& name, const TiXmlElement& element);
  ~Help() override;

  void Update(float dt) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  // The light factor of light i at cycle phase (0..5 s).
  static float LightFactor(float phase, int i);
  // What page 1's counter draws at cycle phase p (0..7 s), each with its alpha factor:
  // digits, or the green light with its tick when digits is empty.
  struct CounterPart {
    std::string digits;
    float alpha;
  };
  static std::vector<CounterPart> CounterParts(float p);
  // The fade factor of the key taking off at phase p (1 when none is).
  static float TakeOffFade(float p);

  int currentPage = 0, previousPage = 0;
  float transition = 1.0f;
  float clock = 0.0f;        // the page clock every demonstration reads
  float symbolClock = 0.0f;  // the receiver symbol's frames
  int pictureIndex = 0;
  float pictureCountdown = 0.0f;
  float picturePeriod = 2.0f;
  std::array<HelpPage, kPages> pages;
  Widget* Field() const { return field_.Get(); }
  // The effects of the current page's slots (none when empty).
  ParticleEffect* TipA() const { return tipA_.Get(); }
  ParticleEffect* TipB() const { return tipB_.Get(); }
  ParticleEffect* BookGlow0() const { return glow0_.Get(); }
  ParticleEffect* BookGlow1() const { return glow1_.Get(); }

 private:
  void ReadPages(const TiXmlElement& element);
  void TurnTo(int page, bool fade);
  void RenewPageEffects();
  Handle<ParticleEffect> StartEffect(const char* name, float x, float y);
  void DrawBackgrounds(int alpha);
  void DrawPage(int page, float a);
  void DrawBookPage(float a);
  void DrawKeysPage(float a);
  void DrawMatchPage(float a);
  void DrawDifferencesPage(float a);
  void DrawKeyCounter(float p, float a);
  Texture2D* Pic(Picture p) const { return pictures_[size_t(p)]; }
  void DrawPic(Picture p, float x, float y, float alpha);

  std::array<Texture2D*, kPictureCount> pictures_{};
  SpriteAnimation* gear_ = nullptr;  // the resource manager's
  std::array<SplinePath<float>, 5> keyX_, keyY_;
  Handle<ParticleEffect> tipA_, tipB_, glow0_, glow1_;
  Handle<Widget> field_;
  EffectList receiverEffects_;
};
