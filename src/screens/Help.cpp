/*
 * Builds a four-page help book from the layer element: the constructor looks up the fixed
 * pictures, an optional gear animation and the five key paths, reads up to four page elements,
 * then shows page 0. PrevPage and NextPage wrap around the pages and cross-fade; SetPage jumps
 * without a fade. Each turn finishes the old page's particle effects and starts the new page's.
 * Update advances the clocks and the fade; Draw paints the backgrounds and caption, then the
 * current page and, during a fade, the previous one. The page demonstrations are pure functions of
 * clock taken through cyclic phases; the match page's bonuses need "Init" to have found the game
 * field.
 */
#include "screens/Help.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/GuiTextures.h"
#include "gui/Layer.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "render/Animation.h"
#include "render/ResourceManager.h"
#include "render/FormattedText.h"
#include "render/ParticleEffect.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// Indexed by the Picture enum, so these 23 names must stay in the same order as kBack2..kSymbols.
constexpr const char* kPictureNames[Help::kPictureCount] = {
    "#HelpBack2",   "#HelpBack3",      "#HelpPiece",    "#HelpArrow",    "#HelpDirect",
    "#HelpLight",   "#HelpLight2",     "#HelpBook",     "#HelpShadow",   "#HelpKey",
    "#HelpAura",    "#HelpPicture1",   "#HelpPicture2", "#HelpPicture3", "#HelpKey1",
    "#HelpKey2",    "#HelpKey3",       "#HelpKey4",     "#HelpKey5",     "#HelpCursor",
    "#HelpGreenLight", "#HelpCheck",   "#ReceiversSymbols"};

// A key's start offset and its rest position, in the key page's frame translated to (120, 110).
struct KeyPath {
  float startX, startY, restX, restY;
};
constexpr KeyPath kKeyPaths[5] = {
    {-50, 50, 19, 24}, {50, 50, -7, 17}, {-70, 30, 10, 0}, {50, 20, -40, -44}, {0, 50, -13, -8}};

struct PicturePoint {
  int x, y;
};
// The book page's three rotating pictures, indexed by pictureIndex; the next table holds the four
// lights beside the book.
constexpr PicturePoint kBookPictures[3] = {{427, 207}, {422, 158}, {422, 104}};
constexpr PicturePoint kBookLights[4] = {{617, 124}, {614, 79}, {660, 79}, {663, 118}};

// The pages that show each background.
bool HasBack2(int page) { return page == 0 || page == 1 || page == 3; }
bool HasBack3(int page) { return page == 0 || page == 1; }

// Converts a 0..1 factor to a byte, truncating and clamping: 0.5 gives 127, 1.2 gives 255 and any
// negative factor gives 0.
int Byte(float factor) { return std::clamp(int(factor * 255.0f), 0, 255); }

void SetWhiteAlpha(RenderDevice& device, float factor) {
  device.SetColor(Color(255, 255, 255, Byte(factor)));
}

// Wraps t into [0, period), negative t included: t = 12.3 with period 5 gives 2.3.
float CyclePhase(float t, float period) { return t - period * std::floor(t / period); }

}  // namespace

// ---------------------------------------------------------------- construction

Help::Help(const std::string& name, const TiXmlElement& element) : PointerlessWidget(name) {
  // A missing picture leaves a null entry, which Pic callers and DrawPic skip.
  for (int i = 0; i < kPictureCount; ++i)
    pictures_[size_t(i)] = GetGuiTexture(kPictureNames[i], true).texture;
  // The gear belongs to the hidden-object level's resources; without it the page leaves it out.
  ResourceManager& resources = GetResourceManager();
  auto gear = resources.SpriteAnimations().find("ISpyGearAnimation");
  if (gear != resources.SpriteAnimations().end()) gear_ = gear->second.resource.get();
  else Log().Print("Help: no animation \"ISpyGearAnimation\"; the cursor's gear is left out");
  // Each key's spline has two keys, start then rest, so getGlobalFrame over 0..1 moves the key
  // between them.
  for (int k = 0; k < 5; ++k) {
    keyX_[size_t(k)].addKey(kKeyPaths[k].startX), keyX_[size_t(k)].addKey(kKeyPaths[k].restX);
    keyY_[size_t(k)].addKey(kKeyPaths[k].startY), keyY_[size_t(k)].addKey(kKeyPaths[k].restY);
    keyX_[size_t(k)].CalculateGradient(false);
    keyY_[size_t(k)].CalculateGradient(false);
  }
  // The ground effect lives in its own list, drawn on the match page under the receiver symbol.
  if (ParticleEffect* ground = receiverEffects_.CreateEffect("ReceiverEffectGround")) {
    ground->x = ground->y = 0.0f;
    ground->Reset();
  }
  ReadPages(element);
  // Shows page 0 without a fade and starts its book glow.
  AcceptMessage(Message("SetPage", 0));
}

