// The field controllers' life with the kernel's manager, their draw passes, the registry
// and the saved list of records.
#include <algorithm>

#include "field/Destroyers.h"
#include "field/FieldController.h"
#include "field/ControllerTestSupport.h"
#include "field/RemovalControllers.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"

namespace {

using field_test::FieldTest;

using field_test::Manager;

// A kind that logs what reaches it and acts in the IsFinished call that ends it.
class Probe : public FieldController {
 public:
  // Each pointer is optional and null skips that record, so a test can count deaths without a log.
  Probe(GameField* field, std::vector<std::string>* log, const char* name = "Probe", int* acts = nullptr,
        int* destroyed = nullptr)
      : FieldController(name, 1.0f, field), log_(log), acts_(acts), destroyed_(destroyed) {}
  ~Probe() override {
    if (destroyed_) ++*destroyed_;
  }
  void Update(float dt) override {
    progress += dt;
    // std::to_string prints six decimals, so Update(0) logs "0.000000".
    if (log_) log_->push_back(getName() + " update " + std::to_string(dt));
  }
  bool IsFinished() override {
    // The probe finishes once its progress reaches 1.0, and an act is counted only in the call
    // that returns true.
    if (progress < 1.0f) return false;
    if (acts_) ++*acts_;
    return true;
  }
  void DrawUnderChips() override { Drawn("under"); }
  void DrawOverChips() override { Drawn("over"); }
  void DrawOverlay() override { Drawn("overlay"); }
  void Save(ByteWriter& out) const override { SaveHead(out); }
  bool Load(ByteReader& in) override { return LoadHead(in); }

