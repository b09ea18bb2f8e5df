// The key of a won hidden-object level: the fairy carries it in place of her wand along a
// curve to its book's lock, turns it, and the lock bursts.
#include <algorithm>

#include "books/Books.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "kernel/Xml.h"

namespace {

Bone* WandBone() {
  Skeleton* skeleton = GetFaerie().GetSkeleton();
  return skeleton ? skeleton->FindBone("Wand") : nullptr;
}

// The book whose hidden-object level was won last (0 with none).
int LastWonBook() { return std::max(GetGameInfo().getCompletedISpyLevels() - 1, 0); }

}  // namespace

void Books::BuildKeyPath(int book) {
  static const float kX[4][3] = {{324, 153, 237}, {324, 547, 638}, {324, 547, 638}, {324, 153, 237}};
  static const float kY[4][3] = {{250, 218, 405}, {250, 238, 405}, {250, 238, 115}, {250, 218, 115}};
  keyPathX.Clear();
  keyPathY.Clear();
  // The clamp keeps the table index valid; a book beyond the loaded list gets a shift of 0.
  book = std::clamp(book, 0, 3);
  const float shift =
      book < static_cast<int>(books.size()) ? static_cast<float>(books[book].lockShift) : 0.0f;
  for (int i = 0; i < 3; ++i) {
    keyPathX.addKey(shift + kX[book][i]);
    // Each row of the tables holds one book's three keys, all starting from the same point (324,
    // 250). Only x is moved by the book's lockShift, as ReadBooksData moves only the lock's x.
    keyPathY.addKey(kY[book][i]);
  }
  keyPathX.CalculateGradient(false);
  keyPathY.CalculateGradient(false);
}

void Books::StartKeyFlight() {
  Faerie& fairy = GetFaerie();
  keyFlight = true;
  // Existing fairy jobs are dropped so the jobs queued below run first, in order: KeyMove,
  // KeyApply, then the talk or the move-and-point hint.
  fairy.ClearJobs();
  const int k = LastWonBook();
  if (k > 0) Core::GetMessageManager().putMessage(Message("PushFaerieBlockFade"));
  // The view marks the won book open already; its lock shows until the key turns in it.
  if (GetGameInfo().getCompletedISpyLevels() > 0 && k < static_cast<int>(books.size()))
    books[k].available = false;
  BuildKeyPath(k);
  Log().Print("Books: the key of book " + IntToString(k) + " flies");
  // Frame 0 of both curves places the fairy at the shared start point before KeyMove begins.
  fairy.SetPosition(keyPathX.getGlobalFrame(0.0f), keyPathY.getGlobalFrame(0.0f));

  if (Bone* wand = WandBone()) {
    // A second flight before the lock broke keeps the wand saved by the first.
    for (int i = 0; i < Bone::kAppearances && !wandSaved; ++i) {
      const Appearance& look = wand->appearances[i];
      savedWand[i] = WandSlot{look.texture, look.mirrorH, look.extentU, look.scaleX, look.scaleY};
    }
    wandSaved = true;
    for (Appearance& look : wand->appearances) {
      // Every appearance of the wand shows the won book's key picture, mirrored.
      look.texture = BoneTexture(keyPictures[k].get());
      look.mirrorH = true;
    }
  } else {
    LogError("Books: the fairy has no wand to carry the key");
  }

  HintRequest move;
  move.type = HintRequest::kPlay;
  move.SetPlay("KeyMove", 1);
  move.looped = false;
  fairy.AddJob(move);
  HintRequest apply;
  apply.type = HintRequest::kPlay;
  apply.SetPlay("KeyApply", 1);
  apply.looped = false;
  apply.SetEndMessage(Message("PlayKeyApplySound"), 0.5f, Self());
  fairy.AddJob(apply);
  if (k > 0) {
    HintRequest talk;
    talk.type = HintRequest::kPlay;
    talk.SetPlay("Idle", -1);
    talk.SetHint(0.3f, "BooksOpenBook" + IntToString(k), k % 2 == 0, Self(),
                 Message("UnblockAndHideFaerie"));
    fairy.AddJob(talk);
  } else {
    blocked = true;
    HintRequest toBook;
    toBook.type = HintRequest::kMove;
    toBook.AddPoint(218, 405);
    toBook.AddPoint(365, 395);
    toBook.time = 0.75f;
    toBook.SetEndMessage(Message("ShowWandAndEnableMenuButton"), 1.0f, Self());
    fairy.AddJob(toBook);
    HintRequest point;
    point.type = HintRequest::kPlay;
    point.SetPlay("HintLeft_js", -1);
    point.SetEndMessage(Message("Unblock"), 0.0f, Self());
    point.SetHint(0.0f, "BooksOpenBook0a", true, Self(), Message("UnblockAndHideFaerie"));
    fairy.AddJob(point);
    // Only the first book's flight switches the level-start widget.
    if (Widget* start = FindWidget("BooksLayer", "1_LevelStart"))
      start->AcceptMessage(Message("Active", 0));
  }
  fairy.Show(false, false);
  // Starts the first queued job, KeyMove, which KeyStep follows by name.
  fairy.NextJob();
  fairy.SetWand(true);
  fairy.EnableWingSound(true);
}