// The attached page effects go with the widget's effect list.
Help::~Help() = default;

void Help::ReadPages(const TiXmlElement& element) {
  int index = 0;
  for (const TiXmlElement* page = element.FirstChildElement("page"); page;
       page = page->NextSiblingElement("page"), ++index) {
    if (index >= kPages) {
      LogError("Help " + name + ": a page beyond the fourth is ignored");
      break;
    }
    HelpPage& target = pages[size_t(index)];
    for (const TiXmlElement* child = page->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      const std::string tag = child->Value();
      const char* id = child->Attribute("name");
      // Children without a name are skipped; x and y start at 0 when their attributes are absent,
      // and unknown tags are ignored.
      if (!id) continue;
      int x = 0, y = 0;
      ReadIntAttribute(child, "x", x);
      ReadIntAttribute(child, "y", y);
      if (tag == "texture") {
        target.pictures.push_back({GetGuiTexture(id, true), x, y});
      } else if (tag == "text") {
        // A missing text is logged and left out, so DrawPage never meets a null text.
        if (FormattedText* text = FindFormattedText(id)) target.texts.push_back({text, x, y});
        else LogError("Help " + name + ": no formatted text \"" + id + "\"; skipped");
      } else if (tag == "caption" && target.caption.empty()) {
        target.caption = GetText(id);
      }
    }
  }
}

// ---------------------------------------------------------------- messages

void Help::AcceptMessage(const Message& message) {
  if (message.is("PrevPage")) {
    // From page 0, PrevPage wraps to page 3; from page 3, NextPage wraps to page 0.
    TurnTo(currentPage == 0 ? kPages - 1 : currentPage - 1, true);
  } else if (message.is("NextPage")) {
    TurnTo(currentPage == kPages - 1 ? 0 : currentPage + 1, true);
  } else if (message.is("SetPage")) {
    const int page = message.getIntegerParam();
    if (page < 0 || page >= kPages) {
      LogError("Help " + name + ": no page " + std::to_string(page) + "; SetPage ignored");
      return;
    }
    TurnTo(page, false);
  } else if (message.is("Init")) {
    // The field handle stays empty when the layer or the widget is missing, and the match page
    // then leaves its bonuses out.
    Layer* layer = Core::GetGUIManager().getLayer("GameLayer");
    field_ = HandleOf(layer ? layer->getWidget("GameField") : nullptr);
  } else if (message.is("Upload")) {
    // The receiver symbols are uploaded and released only while the current screen is "Game".
    if (GetGameInfo().getCurrentScreen() == "Game") GetResourceManager().UploadResource("ReceiversSymbols");
  } else if (message.is("Release")) {
    if (GetGameInfo().getCurrentScreen() == "Game") GetResourceManager().ReleaseResource("ReceiversSymbols");
  }
}

// A fading turn keeps the old page as previousPage and restarts the fade at 0. A turn made
// mid-fade drops the older page, so only two pages ever blend.
void Help::TurnTo(int page, bool fade) {
  if (fade) {
    previousPage = currentPage;
    currentPage = page;
    transition = 0.0f;
  } else {
    currentPage = previousPage = page;
    transition = 1.0f;
  }
  RenewPageEffects();
}

Handle<ParticleEffect> Help::StartEffect(const char* effectName, float ex, float ey) {
  ParticleEffect* effect = AddEffect(effectName);
  if (!effect) return Handle<ParticleEffect>();
  effect->x = ex;
  effect->y = ey;
  effect->Reset();
  return effect->GetHandle();
}

