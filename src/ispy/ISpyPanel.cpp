// The item panel of the hidden-object level: the four slots with their lights and counts,
// the assembled items pulsing in them, the solved marks, the picked item at the pointer,
// the lights that swarm into a slot when its item is assembled, and the popups.
#include <algorithm>
#include <cmath>
#include <string>

#include "gui/GUIManager.h"
#include "ispy/ISpyLevel.h"
#include "platform/Random.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// The wrap point of glowPhase and the factor in the lights' alpha.
constexpr float kPanelPi = 3.1415925f;
// Seconds the pointer must stay still before the popup opens: longer over a slot item than over a
// region.
constexpr float kSlotStillness = 0.2f;
constexpr float kRegionStillness = 0.1f;


float PanelRandom() { return float(Random::Next()); }

// sin squared times scale: a phase of pi/2 gives the full scale, 0 or pi gives 0, and pi/4 with
// scale 150 gives 75.
int SinSquaredAlpha(float phase, float scale) {
  const float s = std::sin(phase);
  return int(std::fabs(s * s) * scale);
}

}  // namespace

// ---------------------------------------------------------------- update

void ISpyLevel::UpdateSlots(float dt) {
  for (size_t i = 0; i < kSlots; ++i) {
    ISpySplitItem* item = SlotItem(int(i));
    if (!item || !item->assembled) continue;
    // appear climbs to 1 at appearRate and fades the item in; the split item takes its alpha as an
    // int from 0 to 255.
    appear[i] = std::min(1.0f, appear[i] + dt * appearRate);
    item->SetAlpha(int(appear[i] * 255.0f));
    if (!item->fading) {
      glowPhase[i] += dt;
      // While not fading, glowPhase loops over 0..pi, one pulse of sin squared; while fading, it
      // runs back down to 0 so the glow dies out.
      if (glowPhase[i] > kPanelPi) glowPhase[i] = 0.0f;
    } else {
      glowPhase[i] = std::max(0.0f, glowPhase[i] - dt);
    }
    // lift moves 10 per second, so it goes from 0 to 1 in 0.1 s; DrawSlots shifts the item by (-2,
    // +2) times lift.
    if (item == glowItem)
      lift[i] = std::min(1.0f, lift[i] + 10.0f * dt);
    else
      lift[i] = std::max(0.0f, lift[i] - 10.0f * dt);
    // The solved mark fades in only after the item is no longer ready.
    if (!item->ready) solved[i] = std::min(1.0f, solved[i] + dt * appearRate);
  }
}

void ISpyLevel::UpdatePieceQueues(float dt) {
  for (auto& queue : pieceQueues) {
    if (queue.empty()) continue;
    // Only the front entry counts down, so the changes to a slot's count play one after another;
    // DrawLights cross-fades by the same time.
    queue.front().time -= dt;
    if (queue.front().time < 0.0f) queue.pop_front();
  }
}

void ISpyLevel::UpdatePopup(float dt) {
  const Point pointer = Pointer();
  // hoverTime grows only while the pointer stays on the same point. A move only records the new
  // point, and hoverTime returns to 0 only in the last branch below.
  auto still = [&](float threshold) {
    if (pointer == lastPointer)
      hoverTime += dt;
    else
      lastPointer = pointer;
    return hoverTime > threshold;
  };
  if (popupItem) {
    if (still(kSlotStillness)) {
      itemPopup.SetPosition(pointer);
      // The count text is built once each time the popup opens; closing it marks the text stale
      // again. Example: piecesLeft 0 shows the ready text, 3 shows "3".
      if (popupTextStale) {
        const std::string count = popupItem->piecesLeft < 1 ? GetText("ISpyReadyToUse")
                                                            : std::to_string(popupItem->piecesLeft);
        Core::GetGUIManager().setTextVariable("ISpyItemHint",
                                              GetText("ISpyPiecesLeft") + ": " + count);
        popupTextStale = false;
      }
      // An empty textId shows no text.
      itemPopup.SetText(popupItem->textId.empty() ? nullptr : FindFormattedText(popupItem->textId));
      itemPopup.Open();
    }
  } else if (popupRegion) {
    if (still(kRegionStillness)) {
      itemPopup.SetPosition(pointer);
      itemPopup.SetText(popupRegion->nameId.empty() ? nullptr : FindFormattedText(popupRegion->nameId));
      itemPopup.Open();
    }
  } else {
    hoverTime = 0.0f;
    itemPopup.Close();
    popupTextStale = true;
  }
  itemPopup.Update(dt);
}

