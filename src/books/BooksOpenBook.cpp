// The open book in three dimensions: its shadow, covers, pages, flying letters, bookmarks,
// the chapter card on the left page and the page turn.
#include <algorithm>
#include <cmath>

#include "books/Books.h"
#include "books/BooksDrawing.h"
#include "books/OpenBookMath.h"
#include "render/RenderDevice.h"

namespace {

constexpr float kOpenBookPi = 3.14159265f;
// The right page: 347 x 471 from the spine, in the top 471 rows of its 512 x 512 picture.
const IntRect kPageRect(0, -236, 347, 471);
const TextureRegion kRightPageRegion{0.0f, 0.677734375f, 0.080078125f, 1.0f};
const TextureRegion kLeftPageRegion{0.677f, 0.0f, 0.0f, 0.91992f};
// The page turn shows the pocket and "z_Continue" over the turning page until here.
constexpr float kPocketPhase = 0.296f;

void RotateAxes(RenderDevice& device, const openbook::BookPose& pose) {
  device.Rotate(Vec3(1.0f, 0.0f, 0.0f), pose.rx);
  device.Rotate(Vec3(0.0f, 1.0f, 0.0f), pose.ry);
  device.Rotate(Vec3(0.0f, 0.0f, 1.0f), pose.rz);
}

void SetDepth(RenderDevice& device, bool test, bool write) {
  device.SetRenderState(RenderState::ZEnable, test ? 1u : 0u);
  device.SetRenderState(RenderState::ZWriteEnable, write ? 1u : 0u);
}

void DrawMesh(Texture2D* texture, Mesh& mesh) {
  if (!texture || mesh.vertexCount <= 0) return;
  texture->Bind();
  GetRenderDevice().DrawTriangles(mesh);
}

}  // namespace

void Books::DrawOpenBook(BookElement& book, const openbook::BookPose& pose, bool pivot) {
  RenderDevice& device = GetRenderDevice();
  const float open = std::clamp(book.openProgress, 0.0f, 1.0f);

  // Camera: the projection and the 2D world are saved and come back at the end.
  device.SetMatrixMode(RenderDevice::kProjection);
  device.PushMatrix();
  device.SetPerspective(-openbook::kRight, openbook::kRight, -openbook::kTop, openbook::kTop,
                        openbook::kNear, openbook::kFar);
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  device.LoadIdentity();
  bookdraw::NormalBlending();
  SetDepth(device, true, true);
  device.SetCulling(true);

  // Texels land on pixels at the flight's end: the half pixels that Direct3D's pixel centres
  // asked for (x + 0.5 and the 0.5 of the flight's last y key) are left out.
  device.Translate(Vec3(pose.x, pose.y - 0.5f, pose.z));

  DrawOpenBookShadow(pose, book, pivot);

  // The book frame.
  device.PushMatrix();
  device.Translate(Vec3(200.0f * open, 0.0f, 0.0f));
  device.Translate(Vec3(-200.0f, 0.0f, 0.0f));
  device.ScaleXYZ(appearScale, appearScale, 1.0f);
  device.Translate(Vec3(200.0f, 0.0f, 0.0f));
  appearScale = 1.0f;
  if (pivot) {
    device.Translate(Vec3(185.5f, 0.0f, 0.0f));
    RotateAxes(device, pose);
    device.Translate(Vec3(-185.5f, 0.0f, 0.0f));
  }
  DrawMesh(book.coverTexture.get(), shared.backMesh);
  DrawMesh(shared.pages.get(), shared.pagesMesh);

  SetDepth(device, false, false);
  DrawRightPage();
  DrawFlyingLetters();
  if (!(turning && turnPhase <= kPocketPhase)) DrawPocketAndContinue();

  // The front cover turns open about the spine.
  SetDepth(device, true, true);
  device.PushMatrix();
  device.Rotate(Vec3(0.0f, 1.0f, 0.0f), -180.0f * (0.5f - 0.5f * std::cos(kOpenBookPi * open)));
  DrawMesh(book.coverTexture.get(), book.frontMesh);
  DrawMesh(shared.pages.get(), shared.paperMesh);
  SetDepth(device, false, false);
  device.SetCulling(false);
  if (open > 0.5f) DrawLeftPage(book, shownCard, shownLayers, true);
  device.PopMatrix();

  if (turning) {
    if (turnPhase < 0.5f) {
      device.SetCulling(true);
      if (Texture2D* page = PreviousPage()) {
        page->Bind();
        pageMesh.DrawAtPhase(2.0f * turnPhase);
      }
      device.SetCulling(false);
    }
    // The turning page's inside (the new left page) shows once it faces the viewer, as the
    // cover's does: before the middle of the turn it would lie over the old page curling
    // up on the mesh and hide it from the first frame on.
    if (turnPhase >= 0.5f) {
      device.PushMatrix();
      device.Rotate(Vec3(0.0f, 1.0f, 0.0f), -90.0f - (turnPhase - 0.5f) * 180.0f);
      DrawLeftPage(book, nextCard, nextLayers, false);
      device.PopMatrix();
    }
    if (turnPhase <= kPocketPhase) DrawPocketAndContinue();
  }

  device.PopMatrix();  // the book frame
  device.PopMatrix();  // the 2D world
  device.SetMatrixMode(RenderDevice::kProjection);
  device.PopMatrix();
  device.SetMatrixMode(RenderDevice::kWorld);
  SetDepth(device, false, false);
  device.SetCulling(false);
  bookdraw::NormalBlending();
}