void Help::RenewPageEffects() {
  // All four slots are finished and cleared on every turn, so only the new page's effects remain
  // and the accessors return null for the rest.
  for (Handle<ParticleEffect>* slot : {&tipA_, &tipB_, &glow0_, &glow1_}) {
    if (ParticleEffect* effect = slot->Get()) effect->Finish();
    *slot = Handle<ParticleEffect>();
  }
  // Page 3 gets two tips near its two cursors, pages 0 and 1 each get a book glow, and page 2 gets
  // none.
  switch (currentPage) {
    case 3:
      tipA_ = StartEffect("BonusLevelHelpTip", 336.0f, 132.0f);
      tipB_ = StartEffect("BonusLevelHelpTip", 152.0f, 132.0f);
      break;
    case 0: glow0_ = StartEffect("BookGlow1", 0.0f, 0.0f); break;
    case 1: glow1_ = StartEffect("BookGlow1", 0.0f, 0.0f); break;
    default: break;
  }
}

// ---------------------------------------------------------------- update

void Help::Update(float dt) {
  symbolClock += dt;
  // At 4 per second, a fade completes in a quarter of a second.
  transition = std::min(1.0f, transition + 4.0f * dt);
  clock += dt;
  pictureCountdown -= dt;
  // The countdown starts at 0, so the first Update already steps to picture 1; after that the
  // picture changes every picturePeriod seconds, cycling through three.
  if (pictureCountdown < 0.0f) {
    pictureCountdown = picturePeriod;
    pictureIndex = (pictureIndex + 1) % 3;
  }
  if (gear_) gear_->Update(dt);
}

float Help::LightFactor(float phase, int i) {
  if (phase > 4.7f) return 1.0f;
  if (phase > 4.4f) return (phase - 4.4f) / 0.3f;
  const float v = phase - 1.1f * float(i);
  if (v < 0.0f) return 1.0f;
  if (v < 0.3f) return 1.0f - v / 0.3f;
  return 0.0f;
}

// During the second half of key k's one-second slot, the factor falls linearly from 1 to 0: p =
// 2.75 gives key 2 with v = 0.75, so the factor is 0.5.
float Help::TakeOffFade(float p) {
  for (int k = 0; k < 5; ++k) {
    const float v = p - float(k);
    if (v >= 0.5f && v <= 1.0f) return 1.0f - 2.0f * (v - 0.5f);
  }
  return 1.0f;
}

std::vector<Help::CounterPart> Help::CounterParts(float p) {
  // n is the number of keys still to take off. At p = 2.75, n = 3 and F = 0.5, so "3" fades out at
  // F while "2" fades in at 1 - F.
  const int n = 5 - int(std::floor(p));
  const float F = TakeOffFade(p);
  // Over the cycle's last second, the green light fades out while "5" fades back in for the next
  // cycle.
  if (p > 6.0f) {
    const float w = p - 6.0f;
    return {{"", 1.0f - w}, {"5", w}};
  }
  // While the last key flies, the "1" fades out and the green light with its tick fades in.
  if (n == 1) return {{"", 1.0f - F}, {"1", F}};
  std::vector<CounterPart> parts{{std::to_string(n - 1), 1.0f - F}};
  if (n != 0) parts.push_back({std::to_string(n), F});
  else parts.push_back({"", F});
  return parts;
}

// ---------------------------------------------------------------- drawing

void Help::DrawPic(Picture p, float px, float py, float alpha) {
  Texture2D* picture = Pic(p);
  if (!picture) return;
  RenderDevice& device = GetRenderDevice();
  SetWhiteAlpha(device, alpha);
  device.BindTexture(*picture);
  device.DrawRect(int(px), int(py), picture->paddedWidth, picture->paddedHeight);
}

void Help::Draw() {
  const float A = float(color.a) / 255.0f;
  RenderDevice& device = GetRenderDevice();
  DrawBackgrounds(color.a);
  DrawPage(currentPage, transition * A);
  // The previous page is drawn only while the fade lasts, at the complementary alpha.
  if (transition < 1.0f) DrawPage(previousPage, (1.0f - transition) * A);
  device.SetBlendMode(0);
  device.SetWhite();
}