 private:
  void Drawn(const char* pass) {
    if (log_) log_->push_back(getName() + " " + pass + " " + std::to_string(drawLayer));
  }
  std::vector<std::string>* log_;
  int* acts_;
  int* destroyed_;
};

using ControllerTest = field_test::ControllerFieldTest;

TEST_F(ControllerTest, LifeCycleWithTheKernelsManager) {
  GameField& field = MakeField();
  std::vector<std::string> log;
  int acts = 0, destroyed = 0;
  FieldController* probe = Start(new Probe(&field, &log, "Probe", &acts, &destroyed));
  ASSERT_EQ(1u, field.controllers.size());
  EXPECT_EQ(probe, field.controllers[0]);
  // The probe was given no draw layer, so 2 is the starting value.
  EXPECT_EQ(2, probe->drawLayer);
  EXPECT_TRUE(log.empty());

  Manager().FlushPending();  // the creating frame: Update(0)
  EXPECT_EQ(std::vector<std::string>{"Probe update 0.000000"}, log);
  Manager().Update(0.5f);
  Manager().Update(0.5f);
  EXPECT_EQ(3u, log.size());
  EXPECT_EQ(0, acts);
  // The frame IsFinished answers true it acts once and is deleted, without another update.
  Manager().Update(0.5f);
  EXPECT_EQ(1, acts);
  EXPECT_EQ(1, destroyed);
  EXPECT_EQ(3u, log.size());
  EXPECT_TRUE(field.controllers.empty());
  Manager().Update(0.5f);
  EXPECT_EQ(1, acts);
}

TEST_F(ControllerTest, PauseResumeAndFinishByName) {
  GameField& a = MakeField();
  GameField& b = MakeField();
  int destroyed = 0;
  FieldController* onA = Start(new Probe(&a, nullptr, "Probe", nullptr, &destroyed));
  FieldController* onB = Start(new Probe(&b, nullptr, "Probe", nullptr, &destroyed));
  FieldController* other = Start(new Probe(&b, nullptr, "Other", nullptr, &destroyed));
  Manager().FlushPending();

  // A name in a's list pauses that name everywhere, and nothing else.
  PauseFieldControllers(a);
  EXPECT_TRUE(onA->IsPaused());
  EXPECT_TRUE(onB->IsPaused());
  EXPECT_FALSE(other->IsPaused());
  Manager().Update(0.25f);
  // onB was paused before its first real update, so its progress stays at 0 while other's gets the
  // 0.25.
  EXPECT_EQ(0.0f, onB->progress);
  EXPECT_EQ(0.25f, other->progress);
  ResumeFieldControllers(a);
  EXPECT_FALSE(onB->IsPaused());

  // Finishing b's names deletes at once, a's Probe with them (same name).
  FinishFieldControllers(b);
  // b's list holds "Probe" and "Other", so all three are finished, a's Probe among them.
  EXPECT_EQ(3, destroyed);
  EXPECT_TRUE(a.controllers.empty());
  EXPECT_TRUE(b.controllers.empty());
  EXPECT_TRUE(Manager().Running().empty());
}

TEST_F(ControllerTest, ThePassesVisitTheDrawLayersInOrder) {
  GameField& field = MakeField();
  std::vector<std::string> log;
  int made = 0;
  for (int layer : {3, 1, 2, 1}) {
    auto* probe = new Probe(&field, &log, made++ == 3 ? "Second" : "Probe");
    probe->drawLayer = layer;
    Start(probe);
  }
  DrawFieldControllers(field, 1);
  // Layers come in ascending order, and within layer 1 the earlier started "Probe" draws before
  // "Second".
  const std::vector<std::string> expected = {"Probe over 1", "Second over 1", "Probe over 2", "Probe over 3"};
  EXPECT_EQ(expected, log);
  log.clear();
  DrawFieldControllers(field, 0);
  DrawFieldControllers(field, 2);
  // Passes 0 and 2 visit all four probes, so log[0] is the lowest layer of the under pass and
  // log[7] the highest of the overlay pass.
  ASSERT_EQ(8u, log.size());
  EXPECT_EQ("Probe under 1", log[0]);
  EXPECT_EQ("Probe overlay 3", log[7]);
}

// A field that goes before its controllers takes them with it: none is left running with
// a dangling field.
TEST_F(ControllerTest, AFieldDestroyedFirstDeletesItsControllers) {
  int destroyed = 0;
  auto field = std::make_unique<GameField>("GameField");
  Start(new Probe(field.get(), nullptr, "Probe", nullptr, &destroyed));
  Start(new Probe(field.get(), nullptr, "Probe", nullptr, &destroyed));
  Manager().FlushPending();
  Start(new Probe(field.get(), nullptr, "Probe", nullptr, &destroyed));  // still pending
  field.reset();
  EXPECT_EQ(3, destroyed);
  EXPECT_TRUE(Manager().Running().empty());
  EXPECT_TRUE(Manager().Pending().empty());
  // Running the manager after the field is gone must not reach a deleted field or controller.
  Manager().FlushPending();
  Manager().Update(1.0f);
}

// Kinds holding strings and vectors live in zero-filled pool blocks; their blocks go back
// marked.
TEST_F(ControllerTest, PooledKindsConstructAndReleaseCleanly) {
  GameField& field = MakeField();
  auto* remover = new ChipRemover(Vec3(44, 88, 0), 1, &field, 0.5f, "ChipRemove", 0.0f);
  auto* message = new DelaySendMessage("Layer", "Widget", "Message", 0.0f, &field);
  auto* pieces = new PiecesFly(Vec3(0, 0, 0), nullptr, Color(255, 255, 255), &field);
  auto* sequence = new SequenceDestroyer(ChainCells{}, &field);
  EXPECT_EQ("ChipRemove", remover->effectName);
  EXPECT_EQ("Message", message->messageName);
  // A new PiecesFly holds 16 pieces.
  EXPECT_EQ(16u, pieces->pieces.size());
  const void* removerBlock = remover;
  Start(remover);
  Start(message);
  Start(pieces);
  Start(sequence);
  Manager().FlushPending();
  Start(new DelaySendMessage("Layer", "Widget", "Pending", 1.0f, &field));
  FinishFieldControllers(field);  // the running ones by name, and the one still pending
  EXPECT_TRUE(field.controllers.empty());
  // The remover's returned block is the head of its size's free list, and its last byte carries
  // kReleasedByte.
  EXPECT_EQ(removerBlock, SmallBlockPool::ListHead(sizeof(ChipRemover)));
  EXPECT_EQ(SmallBlockPool::kReleasedByte,
            static_cast<const unsigned char*>(removerBlock)[sizeof(ChipRemover) - 1]);
}

TEST(ControllerRegistryTest, TwentyFiveNamesInTheirOrder) {
  const auto& names = ControllerRegistry::Names();
  EXPECT_STREQ("SequenceDestroyer", names.front());
  EXPECT_STREQ("FieldMover", names[1]);
  EXPECT_STREQ("BonusChipLighter", names[18]);
  EXPECT_STREQ("ShowToolInfoText", names.back());
  // BuiltKinds matches the 25 names listed.
  EXPECT_EQ(25, ControllerRegistry::BuiltKinds());
}

// One of every kind that this field code makes, with its effect constructor.
void StartOneOfEach(GameField& field) {
  // addController puts each controller into field.controllers at once, in this order; the save
  // test relies on that order for its 19 entries.
  auto start = [](FieldController* c) { Manager().addController(c); };
  start(new SequenceDestroyer(ChainCells{CellPos(1, 1), CellPos(2, 1), CellPos(3, 1)}, &field));
  start(new ChipRemover(Vec3(44, 88, 1), 2, &field, 0.5f, "ChipRemove", 0.25f));
  start(new ChipExplodeRemover(1, 1, Vec3(66, 66, 0), 1, 10.0f, -5.0f, &field));
  start(new PiecesFly(Vec3(44, 44, 0), nullptr, Color(10, 20, 30), &field));
  start(new ChipPiecesFly(Vec3(44, 44, 0), nullptr, Color(255, 255, 255), &field, -1.0f, 3.0f));
  auto* line = new LineBonus(2, 1, 5, &field, 15, 20);
  line->AddFlame(-1, 0, 9);
  line->AddFlame(1, 0, 8);
  start(line);
  start(new DelaySquareDestroyer(0.5f, 1, 1, &field));
  start(new Iskra(100, 200, &field));
  start(new StartText(400, 300, &field));
  start(new DelayDestroySquare(2, 1, 0.5f, &field));
  start(new DelaySendMessage("Hint", "Hint", "Show", 2.0f, &field));
  start(new ScoreLevi(300, 200, &field, "+15", "Windsor14", 0, 0.5f));
  start(new BonusChipLighter(2, &field));
  start(new ShowMaybeMove(ChainCells{CellPos(1, 1), CellPos(2, 1), CellPos(3, 1)}, &field));
  start(new MusicVolumeController("Music", 4.0f, 0.5f, 1.0f, &field));
  start(new ShowTimeUp(&field));
  start(new ShowNoMovesReshuffle(&field));
  start(new ShowLongChainText(&field, 400.0f, 300.0f, 2, -0.5f));
  start(new ShowToolInfoText(&field, "TipId"));
}

// Saving into a fresh writer lets two saves be compared byte for byte.
std::string Saved(const GameField& field) {
  ByteWriter out;
  SaveFieldControllers(field, out, 7);
  return out.Data();
}

TEST_F(ControllerTest, EveryRecordReadsBackToTheSameBytes) {
  GameField& field = FieldWithLevel({"0000.", "0000.", "....."});
  StartOneOfEach(field);
  ASSERT_EQ(19u, field.controllers.size());
  const std::string first = Saved(field);

  GameField& reloaded = FieldWithLevel({"0000.", "0000.", "....."});
  ByteReader in(first);
  ASSERT_TRUE(LoadFieldControllers(reloaded, in));
  // The load must consume every byte written.
  EXPECT_EQ(0u, in.Remaining());
  ASSERT_EQ(19u, reloaded.controllers.size());
  for (size_t i = 0; i < 19; ++i)
    EXPECT_EQ(field.controllers[i]->getName(), reloaded.controllers[i]->getName()) << i;
  // A tool tip of a saved game is not shown again; every other record holds its state.
  const std::string second = Saved(reloaded);
  EXPECT_EQ(first.size(), second.size());
  // "ShowToolInfoText" has 16 characters, so tipAt is the byte after the last tool tip's name.
  // Everything before it, including the other 18 records and that name, must match.
  auto tipAt = [](const std::string& bytes) { return bytes.rfind("ShowToolInfoText") + 16; };
  EXPECT_EQ(first.substr(0, tipAt(first)), second.substr(0, tipAt(second)));
  // The reloaded tip starts at progress 1.0, which is why only its record differs.
  EXPECT_EQ(1.0f, reloaded.controllers.back()->progress);

  // A loaded tool tip and "START" end in their first frame.
  Manager().FlushPending();
  // One short frame after the flush ends the loaded tip and "START", so neither is still in the
  // list.
  Manager().Update(0.01f);
  for (const FieldController* c : reloaded.controllers) {
    EXPECT_NE("ShowToolInfoText", c->getName());
    EXPECT_NE("StartText", c->getName());
  }
}

TEST_F(ControllerTest, ABrokenRecordFailsTheWholeLoad) {
  GameField& field = FieldWithLevel({"0000.", "0000.", "....."});
  StartOneOfEach(field);
  const std::string saved = Saved(field);
  GameField& other = FieldWithLevel({"0000.", "0000.", "....."});
  // Every cut of the list fails and leaves nothing behind.
  for (size_t cut = 0; cut < saved.size(); cut += 3) {
    const std::string part = saved.substr(0, cut);  // the reader keeps a reference
    ByteReader in(part);
    EXPECT_FALSE(LoadFieldControllers(other, in)) << cut;
    ASSERT_TRUE(other.controllers.empty()) << cut;
  }
  // Only the 19 started by StartOneOfEach are pending; the failed loads added none.
  EXPECT_TRUE(Manager().Pending().size() == 19u);

  // Builds a one-record list from a count of 1, an int 0, the kind's name and the record bytes. A
  // failed load must leave other's list empty.
  auto loads = [&](const std::string& name, const std::string& record) {
    ByteWriter list;
    list.Int(1);
    list.Int(0);
    list.String(name);
    list.Data() += record;
    ByteReader in(list.Data());
    const bool ok = LoadFieldControllers(other, in);
    EXPECT_TRUE(other.controllers.empty() || ok);
    return ok;
  };
  // This PiecesFly record claims 1000 pieces, followed by 1000 * 56 + 4 zero bytes, and the load
  // is expected to refuse it.
  ByteWriter pieces;
  pieces.Int(2);
  pieces.Float(0.0f);
  pieces.Float(1.2f);
  pieces.Int(1000);
  pieces.Data() += std::string(1000 * 56 + 4, '\0');
  EXPECT_FALSE(loads("PiecesFly", pieces.Data()));

  ByteWriter score;
  score.Float(0.0f);
  score.Float(1.0f);
  for (int v : {10, 10, 0}) score.Int(v);
  score.String("Windsor14");
  // A ScoreLevi record whose second string is 10000 digits is expected to be refused.
  score.String(std::string(10000, '9'));
  EXPECT_FALSE(loads("ScoreLevi", score.Data()));

  ByteWriter outside;  // a struck cell beyond the level
  outside.Float(0.0f);
  outside.Float(1.0f);
  outside.Int(500);
  outside.Int(1);
  EXPECT_FALSE(loads("DelayDestroySquare", outside.Data()));
  EXPECT_FALSE(loads("FieldMover", outside.Data()));  // not made here
  EXPECT_FALSE(loads("NoSuchKind", outside.Data()));
  // The unknown kind's name appears in the log.
  EXPECT_NE(std::string::npos, LogText().find("NoSuchKind"));
}

}  // namespace
