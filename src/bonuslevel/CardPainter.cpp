/*
 * Draws cards flat or in flight. DrawCard stacks the plate, the background, the layers and the
 * realm's border at a lower-left corner. DrawFlyingCard builds a perspective projection and a
 * world matrix, moves the card along the flight splines, and draws its shadow. It then draws the
 * card itself through DrawCard at the origin, and finally the realm's back turned 180 degrees.
 * CardFrame::Get fetches the shared pictures by name; the draw functions only read the frame, and
 * any picture left null is skipped.
 */
#include "bonuslevel/CardPainter.h"

#include <algorithm>
#include <cmath>

#include "kernel/Vec3.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

// The order gives the realm index 0..3 used by borders and backs, e.g. realm 1 reads "fireBorder"
// and "fireBackShirt".
const char* const kRealmNames[4] = {"earth", "fire", "air", "water"};
constexpr float kDegree = 3.14159265f / 180.0f;

Texture2D* Named(ResourceManager& resources, const std::string& id) {
  return resources.GetResource("#" + id, true).get();
}

// Alpha is clamped to 0..1, then scaled and truncated, e.g. 0.5 gives 127 and 1.3 gives 255.
void SetAlpha(float alpha) {
  GetRenderDevice().SetColor(Color(static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)));
}

// A realm outside 0..3 gives null, so no border or back is drawn for it.
Texture2D* OfRealm(Texture2D* const (&pictures)[4], int realm) {
  return realm >= 0 && realm < 4 ? pictures[realm] : nullptr;
}

// The shadow, the card and its back all use this same Z, Y, X order, so they turn together.
void Turn(RenderDevice& device, const CardFlight& flight, float t) {
  device.Rotate(Vec3(0, 0, 1), flight.angleZ.getGlobalFrame(t));
  device.Rotate(Vec3(0, 1, 0), flight.angleY.getGlobalFrame(t));
  device.Rotate(Vec3(1, 0, 0), flight.angleX.getGlobalFrame(t));
}

}  // namespace

void DrawPicture(Texture2D* picture, Point p) {
  if (!picture) return;
  picture->Bind();
  picture->DrawAt(p);
}

void CardFrame::Get(ResourceManager& resources) {
  plate = Named(resources, "bonusShirt1");
  shadow = Named(resources, "Shadow");
  for (int realm = 0; realm < 4; ++realm) {
    borders[realm] = Named(resources, std::string(kRealmNames[realm]) + "Border");
    backs[realm] = Named(resources, std::string(kRealmNames[realm]) + "BackShirt");
  }
}

void DrawCard(const Card& card, int realm, const CardFrame& frame, Point at,
              const CardLook& look) {
  RenderDevice& device = GetRenderDevice();
  if (look.withPlate) {
    SetAlpha(look.plateAlpha);
    // The plate sits 30 pixels left of and below the card's corner.
    DrawPicture(frame.plate, Point(at.x - 30, at.y - 30));
    // Restores full colour so the plate's alpha does not tint the background.
    device.SetWhite();
  }
  DrawPicture(card.background.get(), at);
  const int count = static_cast<int>(card.layers.size());
  // Any negative count draws all layers, and a count above the card's is capped, e.g. 5 on a
  // three-layer card draws 3.
  const int layers = look.layers < 0 ? count : std::min(look.layers, count);
  for (int i = 0; i < layers; ++i) {
    const CardLayer& layer = card.layers[static_cast<size_t>(i)];
    // Only the last layer drawn takes lastLayerAlpha; the earlier ones are drawn in white.
    if (i == layers - 1) SetAlpha(look.lastLayerAlpha);
    DrawPicture(layer.picture.get(), Point(at.x + layer.x, at.y + layer.y));
  }
  device.SetWhite();
  if (Texture2D* border = OfRealm(frame.borders, realm)) {
    // Centres the border on the card, e.g. a border 300 pixels wide around a 236-pixel card starts
    // 32 pixels to its left.
    DrawPicture(border, Point(at.x - (border->imageWidth - card.Width()) / 2,
                              at.y - (border->imageHeight - card.Height()) / 2));
  }
}

void DrawFlyingCard(const Card& card, int realm, const CardFrame& frame, const CardFlight& flight,
                    float t, int kind, float plateAlpha) {
  RenderDevice& device = GetRenderDevice();
  // The half-height of the near plane at distance 100 for a 30-degree vertical view (about 26.8);
  // the width follows a 4:3 screen.
  const float h0 = 100.0f * std::tan(15.0f * kDegree);
  const float w0 = 4.0f / 3.0f * h0;
  device.SetMatrixMode(RenderDevice::kProjection);
  device.PushMatrix();
  device.SetPerspective(-w0, w0, -h0, h0, 100.0f, 10000.0f);
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  device.LoadIdentity();
  device.SetCulling(true);
  // At this distance the plane z = 0 shows 600 pixels of height, centred on the screen.
  device.Translate(Vec3(0.0f, 0.0f, -300.0f / std::tan(15.0f * kDegree)));
  // A negative t, or kind 2, pins the card and its turn at the flight's start.
  const float at = (t < 0.0f || kind == 2) ? 0.0f : t;
  const Vec3 centre(flight.x.getGlobalFrame(at), flight.y.getGlobalFrame(at),
                    flight.z.getGlobalFrame(at));
  // With depth tests off, the shadow, card and back simply overdraw in drawing order.
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::ZWriteEnable, 0);

  device.PushMatrix();
  device.Translate(centre);
  if (kind != 2 && frame.shadow) {
    device.PushMatrix();
    // The shadow fades as the card rises, e.g. z 0 gives 224/255 (about 0.88) and z 100 gives
    // 193/255 (about 0.76).
    SetAlpha((0xE0 - static_cast<int>(centre.z * 0.31f)) / 255.0f);
    // The shadow drifts down and left with height, e.g. by 37.5 pixels at z 100, and grows by 7.5%
    // there.
    device.Translate(Vec3(-0.375f * centre.z, -0.375f * centre.z, 0.0f));
    Turn(device, flight, at);
    device.Scale(1.0f + 0.00075f * centre.z);
    // Culling is off so the shadow shows whichever way the card has turned.
    device.SetCulling(false);
    frame.shadow->Bind();
    device.DrawRect(-156, -213, 313, 426);  // stretched from the whole texture
    device.SetCulling(true);
    device.SetWhite();
    device.PopMatrix();
  }
  Turn(device, flight, at);
  // Moves the card's lower-left corner to (-118, -175) from the turned centre.
  device.Translate(Vec3(-118.0f, -175.0f, 0.0f));
  CardLook look;
  look.withPlate = true;
  look.plateAlpha = plateAlpha;
  // Draws all layers, with the plate at the caller's opacity.
  DrawCard(card, realm, frame, Point(0, 0), look);
  device.SetWhite();
  device.PopMatrix();

  // The back faces away from the front: culling shows it only where the card has turned.
  Texture2D* back = OfRealm(frame.backs, realm);
  // A separate push from the same centre and turn; the 180-degree turn about y makes the back face
  // the other way from the front.
  if (kind != 2 && back) {
    device.PushMatrix();
    device.Translate(centre);
    Turn(device, flight, at);
    device.Rotate(Vec3(0, 1, 0), 180.0f);
    DrawPicture(back, Point(-148, -205));
    device.PopMatrix();
  }
  // The inner pushes are already popped; these pops match the projection and world pushes made at
  // the start.
  device.SetWhite();
  device.SetCulling(false);
  device.SetMatrixMode(RenderDevice::kProjection);
  device.PopMatrix();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PopMatrix();
}