void Help::DrawBackgrounds(int alpha) {
  RenderDevice& device = GetRenderDevice();
  const struct {
    Picture picture;
    bool (*has)(int);
    Point at;
  } backgrounds[2] = {{kBack2, &HasBack2, Point(7, 307)}, {kBack3, &HasBack3, Point(97, 27)}};
  const std::string& caption = pages[size_t(currentPage)].caption;
  if (transition >= 1.0f) {
    device.SetColor(Color(255, 255, 255, alpha));
    for (const auto& back : backgrounds)
      if (back.has(currentPage) && Pic(back.picture)) {
        device.BindTexture(*Pic(back.picture));
        Pic(back.picture)->DrawAt(back.at);
      }
    device.BindFont("Windsor36");
    device.DrawString(400, 550, caption, 1.0f, 2, false);
  } else {
    // k is the incoming page's alpha, 0..255; a background both pages show keeps the white set
    // just before the loop.
    const int k = int(transition * 255.0f);
    device.SetWhite();
    for (const auto& back : backgrounds) {
      const bool now = back.has(currentPage), before = back.has(previousPage);
      if ((!now && !before) || !Pic(back.picture)) continue;
      // A background both pages show does not fade.
      if (now && !before) device.SetColor(Color(255, 255, 255, k));
      else if (!now && before) device.SetColor(Color(255, 255, 255, 255 - k));
      device.BindTexture(*Pic(back.picture));
      Pic(back.picture)->DrawAt(back.at);
    }
    device.BindFont("Windsor36");
    // The caption cross-fades: the new page's caption at k and the old page's at 255 - k.
    device.SetColor(Color(255, 255, 255, k));
    device.DrawString(400, 550, caption, 1.0f, 2, false);
    device.SetColor(Color(255, 255, 255, 255 - k));
    device.DrawString(400, 550, pages[size_t(previousPage)].caption, 1.0f, 2, false);
  }
  device.SetWhite();
}

void Help::DrawPage(int page, float a) {
  if (page < 0 || page >= kPages) return;
  RenderDevice& device = GetRenderDevice();
  HelpPage& content = pages[size_t(page)];
  for (const HelpPage::Picture& picture : content.pictures) {
    Texture2D* texture = picture.texture.texture;
    if (!texture) continue;
    SetWhiteAlpha(device, a);
    device.BindTexture(*texture);
    texture->DrawAt(Point(picture.x, picture.y));
  }
  for (const HelpPage::Text& text : content.texts) {
    // The alpha is set on the shared formatted text at every draw, because DrawFormattedText takes
    // its colour from the text.
    text.text->SetColor(Color(255, 255, 255, Byte(a)));
    device.DrawFormattedText(Point(text.x, text.y), *text.text);
  }
  switch (page) {
    case 0: DrawBookPage(a); break;
    case 1: DrawKeysPage(a); break;
    case 2: DrawMatchPage(a); break;
    case 3: DrawDifferencesPage(a); break;
    default: break;
  }
  device.SetWhite();
}

void Help::DrawBookPage(float a) {
  RenderDevice& device = GetRenderDevice();
  const float c = pictureCountdown, P = picturePeriod;
  float f = 1.0f;
  // The picture fades out over the countdown's last 0.3 s and fades in over its first 0.3 s after
  // each change; with P = 2, c = 1.85 gives f = 0.5.
  if (c < 0.3f) f = c / 0.3f;
  else if (c > P - 0.3f) f = 1.0f - (c - (P - 0.3f)) / 0.3f;
  const PicturePoint at = kBookPictures[pictureIndex];
  DrawPic(Picture(kPicture1 + pictureIndex), float(at.x), float(at.y), f * a);
  const float phase = CyclePhase(clock, 5.0f);
  for (int i = 0; i < 4; ++i)
    DrawPic(kLight2, float(kBookLights[i].x), float(kBookLights[i].y), LightFactor(phase, i) * a);

  device.PushMatrix();
  device.Translate(Vec3(68.0f, 60.0f, 0.0f));
  const Texture2D* book = Pic(kBook);
  // The book rocks by up to 2 in Rotate's units about its centre, offset by the 5-px shadow shift.
  const float cx = float((book ? book->imageWidth : 0) / 2 + 5);
  const float cy = float((book ? book->imageHeight : 0) / 2 + 5);
  device.Translate(Vec3(cx, cy, 0.0f));
  device.Rotate(Vec3(0.0f, 0.0f, 1.0f), 2.0f * std::sin(6.0f * clock));
  device.Translate(Vec3(-cx, -cy, 0.0f));
  DrawPic(kShadow, 0.0f, 0.0f, a);
  DrawPic(kBook, 5.0f, 5.0f, a);
  // The glow is drawn inside the rocking frame at scale 0.27, so it sways with the book.
  device.Translate(Vec3(70.0f, 88.0f, 0.0f));
  device.Scale(0.27f);
  if (ParticleEffect* glow = glow0_.Get()) glow->Draw();
  device.PopMatrix();
}