void ISpyLevel::SpawnAppearLights(const ISpySplitItem& item, const Point& centre) {
  for (const ISpySplitItem::Piece& piece : item.pieces) {
    const Texture2D* texture = piece.object->picture->Mask();
    if (!texture) continue;
    // The light's end point in screen pixels: the slot centre, plus the piece offset, plus the
    // pixel position in the mask.
    const int X = centre.x + piece.offsetX, Y = centre.y + piece.offsetY;
    // Takes every eighth pixel in each direction, and only opaque ones; a 64 x 32 mask gives at
    // most 8 x 4 = 32 lights.
    for (int i = 0; i < texture->imageWidth; i += 8)
      for (int j = 0; j < texture->imageHeight; j += 8) {
        if (!texture->HitTest(i, j)) continue;
        AppearLight light;
        auto wander = [](SplinePath<float>& curve, int at) {
          // Each curve starts near the target, passes three random points up to about 50 away and
          // ends exactly on it. Example: r = 16383 makes the first key at - 8 + int(0.49998 x
          // 15.999) = at - 1.
          curve.addKey(float(at - 8 + int(PanelRandom() / 32767.0f * 15.999f)));
          for (int k = 0; k < 3; ++k) curve.addKey(float(at - 50 + int(PanelRandom() / 32767.0f * 99.999f)));
          curve.addKey(float(at));
          curve.CalculateGradient(false);
        };
        wander(light.x, X + i);
        wander(light.y, Y + j);
        // The scale rises from 0 and returns to 0, so each light appears and vanishes.
        light.scale.addKey(0.0f);
        light.scale.addKey(0.3f + PanelRandom() * 9.125035e-6f);
        light.scale.addKey(0.0f);
        light.scale.CalculateGradient(false);
        for (SplinePath<float>* colour : {&light.red, &light.green, &light.blue}) {
          for (int k = 0; k < 3; ++k) colour->addKey((0.5f + PanelRandom() * 0.000015228737f) * 255.0f);
          colour->CalculateGradient(false);
        }
        // Lights start at different points of their flight, and each one is erased once its phase
        // passes 1.
        light.phase = PanelRandom() * 6.0731836e-6f;
        appearLights.push_back(std::move(light));
      }
  }
}

void ISpyLevel::UpdateAppearLights(float dt) {
  // Every light advances at appearRate, the same rate as the slot's fade-in.
  for (AppearLight& light : appearLights) light.phase += dt * appearRate;
  appearLights.erase(std::remove_if(appearLights.begin(), appearLights.end(),
                                    [](const AppearLight& light) { return light.phase > 1.0f; }),
                     appearLights.end());
}

// ---------------------------------------------------------------- drawing

void ISpyLevel::DrawCentred(Texture2D* texture, const Point& centre) const {
  if (!texture) return;
  // Integer halving: an image 33 wide is drawn from centre.x - 16.
  texture->DrawAt(Point(centre.x - texture->imageWidth / 2, centre.y - texture->imageHeight / 2));
}

void ISpyLevel::DrawNumber(int value, const Point& light) const {
  RenderDevice& device = GetRenderDevice();
  device.BindFont(kNumberFont);
  device.PushMatrix();
  device.Translate(Vec3(float(light.x + 8), float(light.y + 2), 0.0f));
  device.FillStringBuffer(std::to_string(value));
  device.ScaleXYZ(1.0f, 1.0f, 1.0f);
  // Four vertices per glyph filled by FillStringBuffer.
  for (int g = 0; g < device.glyphCount; ++g) device.DrawQuadVertices(&device.textVertices[size_t(g) * 4]);
  device.PopMatrix();
}

// A green light with its check, or a red one with a count.
void ISpyLevel::DrawLight(int slot, int value, bool green) const {
  const Point p = lightPoints[size_t(slot)];
  if (green) {
    if (greenLight) {
      greenLight->Bind();
      greenLight->DrawAt(p);
    }
    if (check) {
      check->Bind();
      check->DrawAt(Point(p.x - 2, p.y + 3));
    }
    return;
  }
  if (redLight) {
    redLight->Bind();
    redLight->DrawAt(p);
  }
  DrawNumber(value, p);
}

void ISpyLevel::DrawLights() {
  RenderDevice& device = GetRenderDevice();
  for (int i = 0; i < kSlots; ++i) {
    const ISpySplitItem* item = SlotItem(i);
    if (!item) continue;
    const auto& queue = pieceQueues[size_t(i)];
    if (item->assembled) {
      DrawLight(i, 0, true);
    } else if (queue.empty()) {
      // A count of 0 shows the green light with its check instead of a number.
      DrawLight(i, item->piecesLeft, item->piecesLeft == 0);
    } else {
      const PieceQueueEntry& entry = queue.front();
      // Cross-fade: with entry.time at 0.75 the old count is drawn at alpha 191 and the count
      // minus one at 64; the new light is green once that count reaches 0.
      const int fade = int(entry.time * 255.0f);
      device.SetColorWord(WhiteWithAlpha(fade));
      DrawLight(i, entry.value, false);
      device.SetColorWord(WhiteWithAlpha(255 - fade));
      DrawLight(i, entry.value - 1, entry.value == 1);
      device.SetWhite();
    }
  }
}