// Called each frame during a flight, and driven by the name and progress h of the fairy's current
// animation.
void Books::KeyStep() {
  if (!keyFlight) return;
  Faerie& fairy = GetFaerie();
  const bool playing = fairy.GetMode() == Faerie::kPlay;
  const std::string animation = playing ? fairy.PlayName() : std::string();
  const float h = fairy.Progress();
  Bone* wand = WandBone();
  auto forEachLook = [wand](auto&& write) {
    if (wand)
      for (Appearance& look : wand->appearances) write(look);
  };
  bool ending = false;
  if (animation == "KeyMove") {
    // During KeyMove the fairy follows the curves, with h as their frame.
    fairy.SetPosition(keyPathX.getGlobalFrame(h), keyPathY.getGlobalFrame(h));
  } else if (animation == "KeyApply") {
    if (h < 0.0f) return;
    if (h < 0.5f) {
      // Over h from 0 to 0.5 the key shrinks from scale 1 to 1 - 1.36 * 0.5 = 0.32; from 0.5 to
      // 0.8 it stays at 0.32 while extentU falls from 1 to about 0, and at 0.8 the flight ends.
      forEachLook([h](Appearance& look) { look.scaleX = look.scaleY = 1.0f - 1.36f * h; });
    } else if (h < 0.8f) {
      forEachLook([h](Appearance& look) {
        look.extentU = 1.0f - (h - 0.5f) * 3.3333f;
        look.scaleX = look.scaleY = 0.32f;
      });
    } else {
      ending = true;
    }
  } else {
    // Any other animation, or none, ends the flight once the fairy has no jobs left.
    ending = fairy.Jobs().empty();
  }
  if (!ending) return;
  fairy.SetWand(false);
  // Only extentU is reset here; texture, mirroring and scale are put back by
  // DestroyLockAfterFaerie through the message below.
  forEachLook([](Appearance& look) { look.extentU = 1.0f; });
  keyFlight = false;
  AcceptMessage(Message("DestroyLockAfterFaerie"));
}

void Books::DestroyLockAfterFaerie() {
  // Only what a flight saved is put back; without one the wand is left as it is.
  if (wandSaved) {
    if (Bone* wand = WandBone())
      for (int i = 0; i < Bone::kAppearances; ++i) {
        Appearance& look = wand->appearances[i];
        const WandSlot& saved = savedWand[i];
        look.texture = saved.texture;
        look.mirrorH = saved.mirrorH;
        look.extentU = saved.extentU;
        look.scaleX = saved.scaleX;
        look.scaleY = saved.scaleY;
      }
    // Clearing the flag lets the next flight save the wand afresh.
    wandSaved = false;
  }
  // Takes the same book as LastWonBook, without its clamp to 0.
  const int book = GetGameInfo().getCompletedISpyLevels() - 1;
  // With no hidden-object level won there is no lock to break.
  if (book < 0) return;
  Log().Print("Books: the lock of book " + IntToString(book) + " breaks");
  BreakLock(book, LockBreak::Plain);
}
