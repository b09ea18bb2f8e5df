// The fairy's talks in the book menu: the numbered stories told once per player, the final
// talk before the epilogue, the reminder of a pending hidden-object level and her writing
// after a level. Each empties her queue, queues moves and plays with their hints and end
// messages, and shows her.
#include <cmath>
#include <utility>
#include <vector>

#include "books/Books.h"
#include "gameinfo/GameInfo.h"
#include "gui/Screen.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "kernel/Xml.h"
#include "platform/Random.h"

namespace {

using PathPoints = std::vector<std::pair<float, float>>;

// Builds the steps of one talk on the fairy's queue.
class Talk {
 public:
  // Holds only the handle that end and close messages go to; every step goes straight onto the
  // fairy's global queue, so Hint, Shift and End must follow the step they decorate.
  explicit Talk(Handle<Widget> books) : books_(books) {}

  Talk& MoveTo(float x, float y, float seconds) {
    Fairy().AddMoveJob(x, y, seconds);
    return *this;
  }
  Talk& MoveFrom(float fromX, float fromY, float x, float y, float seconds) {
    Fairy().AddMoveJob(x, y, seconds, fromX, fromY);
    return *this;
  }
  Talk& Path(const PathPoints& points, float seconds) {
    HintRequest step;
    step.type = HintRequest::kMove;
    for (const auto& p : points) step.AddPoint(p.first, p.second);
    step.time = seconds;
    Fairy().AddJob(step);
    return *this;
  }
  // A play step repeated without end; held: it stays until its hint box has closed.
  Talk& Play(const std::string& animation, bool held) {
    HintRequest step;
    step.type = HintRequest::kPlay;
    step.SetPlay(animation, -1);
    step.hintHold = held;
    Fairy().AddJob(step);
    return *this;
  }
  Talk& Hint(const std::string& key, bool leftToRight, float at = 0.0f,
             const std::string& closeMessage = "") {
    // An empty close message passes no handle and a default Message, so closing the box posts
    // nothing.
    if (HintRequest* last = Last())
      last->SetHint(at, key, leftToRight, closeMessage.empty() ? Handle<Widget>() : books_,
                    closeMessage.empty() ? Message() : Message(closeMessage));
    return *this;
  }
  Talk& Shift() {
    if (HintRequest* last = Last()) last->SetHintShift(20, 0);
    return *this;
  }
  Talk& End(const std::string& message, float at) {
    if (HintRequest* last = Last()) last->SetEndMessage(Message(message), at, books_);
    return *this;
  }

 private:
  static Faerie& Fairy() { return GetFaerie(); }
  // With an empty queue this logs and returns null, and each caller then skips the step.
  static HintRequest* Last() {
    HintRequest* last = Fairy().LastJob();
    if (!last) LogError("Books: the fairy's queue is empty; a step is left undecorated");
    return last;
  }
  Handle<Widget> books_;
};

void ShowWithWings() {
  Faerie& fairy = GetFaerie();
  fairy.Show(false, false);
  fairy.EnableWingSound(true);
}

// Stories 7 to 13 share one shape; each has its own text.
const char* FamilyKey(int n) {
  switch (n) {
    case 7: return "BookMessage7Earth";
    case 8: return "BookMessage7Fire";
    case 9: return "BookMessage7Air";
    case 10: return "BookMessage7Water";
    case 11: return "BookMessage8";
    case 12: return "BookMessage10";
    case 13: return "BookMessage11";
    default: return "";
  }
}

// Starts where stories 0 and 6 leave the fairy after their move to (635, 185), so the path goes on
// without a jump.
const PathPoints kPointAround = {{635, 185}, {400, 10}, {400, 10}, {500, 450}, {290, 350}};

}  // namespace