void Help::DrawKeysPage(float a) {
  RenderDevice& device = GetRenderDevice();
  // A 7-second cycle: keys 0..4 each own a one-second slot, and the last two seconds reset the
  // demonstration.
  const float t = clock, p = CyclePhase(t, 7.0f);
  DrawPic(kKey, 669.0f, 319.0f, a);
  device.PushMatrix();
  device.Translate(Vec3(728.0f, 440.0f, 0.0f));
  device.Scale(0.4f);
  if (ParticleEffect* glow = glow1_.Get()) glow->Draw();
  device.PopMatrix();
  // The aura's alpha ranges over 0.1..0.7, pulsing about twice a second.
  DrawPic(kAura, 414.0f, 69.0f, ((std::sin(12.56f * t) + 1.0f) * 0.3f + 0.1f) * a);

  device.PushMatrix();
  // The cursor and gear circle with a 5-px radius around (500, 130).
  device.Translate(Vec3(500.0f + 5.0f * std::sin(t), 130.0f + 5.0f * std::cos(t), 0.0f));
  SetWhiteAlpha(device, a);
  if (gear_) {
    gear_->Bind();
    gear_->Draw(Point(15, -47));
  }
  if (Texture2D* cursor = Pic(kCursor)) {
    device.BindTexture(*cursor);
    device.DrawRect(0, -cursor->imageHeight, cursor->paddedWidth, cursor->paddedHeight);
  }
  device.PopMatrix();

  device.PushMatrix();
  device.Translate(Vec3(120.0f, 110.0f, 0.0f));
  float g = 1.0f;
  for (int k = 0; k < 5; ++k) {
    Texture2D* key = Pic(Picture(kKey1 + k));
    if (!key) continue;
    const float v = p - float(k);
    // Up to p = 5, a resting key vanishes halfway through its slot; between 5 and 6, all resting
    // keys fade back in together.
    if (p <= 5.0f) g = v < 0.5f ? 1.0f : 0.0f;
    else if (p < 6.0f) g = p - 5.0f;
    else g = 1.0f;
    SetWhiteAlpha(device, g * a);
    device.BindTexture(*key);
    device.DrawRectInset(kKeyPaths[k].restX, kKeyPaths[k].restY, float(key->paddedWidth),
                         float(key->paddedHeight), 0.0f);
  }
  for (int k = 0; k < 5; ++k) {
    Texture2D* key = Pic(Picture(kKey1 + k));
    if (!key) continue;
    const float v = p - float(k);
    float kx = kKeyPaths[k].restX, ky = kKeyPaths[k].restY, alpha = 0.0f;
    // The flying copy stays invisible before its slot, flies along the spline as its alpha rises
    // during the first half, and fades out at its rest position during the second half; v = 0.25
    // puts it at spline frame 0.5 with alpha 0.5.
    if (v < 0.0f) {
      kx = kKeyPaths[k].startX, ky = kKeyPaths[k].startY;
    } else if (v < 0.5f) {
      kx = keyX_[size_t(k)].getGlobalFrame(2.0f * v);
      ky = keyY_[size_t(k)].getGlobalFrame(2.0f * v);
      alpha = 2.0f * v;
    } else if (v <= 1.0f) {
      alpha = 1.0f - 2.0f * (v - 0.5f);
    }
    SetWhiteAlpha(device, alpha * a);
    device.BindTexture(*key);
    device.DrawRectInset(kx, ky, float(key->paddedWidth), float(key->paddedHeight), 0.0f);
  }
  DrawKeyCounter(p, a);
  device.PopMatrix();
  device.SetWhite();
}

void Help::DrawKeyCounter(float p, float a) {
  RenderDevice& device = GetRenderDevice();
  for (const CounterPart& part : CounterParts(p)) {
    // An empty part draws the green light and the tick at the same spot.
    if (part.digits.empty()) {
      DrawPic(kGreenLight, 42.0f, -49.0f, part.alpha * a);
      DrawPic(kCheck, 42.0f, -49.0f, part.alpha * a);
    } else {
      device.BindFont("Windsor_22");
      SetWhiteAlpha(device, part.alpha * a);
      device.DrawString(50, -47, part.digits, 1.0f, 0, false);
    }
  }
}