void ISpyLevel::DrawSlots() {
  RenderDevice& device = GetRenderDevice();
  int pickedSlot = -1;
  for (int i = 0; i < kSlots; ++i) {
    ISpySplitItem* item = SlotItem(i);
    if (!item) continue;
    const size_t s = size_t(i);
    const Point c = slotCentres[s];
    // A ready item that is picked is drawn at the pointer after the loop, above every slot.
    if (item->ready && item == pickedItem) {
      pickedSlot = i;
    } else if (item->ready) {
      const float pulse = std::sin(glowPhase[s]);
      device.PushMatrix();
      device.Translate(Vec3(float(c.x), float(c.y), 0.0f));
      // Scales about the slot centre by at most 1.02, when the pulse peaks.
      device.Scale(1.0f + 0.02f * pulse * pulse);
      device.Translate(Vec3(float(-c.x), float(-c.y), 0.0f));
      if (slotMask) {
        // The slot mask fades out as the item appears.
        device.SetColorWord(WhiteWithAlpha(int(255.0f - appear[s] * 255.0f)));
        slotMask->Bind();
        DrawCentred(slotMask, c);
        device.SetWhite();
      }
      if (lift[s] != 0.0f && slotPictures[s]) {
        // Drawn with zero colour bits and an alpha of up to 128, only while the item is lifted.
        device.SetColorWord(uint32_t(std::clamp(int(appear[s] * 128.0f), 0, 255)) << 24);
        slotPictures[s]->BindAlpha();
        DrawCentred(slotPictures[s], c);
        device.SetWhite();
      }
      const Point o(c.x + int(-2.0f * lift[s]), c.y + int(2.0f * lift[s]));
      item->Draw(o);
      if (item->assembled && slotPictures[s]) {
        device.SetBlendMode(2);
        device.SetColorWord(WhiteWithAlpha(SinSquaredAlpha(glowPhase[s], 150.0f)));
        slotPictures[s]->Bind();
        DrawCentred(slotPictures[s], o);
        device.SetBlendMode(0);
        device.SetWhite();
      }
      device.PopMatrix();
    } else if (solvedMark) {
      device.SetColorWord(WhiteWithAlpha(int(solved[s] * 150.0f)));
      solvedMark->Bind();
      DrawCentred(solvedMark, solvedPoints[s]);
      device.SetWhite();
    }
  }
  if (!pickedItem) return;
  const Point q = presentationMode ? presentationPointer : Pointer();
  pickedItem->Draw(q);
  if (pickedSlot < 0 || !slotPictures[size_t(pickedSlot)]) return;
  int g = SinSquaredAlpha(glowPhase[size_t(pickedSlot)], 255.0f);
  // Example: fadeTime 0.5 and fadeTimer 0.25 halve the glow.
  if (pickedItem->fading && pickedItem->fadeTime > 0.0f)
    g = int((1.0f - pickedItem->fadeTimer / pickedItem->fadeTime) * float(g));
  device.SetBlendMode(2);
  device.SetColorWord(WhiteWithAlpha(g));
  slotPictures[size_t(pickedSlot)]->Bind();
  DrawCentred(slotPictures[size_t(pickedSlot)], q);
  device.SetBlendMode(0);
  device.SetWhite();
}

void ISpyLevel::DrawAppearLights() {
  if (!appearLight || appearLights.empty()) return;
  RenderDevice& device = GetRenderDevice();
  const int w = appearLight->imageWidth, h = appearLight->imageHeight;
  appearLight->Bind();
  device.SetBlendMode(2);
  for (const AppearLight& light : appearLights) {
    const float t = light.phase;
    device.PushMatrix();
    device.Translate(Vec3(light.x.getGlobalFrame(t), light.y.getGlobalFrame(t), 0.0f));
    const float s = light.scale.getGlobalFrame(t);
    device.Scale(s);
    auto byte = [](float v) { return uint32_t(std::clamp(int(v), 0, 255)); };
    // The alpha follows the scale: a scale of 0.3 gives sin(0.471) x 255, which is 115.
    device.SetColorWord(byte(std::sin(s * kPanelPi / 2.0f) * 255.0f) << 24 |
                        byte(light.red.getGlobalFrame(t)) << 16 |
                        byte(light.green.getGlobalFrame(t)) << 8 | byte(light.blue.getGlobalFrame(t)));
    // A rectangle centred on the translated point, so the scale works about the light's centre.
    device.DrawRect(-w / 2, -h / 2, w, h);
    device.PopMatrix();
  }
  device.SetWhite();
  device.SetBlendMode(0);
}