// Stories 0 and 6 block the menu while the fairy points around the open book; closing her
// last words frees it, as every other talk frees it at its end (else its books would take no
// click until the next start).
bool Books::StartStory(int n) {
  GameInfo& info = GetGameInfo();
  const std::string mark = "BooksFaerieSit" + IntToString(n);
  // Out-of-range numbers and stories already marked for this player return false without touching
  // the queue.
  if (n < 0 || n > 13 || info.isHintShowed(mark)) return false;
  // The mark is stored before the talk is queued, so a story cut short is not told again.
  info.AddShowedHint(mark);
  Log().Print("Books: the fairy tells story " + IntToString(n));
  // Any talk still queued is dropped before this one's steps are added.
  GetFaerie().ClearJobs();
  Talk talk(Self());
  switch (n) {
    case 0:
      SetMenuButton();
      talk.MoveTo(100, 100, 1.0f).Play("Idle", true).Hint("BookMessage1_1", true);
      talk.MoveTo(635, 185, 1.0f)
          .Play("HintRightDown_js", true)
          .Hint("BookMessage1_2", false)
          .End("EnableContinue", 0.0f);
      // After the walk around the book the menu is blocked; the next step's close message
      // "Unblock" frees it.
      talk.Path(kPointAround, 3.0f).End("Block", 0.0f);
      talk.Play("HintRightDown_js", true).Hint("BookMessage1_4", true, 0.0f, "Unblock").Shift();
      blocked = true;
      break;
    case 1:
      talk.MoveTo(440, 300, 1.0f)
          .Play("Idle", true)
          .Hint("BookMessage2_1", false)
          .End("UnblockAndSetContinueActive", 1.0f);
      break;
    case 2:
      // Continue stays inactive while the fairy talks, until the end message below.
      SetContinueActive(false);
      talk.MoveFrom(370, 250, 440, 300, 0.5f)
          .Play("Idle", true)
          .Hint("BookMessage2_2", false)
          .End("UnblockAndSetContinueActive", 1.0f);
      break;
    case 3:
      talk.MoveTo(85, 360, 1.0f)
          .Play("HintLeftUp_js", true)
          .Hint("BookMessage3_1", true)
          .Shift()
          .End("UnblockAndSetContinueActive", 1.0f);
      break;
    case 4:
      talk.MoveTo(450, 300, 1.0f)
          .Play("Idle", true)
          .Hint("BookMessage4_1", false)
          .End("UnblockAndSetContinueActive", 1.0f);
      break;
    case 5:
      talk.MoveFrom(280, 400, 140, 430, 1.0f).Play("ShowIcons", true).Hint("BookMessage5_1", true);
      // Her second step, not held, ends the talk 0.2 seconds in, which frees the menu blocked just
      // below.
      talk.Play("Idle", false).End("UnblockAndSetContinueActive", 0.2f);
      blocked = true;
      break;
    case 6:
      SetMenuButton();
      talk.MoveTo(425, 330, 1.0f).Play("HintLeft_js", true).Hint("BookMessage6_1a", true);
      talk.MoveFrom(425, 330, 420, 330, 0.2f).Play("HintRight_js", true).Hint("BookMessage6_1b", false);
      talk.MoveTo(635, 185, 1.0f)
          .Play("HintRightDown_js", true)
          .Hint("BookMessage6_2", false)
          .End("EnableContinue", 0.0f);
      talk.Path(kPointAround, 3.0f).End("Block", 0.0f);
      talk.Play("HintRightDown_js", true).Hint("BookMessage6_3", true, 0.0f, "Unblock").Shift();
      break;
    // Stories 7 to 13, the only numbers left after the range check.
    default:
      talk.MoveTo(440, 300, 1.0f)
          .Play("Idle", true)
          .Hint(FamilyKey(n), false)
          .End("UnblockAndSetContinueActive", 1.0f);
      break;
  }
  // The fairy is shown only after her queue is full.
  ShowWithWings();
  return true;
}

// No shown-hint mark guards this, so every call retells the final talk. The position is set before
// the queue is cleared, and the walk lasts a fresh HintRequest's default time.
void Books::StartFinalStory() {
  Core::GetMessageManager().putMessage(Message("post:PushFaerieBlockFade"));
  SetMenuButton();
  Faerie& fairy = GetFaerie();
  fairy.SetPosition(300, 300);
  fairy.ClearJobs();
  Talk talk(Self());
  talk.Play("Idle", true).Hint("BookMessageFinal1", true, 0.5f);
  talk.Path({{300, 300}, {300, 350}}, HintRequest().time);
  talk.Play("Idle", true).Hint("BookMessageFinal2", true).End("CrossToFinalScreen", 1.0f);
  ShowWithWings();
}