void Help::DrawMatchPage(float a) {
  RenderDevice& device = GetRenderDevice();
  const float t = clock;
  if (Texture2D* piece = Pic(kPiece)) {
    const float W = float(piece->paddedWidth), H = float(piece->paddedHeight);
    for (int i = 0; i < 3; ++i) {
      const float fi = float(i);
      // Each piece jitters by up to 1 px along two fast sines; a second pass in blend mode 2
      // pulses its alpha between 128 and 192 before the alpha factor.
      const float px = 89.0f + W * fi + (std::sin(83.0f * t + 1060.0f) + std::sin(105.0f * t + 1730.0f * fi)) * 0.5f;
      const float py = 473.0f + (std::sin(97.0f * t + 3462.0f) + std::sin(79.0f * t + 2340.0f * fi + 1.0f)) * 0.5f;
      device.BindTexture(*piece);
      SetWhiteAlpha(device, a);
      device.DrawRectInset(px, py, W, H, 0.0f);
      device.SetBlendMode(2);
      device.SetColor(Color(255, 255, 255, std::clamp(int((std::fabs(std::sin(10.0f * (fi + t))) * 64.0f + 128.0f) * a), 0, 255)));
      device.DrawRectInset(px, py, W, H, 0.0f);
      device.SetBlendMode(0);
      device.SetWhite();
    }
  }
  if (Texture2D* arrow = Pic(kArrow))
    for (int i = 0; i < 2; ++i)
      DrawPic(kArrow, 110.0f + float(arrow->paddedWidth * i) + 2.0f * std::sin(10.0f * t + 0.5f * float(i)), 475.0f, a);
  DrawPic(kDirect, 545.0f + 10.0f * (1.0f - std::fabs(std::sin(3.0f * t))), 435.0f, a);

  // Each bonus is drawn by the game field itself, which receives a DrawBonus message with the page
  // clock as "timer" inside a translated and scaled frame.
  if (Widget* field = field_.Get()) {
    const struct {
      int bonus;
      float x, y, scale;
    } bonuses[3] = {{0, 546, 259, 0.8f}, {3, 437, 253, 0.9f}, {2, 489, 233, 0.9f}};
    for (const auto& bonus : bonuses) {
      Message draw("DrawBonus", bonus.bonus);
      draw.getVariables().setFloat("timer", t);
      device.PushMatrix();
      device.Translate(Vec3(bonus.x, bonus.y, 0.0f));
      device.Scale(bonus.scale);
      field->AcceptMessage(draw);
      device.PopMatrix();
    }
  }

  // The fractional part of symbolClock·0.6, times 40, gives frames 0..39, so the sequence repeats
  // about every 1.67 s; symbolClock 1.0 gives frame 24.
  const int frame = int((symbolClock * 0.6f - std::floor(symbolClock * 0.6f)) * 40.0f);
  device.PushMatrix();
  device.Translate(Vec3(701.0f, 490.0f, 0.0f));
  device.Scale(0.8f);
  if (Texture2D* symbols = Pic(kSymbols)) {
    SetWhiteAlpha(device, a);
    device.BindTexture(*symbols);
    // The sheet is 1024×512 with 52-px cells, 19 per row: frame 24 is column 5 of row 1, so u =
    // 260/1024 and v = 52/512.
    const float u = 52.0f * float(frame % 19) / 1024.0f, v = 52.0f * float(frame / 19) / 512.0f;
    device.DrawRectRegion(IntRect(-26, -26, 52, 52), u, u + 52.0f / 1024.0f, v, v + 52.0f / 512.0f);
  }
  receiverEffects_.DrawAll();
  device.PopMatrix();
  device.SetWhite();
}

void Help::DrawDifferencesPage(float a) {
  RenderDevice& device = GetRenderDevice();
  const float phase = CyclePhase(clock, 5.0f);
  // Four lights in a column at y 84, 117, 150 and 183 follow the same 5-second pattern as the book
  // page's lights.
  for (int i = 0; i < 4; ++i) DrawPic(kLight, 421.0f, float(84 + 33 * i), LightFactor(phase, i) * a);
  for (const Handle<ParticleEffect>* tip : {&tipA_, &tipB_})
    if (ParticleEffect* effect = tip->Get()) effect->Draw();
  if (Texture2D* cursor = Pic(kCursor)) {
    // Both cursors bob diagonally by up to 5 px, with their bottom edge lifted from y 139.
    const float s = 5.0f * std::fabs(std::sin(clock));
    SetWhiteAlpha(device, a);
    device.BindTexture(*cursor);
    for (float cx : {158.0f, 346.0f})
      device.DrawRectInset(cx + s, 139.0f - s - float(cursor->imageHeight), float(cursor->paddedWidth),
                           float(cursor->paddedHeight), 0.0f);
  }
  device.SetWhite();
}
