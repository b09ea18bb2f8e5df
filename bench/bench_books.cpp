// Milliseconds of the book menu on the real device with the game folder's art: a frame of
// the menu (motes, four books each with its glow, the marker, the dark mask), a frame of the
// open book with about 150 glowing flying letters while a page turns (with the menu behind it
// drawn only where it shows, and drawn whole for comparison), one page texture made
// (title and letters written into the page picture) and the story scrambles of the sixteen
// pages. Run it under xvfb-run on machines without a display (Mesa's software renderer).
// Each figure comes twice: wall-clock milliseconds and the process's CPU milliseconds (the
// software renderer's threads included), the steadier one on a shared, loaded machine.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "BenchTiming.h"
#include "BenchWindow.h"
#include "books/Books.h"
#include "books/BooksPreview.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

namespace {

constexpr int kFrames = 200;
constexpr float kStep = 1.0f / 60.0f;

// Wall-clock and CPU milliseconds of some repeats of a piece of work.
struct Timing {
  double wall = 0.0, cpu = 0.0;
};

class Stopwatch {
 public:
  Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(bench::CpuMilliseconds()) {}
  Timing PerRepeat(int repeats) const {
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count();
    return {wall / repeats, (bench::CpuMilliseconds() - cpu_) / repeats};
  }

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

// Frames of the widget's drawing, each after beforeEach: their time a frame.
Timing TimeFrames(Books& books, const std::function<void()>& beforeEach) {
  const bench::FrameFigures f = bench::TimeFrames(10, kFrames, [&] {
    beforeEach();
    books.Draw();
  });
  return {f.mean, f.cpu};
}

}  // namespace

int main() {
  render_test::GlTestWindow window;
  if (!bench::OpenDevice(window, "bench_books")) return 1;
  if (!Files::SetCurrentFolder(GLIMMER_GAME_DIR)) return 1;
  GetResourceManager().Load("Resources\\Common.xml");
  GetResourceManager().Load("EffectsResource.xml");
  GetParticleLibrary().LoadParticles("FieldParticles.xml");
  GetParticleLibrary().LoadEffects("FieldEffects.xml");
  GetResourceManager().Load("BooksResource.xml");
  Core::GetGUIManager().LoadText("BooksTexts.xml");
  GetResourceManager().UploadResourceGroup("BooksLayerRes");
  for (int i = 1; i <= 4; ++i) GetResourceManager().UploadResourceGroup("Book" + std::to_string(i));
  GetGameInfo().AddNewPlayer("Bench");
  Random::Seed(3);
  Books books("Books");

  // The menu at level 25: book 1 brightening, books 2 and 3 dark, every book glowing.
  BooksPreview::ShowLevel(books, 25);
  books.revealProgress = 0.5f;
  for (int i = 0; i < 4; ++i) {
    ParticleEffect* glow = books.bookEffectLists[i].CreateEffect("BookGlow" + std::to_string(i + 1));
    if (glow) glow->Reset();
  }
  books.focusedBook = 0;
  books.books[0].lift = 1.0f;
  const Timing menu = TimeFrames(books, [&books] {
    books.AdvanceClocks(kStep);
    GetEffectManager().Update(kStep);
  });

  // The open book: 150 letters glowing and a page turning on the mesh.
  books.FlyAndOpenBook(1);
  books.flightProgress = 1.0f;
  books.books[1].openProgress = 1.0f;
  books.bookState = 1;
  books.bookmarkMode = 2;
  books.bookmarkSwing = 1.0f;
  books.turning = true;
  books.turnPhase = 0.25f;
  books.lettersPending = true;
  books.flyingLetters.clear();
  for (int page = 0; books.flyingLetters.size() < 150 && page < kPageCount; ++page)
    for (const FlyingLetter& letter : books.PageLetters(page)[0]) books.flyingLetters.push_back(letter);
  for (FlyingLetter& letter : books.flyingLetters) {
    letter.state = FlyingLetter::kGlowing;
    letter.clock = 0.5f;
    letter.glow = 1.0f;
  }
  // The letters glow from their clock on: hold them at the top of their pulse.
  const size_t letters = books.flyingLetters.size();
  auto holdLetters = [&books] {
    for (FlyingLetter& letter : books.flyingLetters) letter.clock = 0.5f - kStep * 0.5f;
  };
  // The same frame with the whole menu drawn under the book, for comparison.
  books.leaveOutHiddenMenu = false;
  const Timing openWholeMenu = TimeFrames(books, holdLetters);
  books.leaveOutHiddenMenu = true;
  const Timing open = TimeFrames(books, holdLetters);

  const int pages = 20;
  const Stopwatch pageWatch;
  for (int i = 0; i < pages; ++i) books.ShowPageTexture(books.MakePageTexture(i % 16, i % 5, true, false));
  glFinish();
  const Timing pageTexture = pageWatch.PerRepeat(pages);

  const int prepares = 5;
  const Stopwatch prepareWatch;
  for (int i = 0; i < prepares; ++i) books.PreparePageTexts();
  const Timing prepare = prepareWatch.PerRepeat(prepares);

  auto print = [](const char* what, const Timing& t, const std::string& note) {
    std::printf("bench_books: %s %.2f ms (CPU %.2f ms)%s\n", what, t.wall, t.cpu, note.c_str());
  };
  print("menu frame", menu, " (32 motes, 4 books with glows, marker, dark mask)");
  const std::string openNote =
      " (" + std::to_string(letters) + " glowing letters, a page turning, the menu behind";
  print("open book frame", open, openNote + " where it shows)");
  print("open book frame", openWholeMenu, openNote + " drawn whole)");
  print("MakePageTexture", pageTexture, " a page");
  print("PreparePageTexts", prepare, " (16 pages, 5 versions each)");
  return 0;
}