void Books::DrawOpenBookShadow(const openbook::BookPose& pose, const BookElement& book,
                               bool pivot) {
  Texture2D* shadow = shared.shadow.get();
  if (!shadow) return;
  RenderDevice& device = GetRenderDevice();
  const float open = std::clamp(book.openProgress, 0.0f, 1.0f);
  const float k = std::clamp(-pose.z / 2620.0f, 0.0f, 1.0f);
  const float s = 5.0f - 2.6f * k;
  const int w = shadow->imageWidth, h = shadow->imageHeight;
  device.PushMatrix();
  device.ScaleXYZ(s, s, 1.0f);
  device.Translate(Vec3(-55.0f, -10.0f, 0.0f));
  device.Translate(Vec3(-(200.0f - 200.0f * k), -(200.0f - 200.0f * k), 0.0f));
  if (pivot) {
    device.Translate(Vec3(w / 2.0f, 0.0f, 0.0f));
    RotateAxes(device, pose);
    device.Translate(Vec3(-w / 2.0f, 0.0f, 0.0f));
  }
  device.ScaleXYZ(1.0f, 1.0f, 0.0f);  // flat on the table
  SetDepth(device, false, false);
  device.SetCulling(false);
  const int widened = w + static_cast<int>(200.0f / s * 1.4f * open);
  bookdraw::Region(shadow, IntRect(0, -h / 2, widened, h), bookdraw::PictureRegion(*shadow));
  SetDepth(device, true, true);
  device.SetCulling(true);
  device.PopMatrix();
}

void Books::DrawRightPage() {
  bookdraw::Region(RightPage(), kPageRect, kRightPageRegion);
}

void Books::DrawPocketAndContinue() {
  RenderDevice& device = GetRenderDevice();
  bookdraw::AtTextureSize(bottomPocket.get(), 221, -246);
  if (Widget* button = FindWidget("BooksLayer", "z_Continue")) {
    device.PushMatrix();
    device.Translate(Vec3(-412.0f, -301.0f, 0.0f));
    button->visible = true;
    button->Draw();
    button->visible = false;
    device.PopMatrix();
    bookdraw::NormalBlending();
  }
}

void Books::DrawLeftPage(const BookElement& book, int card, int layers, bool shownPage) {
  RenderDevice& device = GetRenderDevice();
  if (shownPage && bookmarkMode >= 0 && bookmarkMode <= 2) {
    device.PushMatrix();
    device.ScaleXYZ(-1.0f, 1.0f, 1.0f);
    device.Translate(Vec3(-347.0f, 0.0f, 0.0f));
    DrawBookmarks(bookmarkSwing, false);
    device.PopMatrix();
  }
  bookdraw::Region(leftPage.get(), kPageRect, kLeftPageRegion);
  if (Texture2D* ornament = book.ornamentLeft.get()) {
    TextureRegion mirrored = bookdraw::PictureRegion(*ornament);
    std::swap(mirrored.uLeft, mirrored.uRight);
    bookdraw::Region(ornament, IntRect(10, 22, ornament->imageWidth, ornament->imageHeight),
                     mirrored);
  }
  device.PushMatrix();
  device.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  if (shownPage) leftPageEffects.DrawAll();
  SendDrawCard(card, layers, shownPage && lastLayerAppear);
  if (shownPage) {
    device.Translate(Vec3(-347.0f, 0.0f, 0.0f));
    DrawBookmarks(bookmarkSwing, true);
  }
  device.PopMatrix();
}

