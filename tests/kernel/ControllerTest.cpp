/*
 * Tests the controller manager's lifecycle and the factory that creates controllers by name.
 * RecordingController writes each Update, with its step in whole milliseconds, and its own
 * deletion into a shared Journal, so each test checks the exact order of calls the manager makes.
 * Added controllers wait as pending until FlushPending, which gives each one Update(0). Update
 * then steps the running ones in order, and finished ones are deleted instead of stepped. Frame
 * copies the main loop's order of flush, update, flush, and the tests that call Update alone show
 * what waits for the next flush.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/ControllerFactory.h"
#include "kernel/ControllerManager.h"
#include "kernel/EffectObserver.h"
#include "kernel/ErrorReport.h"
#include "platform/MessageBox.h"

namespace {

// Writes every call into a shared journal: "name:Update(dt)", "name:deleted".
struct Journal {
  // Lines are appended in call order across every controller of a test, so one vector shows how
  // calls to different controllers interleave.
  std::vector<std::string> lines;
};

class RecordingController : public IController {
 public:
  // finishedAtStart lets a controller report finished from its first IsFinished call, before it
  // has ever run a step.
  RecordingController(const std::string& name, Journal& journal, bool finishedAtStart = false)
      : IController(name), finished_(finishedAtStart), journal_(journal) {}
  // Logging in the destructor is what lets tests see when, and in what order, the manager deletes
  // a controller it owns.
  ~RecordingController() override { journal_.lines.push_back(getName() + ":deleted"); }
  void Update(float dt) override {
    time_ += dt;
    // The step is logged as whole milliseconds, truncated by the int cast: 0.1 s logs as 100 and
    // the starting step 0 logs as 0.
    journal_.lines.push_back(getName() + ":Update(" + std::to_string(int(dt * 1000)) + ")");
    if (onUpdate) onUpdate();
  }
  // The manager asks this flag; tests flip finished_ directly to make the manager delete the
  // controller on its next pass.
  bool IsFinished() override { return finished_; }

  bool finished_;
  // Runs inside Update, so a test can add or finish controllers, or throw, while the manager is
  // partway through a pass.
  std::function<void()> onUpdate;

 private:
  Journal& journal_;
};

using Lines = std::vector<std::string>;

// One frame as the main loop runs it: flush, update, flush.
void Frame(Core::ControllerManager& manager, float dt) {
  // The first flush starts controllers added since the last frame, giving each one Update(0)
  // before the frame's real step.
  if (manager.HasPending()) manager.FlushPending();
  manager.Update(dt);
  if (manager.HasPending()) manager.FlushPending();
}

TEST(ControllerManager, StartsWithUpdateZeroInOrderAndDeletesWhenFinished) {
  Journal journal;
  Core::ControllerManager manager;
  auto* a = new RecordingController("A", journal);
  manager.addController(a);
  manager.addController(new RecordingController("Done", journal, true));
  // A null controller is accepted and ignored: it adds no journal line and does not appear in
  // Running.
  manager.addController(nullptr);
  Frame(manager, 0.1f);
  // Done reports finished, so the manager deletes it in the 0.1 s pass instead of stepping it,
  // after A has taken its step.
  EXPECT_EQ(journal.lines, (Lines{"A:Update(0)", "Done:Update(0)", "A:Update(100)", "Done:deleted"}));

  journal.lines.clear();
  a->finished_ = true;
  Frame(manager, 0.1f);
  EXPECT_EQ(journal.lines, Lines{"A:deleted"});
  EXPECT_TRUE(manager.Running().empty());
}

TEST(ControllerManager, PausedControllerResumesWithTheNextStepOnly) {
  Journal journal;
  Core::ControllerManager manager;
  auto* fader = new RecordingController("Fader", journal);
  manager.addController(fader);
  Frame(manager, 0.0f);
  manager.PauseControllers("Fader");
  Frame(manager, 0.5f);
  Frame(manager, 0.5f);
  // Both 0.5 s frames were skipped while paused, so the accumulated time is still zero.
  EXPECT_FLOAT_EQ(fader->getTime(), 0.0f);
  // IsFinished is still checked while paused, so a paused controller can be deleted without ever
  // being resumed.
  fader->finished_ = true;  // still asked while paused
  Frame(manager, 0.5f);
  EXPECT_EQ(journal.lines.back(), "Fader:deleted");

  journal.lines.clear();
  auto* other = new RecordingController("Other", journal);
  manager.addController(other);
  Frame(manager, 0.0f);
  manager.PauseControllers("Other");
  Frame(manager, 0.5f);
  manager.ResumeControllers("Other");
  Frame(manager, 0.25f);
  // Only the 0.25 s step after ResumeControllers counts; the 0.5 s frame spent paused is not made
  // up later.
  EXPECT_FLOAT_EQ(other->getTime(), 0.25f);
}

TEST(ControllerManager, FinishByNameDeletesRunningOnesBeforeAnyUpdate) {
  Journal journal;
  Core::ControllerManager manager;
  manager.addController(new RecordingController("Fader", journal));
  manager.addController(new RecordingController("Keep", journal));
  manager.FlushPending();
  // This second Fader is still pending when FinishControllers runs, so the call does not reach it.
  manager.addController(new RecordingController("Fader", journal));  // still pending
  manager.FinishControllers("Fader");
  journal.lines.clear();
  manager.Update(0.1f);
  // The running Fader is deleted before any controller is stepped, and Keep still gets its normal
  // step.
  EXPECT_EQ(journal.lines, (Lines{"Fader:deleted", "Keep:Update(100)"}));
  manager.FlushPending();
  // Keep and the pending Fader, which survived the finish, make up the two running controllers
  // after the flush.
  EXPECT_EQ(manager.Running().size(), 2u);
}

TEST(ControllerManager, FinishedByNameDuringThePassGetsNoFurtherCall) {
  Journal journal;
  Core::ControllerManager manager;
  auto* finisher = new RecordingController("Finisher", journal);
  manager.addController(new RecordingController("Before", journal));
  manager.addController(finisher);
  manager.addController(new RecordingController("Flight", journal));
  manager.FlushPending();
  finisher->onUpdate = [&] {
    manager.FinishControllers("Flight");
    manager.FinishControllers("Before");
  };
  journal.lines.clear();
  manager.Update(0.1f);
  // Before had already run its step and Flight had not reached its turn; both are deleted after
  // Finisher's call, and Flight gets no Update at all.
  EXPECT_EQ(journal.lines, (Lines{"Before:Update(100)", "Finisher:Update(100)", "Before:deleted",
                                  "Flight:deleted"}));
}

TEST(ControllerManager, ControllersAddedDuringAnUpdateWaitForTheFlush) {
  Journal journal;
  Core::ControllerManager manager;
  auto* spawner = new RecordingController("Spawner", journal);
  manager.addController(spawner);
  manager.FlushPending();
  bool spawned = false;
  spawner->onUpdate = [&] {
    // The spawned flag makes sure only one Child is added, even if Spawner's Update runs again
    // during the flush.
    if (!spawned) manager.addController(new RecordingController("Child", journal));
    spawned = true;
  };
  journal.lines.clear();
  manager.Update(0.1f);
  // The Child added during the pass is neither started nor stepped in that same pass.
  EXPECT_EQ(journal.lines, Lines{"Spawner:Update(100)"});
  EXPECT_TRUE(manager.HasPending());
  manager.FlushPending();
  // Child starts with its Update(0) only when the next flush runs.
  EXPECT_EQ(journal.lines.back(), "Child:Update(0)");
}

TEST(ControllerManager, OwnsTheEffectObserverAndDeletesLeftoversAtShutdown) {
  Journal journal;
  float advanced = 0;
  // The hook is process-wide, so it is reset at the end of the test to keep later tests from
  // writing into a dead local.
  EffectObserver::SetUpdateHook([&](float dt) { advanced += dt; });
  {
    Core::ControllerManager manager;
    manager.AddEffectObserver();
    manager.addController(new RecordingController("Left", journal));
    Frame(manager, 0.25f);
    // The observer got Update(0) at the flush and Update(0.25) in the pass, so 0.25 s is the whole
    // advance.
    EXPECT_FLOAT_EQ(advanced, 0.25f);
    manager.FinishControllers("EffectObserver");
    Frame(manager, 0.25f);
    // After being finished by its name, "EffectObserver", the observer was deleted and took no
    // part in the second 0.25 s frame.
    EXPECT_FLOAT_EQ(advanced, 0.25f);
    manager.addController(new RecordingController("Pending", journal));
    // DeleteAll removes pending controllers as well as running ones; Pending was never flushed,
    // yet it is deleted last.
    manager.DeleteAll();
    EXPECT_EQ(journal.lines.back(), "Pending:deleted");
  }
  EffectObserver::SetUpdateHook(nullptr);
}

TEST(ControllerManager, AControllerThatThrowsIsReportedAndFinished) {
  Journal journal;
  Core::ControllerManager manager;
  auto* faulty = new RecordingController("Faulty", journal);
  faulty->onUpdate = [] {
    VariableSet variables;
    variables.setBool("flag", true);
    // Asking for an int from a variable that holds a bool throws, and it does so during the
    // flush's Update(0), after the journal line is already written.
    variables.getInt("flag");  // holds bool, not int
  };
  manager.addController(faulty);
  manager.addController(new RecordingController("Fine", journal));
  Platform::DefaultRecordedMessageBoxes().boxes.clear();
  // Clearing the recorded boxes and the memory of reports already shown ensures an earlier test's
  // identical report cannot suppress this one's box.
  ResetShownErrorReports();
  Frame(manager, 0.1f);
  // The throwing controller is deleted on the next pass while the other controller keeps running
  // normally.
  EXPECT_EQ(journal.lines, (Lines{"Faulty:Update(0)", "Fine:Update(0)", "Faulty:deleted",
                                  "Fine:Update(100)"}));
  ASSERT_EQ(Platform::DefaultRecordedMessageBoxes().boxes.size(), 1u);
  // The box text starts with the controller's name and a colon, which is how the report names
  // which controller failed.
  EXPECT_NE(Platform::DefaultRecordedMessageBoxes().boxes[0].text.find("Faulty: "),
            std::string::npos);
}

TEST(ControllerFactory, CreatesByExactNameFromVariables) {
  Journal journal;
  TControllerFactory factory;
  factory.Register("Fader", [&](VariableSet& v) {
    return new RecordingController(v.getString("name"), journal);
  });
  VariableSet variables;
  variables.setString("name", "made");
  std::unique_ptr<IController> made(factory.Create("Fader", variables));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getName(), "made");
  // Lookup is case-sensitive: "fader" does not match the registered "Fader", and Create returns
  // null.
  EXPECT_EQ(factory.Create("fader", variables), nullptr);

  // A name registered earlier keeps its creator.
  EXPECT_FALSE(factory.Register("Fader", [&](VariableSet&) {
    return new RecordingController("second", journal);
  }));
  std::unique_ptr<IController> again(factory.Create("Fader", variables));
  // Proves the second creator was discarded: the first creator's name, "made", is still the one
  // used.
  EXPECT_EQ(again->getName(), "made");
}

}  // namespace
