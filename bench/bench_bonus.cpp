// The differences level's costs under the OpenGL back end (run it under xvfb-run on machines
// without a display): milliseconds to read the sixteen generated cards with their patches, a
// playing frame with both copies, their patches and 200 sparks over each, and a frame of the
// flying card; then the whole level widget: a frame while its cards fly in and out, and a
// playing frame with two flame pairs in the air over their sparks. Run from the build; it
// reads the game folder.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchWindow.h"
#include "bonuslevel/BonusLevel.h"
#include "bonuslevel/Card.h"
#include "bonuslevel/CardFlight.h"
#include "bonuslevel/CardPainter.h"
#include "bonuslevel/Sparks.h"
#include "kernel/ControllerManager.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

namespace {

const int kFrames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 200;
const Point kRightCopy(469, 116), kLeftCopy(95, 116);

template <class F>
double Milliseconds(F work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Milliseconds for count frames of draw, all told.
template <class F>
double PerFrameCount(RenderDevice& device, int count, F draw) {
  return Milliseconds([&] {
    for (int i = 0; i < count; ++i) {
      device.BeginFrame();
      device.Begin2D();
      device.SetAlphaBlend(true);
      draw();
      device.End2D();
      device.EndFrame();
    }
    glFinish();
  });
}

template <class F>
double PerFrame(RenderDevice& device, F draw) {
  PerFrameCount(device, 10, draw);
  return PerFrameCount(device, kFrames, draw) / kFrames;
}

}  // namespace

int main() {
  Platform::SetMessageBoxes(nullptr);
  render_test::GlTestWindow window;
  if (!bench::OpenDevice(window, "bench_bonus")) return 1;
  RenderDevice& device = GetRenderDevice();
  if (!Files::SetCurrentFolder(GLIMMER_GAME_DIR)) return 1;

  std::vector<double> reads;
  auto resources = std::make_unique<ResourceManager>();
  std::vector<Card> cards;
  for (int run = 0; run < 5; ++run) {
    cards.clear();
    resources = std::make_unique<ResourceManager>();
    reads.push_back(Milliseconds([&] { ReadDifferences("Differences.xml", *resources, cards); }));
  }
  std::sort(reads.begin(), reads.end());
  resources->Load("Resources\\BonusLevel.xml");
  resources->UploadResourceGroup("BonusLevelRes");
  CardFrame frame;
  frame.Get(*resources);
  Texture2D dot;
  dot.Load(".\\textures\\particles\\dot.jpg");
  dot.Upload(true);
  ReleaseImageScratch();
  if (cards.size() != 16) return 1;

  const Card& card = cards[6];
  Random::Seed(5);
  std::vector<Spark> sparks;
  while (sparks.size() < 200)
    for (const Difference& d : card.differences) SpawnSparks(d, kRightCopy, sparks);
  sparks.resize(200);
  for (Spark& s : sparks) s.alpha = 1.0f;
  CardLook look;
  look.withPlate = true;
  const double playing = PerFrame(device, [&] {
    for (Point copy : {kLeftCopy, kRightCopy}) DrawCard(card, 1, frame, copy, look);
    for (const Difference& d : card.differences) {
      d.picture->Bind();
      d.picture->DrawAt(Point(kRightCopy.x + d.x, kRightCopy.y + d.y));
    }
    DrawSparks(sparks, dot, 1.0f, Point(0, 0));
    DrawSparks(sparks, dot, 1.0f, Point(kLeftCopy.x - kRightCopy.x, 0));
  });
  CardFlight flight;
  flight.Load(FlightDirection::ToRight);
  int step = 0;
  const double flying = PerFrame(device, [&] {
    DrawFlyingCard(card, 1, frame, flight, float(step++ % 100) / 100.0f, 0, 1.0f);
  });

  // The whole widget, stepped at 60 frames a second.
  GetParticleLibrary().LoadParticles("Particles.xml");
  GetParticleLibrary().LoadEffects("Effects.xml");
  Core::ControllerManager& controllers = Core::GetControllerManager();
  controllers.AddEffectObserver();
  BonusLevel level("BonusLevel", *resources);
  level.AcceptMessage(Message("Init"));
  const float dt = 1.0f / 60.0f;
  auto frameStep = [&] {
    level.Update(dt);
    controllers.Update(dt);
    controllers.FlushPending();
  };
  level.AcceptMessage(Message("StartLevel", 6));
  const double levelFlight = PerFrame(device, [&] {
    if (level.GetState() == BonusLevel::kPlaying) level.AcceptMessage(Message("StartLevel", 6));
    frameStep();
    level.DrawTree();
  });
  while (level.GetState() != BonusLevel::kPlaying) frameStep();
  // Two finds (a point of each patch's opaque part on the right copy), then the frames
  // while their four flames fly, over a fresh card state each round.
  int clicked = 0;
  auto findTwo = [&] {
    clicked = 0;
    for (const Difference& d : level.CurrentCard()->differences) {
      for (int y = 0; y < d.height && clicked < 2; ++y) {
        int x = 0;
        while (x < d.width && !MaskBit(d.mask, x, y)) ++x;
        if (x == d.width) continue;
        level.MouseDown(Point(BonusLevel::kCopyA.x + d.x + x, BonusLevel::kCopyA.y + d.y + y));
        ++clicked;
        break;
      }
    }
  };
  double playingTotal = 0.0;
  int playingFrames = 0;
  for (int round = 0; round < 4; ++round) {
    level.AcceptMessage(Message("LoadCard", 6));
    findTwo();
    for (int i = 0; i < 70; ++i) frameStep();  // the flames leave at 1.05 s
    playingTotal += PerFrameCount(device, 90, [&] {
      frameStep();
      level.DrawTree();
    });
    playingFrames += 90;
  }
  const double levelPlaying = playingTotal / playingFrames;

  std::printf("bench_bonus: the sixteen generated cards, card 6 drawn, %d frames a figure\n",
              kFrames);
  std::printf("  reading the cards (median of 5): %.1f ms\n", reads[reads.size() / 2]);
  std::printf("  playing frame, 2 x 200 sparks:   %.2f ms\n", playing);
  std::printf("  flying-card frame:               %.2f ms\n", flying);
  std::printf("  level widget, cards flying:      %.2f ms\n", levelFlight);
  std::printf("  level widget, playing, %d finds:  %.2f ms\n", clicked, levelPlaying);
  return 0;
}