void Books::SendDrawCard(int card, int layers, bool layerAppearing) {
  Widget* bonus = FindWidget("BonusLevel", "BonusLevel");
  if (!bonus) return;
  Message message("DrawCard");
  VariableSet& v = message.getVariables();
  v.setPoint("pos", Point(-286, -194));
  v.setInt("card", card);
  v.setInt("layers", layers);
  if (layerAppearing)
    v.setFloat("LastLayerAlphaFactor",
               std::clamp(easing.getGlobalFrame(lastLayerAppearClock), 0.0f, 1.0f));
  bonus->AcceptMessage(message);
  bookdraw::NormalBlending();
}

void Books::DrawBookmarks(float swing, bool highlightsOnly) {
  RenderDevice& device = GetRenderDevice();
  const int count = openbook::BookmarkCount(openBook, displayLevel, newBookmark);
  for (int i = 0; i < count; ++i) {
    int alpha = 255;
    if (highlightsOnly) {
      alpha = static_cast<int>(255.0f * (1.0f - std::cos(bookmarkHighlight[i] * kOpenBookPi / 2.0f)));
      if (alpha <= 0) continue;
    }
    const float a = newBookmark && i == count - 1 ? newBookmarkSwing : swing;
    device.PushMatrix();
    device.Translate(Vec3(0.0f, -90.0f * i, 0.0f));
    device.Rotate(Vec3(0.0f, 0.0f, 1.0f), -30.0f * (1.0f - a));
    device.SetColorWord(WhiteWithAlpha(alpha));
    bookdraw::Region(bookmarkPaper.get(), IntRect(-65, 85, 93, 134),
                     TextureRegion{0.0f, 0.72656f, 0.0f, 0.52344f});
    if (Texture2D* suit = bookmarkSuits[i].get())
      bookdraw::AtPictureSize(suit, -29 - suit->imageWidth / 2, 167 - suit->imageHeight / 2);
    if (!highlightsOnly)
      bookdraw::Region(bookmarkShadow.get(), IntRect(-65, 90, 68, 125),
                       TextureRegion{0.0f, 0.53125f, 0.0f, 0.97656f});
    device.PopMatrix();
  }
  device.SetWhite();
}

void Books::DrawFlyingLetters() {
  if (!lettersPending || bookState == 0 || flyingLetters.empty()) return;
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  device.Translate(Vec3(180.0f, 138.0f, 0.0f));
  auto drawGlyph = [&](const FlyingLetter& letter, float dx, float dy, float angle, float scale) {
    const float cx = letter.width / 2.0f, cy = letter.height / 2.0f;
    device.PushMatrix();
    device.Translate(Vec3(letter.x + dx + cx, letter.y + dy + cy, 0.0f));
    device.Rotate(Vec3(0.0f, 0.0f, 1.0f), angle);
    if (scale != 1.0f) device.Scale(scale);
    device.Translate(Vec3(-cx, -cy, 0.0f));
    device.FillStringBuffer(std::string(1, letter.letter));
    for (int g = 0; g < device.glyphCount; ++g)
      device.DrawQuadVertices(&device.textVertices[size_t(g) * 4]);
    device.PopMatrix();
  };
  // The letters in their ink, then the glow of those that glow; two passes keep one state
  // per pass.
  device.SetWhite();
  device.BindFont(kPageFont);
  for (const FlyingLetter& letter : flyingLetters) drawGlyph(letter, 0.0f, 0.0f, letter.angle, 1.0f);
  const float T = menuClock;
  bool glowing = false;
  for (size_t i = 0; i < flyingLetters.size(); ++i) {
    const FlyingLetter& letter = flyingLetters[i];
    const float g = letter.glow;
    if (g <= 0.01f) continue;
    if (!glowing) {
      device.SetBlendMode(2);
      // The copies take their colour from the vertex: the ink of the glyphs would swallow it.
      device.BindFontAlpha(kPageFont);
      glowing = true;
    }
    const float fi = static_cast<float>(i) / 2.0f;
    const int red = 128 + static_cast<int>(63.5f * (std::sin(3.0f * T + fi + 2.0f) + 1.0f));
    const int green = 128 + static_cast<int>(63.5f * (std::sin(2.0f * T + fi + 3.0f) + 1.0f));
    const int blue = static_cast<int>(64.0f * (std::sin(4.0f * T + fi + 1.0f) + 1.0f));
    device.SetColor(Color(red, green, std::min(blue, 255), static_cast<int>(64.0f * g)));
    for (int j = 0; j < 5; ++j) {
      const float phi = 0.2f * j + fi + T;
      drawGlyph(letter, 0.2f * g * std::sin(phi), 0.2f * g * std::cos(phi),
                letter.angle + 3.0f * std::sin(phi), 1.0f + 0.06f * j);
    }
  }
  if (glowing) device.SetBlendMode(0);
  device.SetWhite();
  device.PopMatrix();
}