void Books::ShowISpyReminder() {
  GameInfo& info = GetGameInfo();
  if (Core::GetScreen().GetCurrentLayerName() != "BooksLayer" || !info.NeedStartISpyLevel())
    return;
  const int n = info.getCompletedISpyLevels();
  // Completed counts outside 0 to 3 have no reminder; the range also keeps the kStart and kPaths
  // lookups below within their four rows.
  if (n < 0 || n > 3) return;
  const std::string guard = "BooksISpyHint" + IntToString(n);
  if (info.isHintShowed(guard)) return;
  Core::GetMessageManager().putMessage(Message("post:PushFaerieBlockFade"));
  Faerie& fairy = GetFaerie();
  fairy.ClearJobs();
  fairy.SetWand(true);
  fairy.EnableWingSound(true);
  Talk talk(Self());
  if (n == 0) {
    fairy.SetPosition(350, 175);
    talk.Path({{350, 175}, {450, 100}, {600, 300}, {400, 500}, {200, 350}}, 3.5f);
    talk.Play("Idle", true).Hint(guard + "1", true);
    // Closing the last hint box unblocks the menu and hides the fairy.
    talk.Play("Idle", false).Hint(guard + "2", true, 0.0f, "UnblockAndHideFaerie");
    // The guard stays unmarked: the first book's reminder returns until its level is won.
    info.AddShowedHint(guard + "1");
    info.AddShowedHint(guard + "2");
  } else {
    // Row 0 stays unused, since n = 0 takes the branch above.
    static const float kStart[4][2] = {{0, 0}, {550, 175}, {400, 500}, {400, 500}};
    static const PathPoints kPaths[4] = {
        {},
        {{350, 175}, {450, 100}, {600, 300}, {550, 350}},
        {{400, 500}, {200, 300}, {350, 100}, {500, 175}},
        {{400, 500}, {600, 300}, {450, 100}, {300, 175}}};
    fairy.SetPosition(kStart[n][0], kStart[n][1]);
    talk.Path(kPaths[n], 3.0f);
    // Only the fourth reminder, n = 3, runs its hint box left to right.
    talk.Play("Idle", false).Hint(guard, n == 3, 0.0f, "UnblockAndHideFaerie");
    info.AddShowedHint(guard);
    fairy.NextJob();
  }
  fairy.Show(false, false);
}

int Books::WritingDigit(int r) {
  // Truncation toward zero splits the range. For r from 0 to 32767, t lies in [-1.999, 0]: r = 0
  // gives 1 - 0 = 1, and r = 32767 gives t = -1.999, cast to -1, so 2. The switch falls at r =
  // 16392, where t first reaches -1.
  const double t = r / 32767.0 * -1.999;
  return 1 - static_cast<int>(t);
}

void Books::StartWriting() {
  Faerie& fairy = GetFaerie();
  fairy.SetWand(true);
  fairy.EnableWingSound(true);
  fairy.ClearJobs();
  const Faerie::Position at = fairy.GetPosition();
  Talk talk(Self());
  // The writing walk starts from wherever the fairy stands now.
  talk.Path({{at.x, at.y}, {400, 350}}, 0.5f);
  if (GetGameInfo().getLevel() == 1)
    talk.Play("Idle", true).Hint("BookMessage9", false).End("AddFirstLayerAndText", 1.0f);
  // Built directly because Talk::Play repeats without end; this plays once, unlooped, for 3
  // seconds, as AddNewLayer1 or AddNewLayer2.
  HintRequest write;
  write.type = HintRequest::kPlay;
  write.SetPlay("AddNewLayer" + IntToString(WritingDigit(Random::Next())), 1);
  write.looped = false;
  write.time = 3.0f;
  fairy.AddJob(write);
  fairy.Show(false, false);
}
