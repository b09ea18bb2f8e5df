// The messages the field answers: from its layer's script, its own controllers, the fairy's
// steps, the hint widget, the key dispatcher and the editors. The names are tried in two
// runs; between them the level end may take a message its waiting step expects.
#include <algorithm>
#include <variant>

#include "field/GameField.h"
#include "field/SignalControllers.h"
#include "fieldmodel/CellBonusKinds.h"
#include "fieldview/FieldSound.h"
#include "fieldview/LevelStatsPanel.h"
#include "fieldview/Ryushka.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/Input.h"
#include "kernel/Interpolation.h"
#include "kernel/MessageManager.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "render/RenderDevice.h"

namespace {

// A widget of a loaded layer; messages to a layer or widget that is not loaded go nowhere.
Widget* LoadedWidget(const char* layerName, const char* widgetName) {
  return Core::GetGUIManager().FindWidget(layerName, widgetName);
}

void SendTo(const char* layerName, const char* widgetName, const Message& message) {
  if (Widget* widget = LoadedWidget(layerName, widgetName)) widget->AcceptMessage(message);
}

// For the layer's script, on its next frame.
void Queue(const Message& message) { Core::GetMessageManager().putMessage(message); }

void AddController(FieldController* controller) { Core::GetControllerManager().addController(controller); }

// The end of a first-run entry: the message is either done with, or next offered to the
// level end's waiting step.
enum class After { kStop, kOffer };

using FirstRunAction = After (*)(GameField&, const Message&);
using SecondRunAction = void (*)(GameField&, const Message&);

struct FirstRunEntry {
  const char* name;
  FirstRunAction act;
};
struct SecondRunEntry {
  const char* name;
  SecondRunAction act;
};

// The two statistics a restart carries over: read before the level start resets them.
struct RestartCounts {
  int tries, restarts;
  explicit RestartCounts(GameField& field)
      : tries(field.statistics.getInt("NumTrys")), restarts(field.statistics.getInt("NumRestart")) {}
  void WriteBack(GameField& field, int addedRestarts) const {
    field.statistics.setInt("NumTrys", tries);
    field.statistics.setInt("NumRestart", restarts + addedRestarts);
  }
};

void Unblock(GameField& field, bool hideFaerie) {
  Log().Print(hideFaerie ? W("Разблокировали поле и спрятали фею") : W("Разблокировали поле"));
  // Every block ends at once: blocks are not always paired (a queue emptied by Hide loses
  // its pending "UnblockField"), and a count would leave the field blocked for good.
  field.blockCount = 0;
  if (hideFaerie) GetFaerie().Hide(false, false);
}

void ForEachControllerName(GameField& field, void (Core::ControllerManager::*operation)(const std::string&)) {
  for (FieldController* controller : field.controllers)
    (Core::GetControllerManager().*operation)(controller->getName());
}

std::string SavedGamePath() {
  GameInfo& info = GetGameInfo();
  return info.SavedGamePath(info.getName());
}

// Tested in this order; after each entry that does not stop, the level end is offered the
// message.
const FirstRunEntry kFirstRun[] = {
    {"ShowWiseTip9",
     [](GameField& f, const Message&) {
       GetGameInfo().DoCommand("ClearShowedHints");
       TimedEvent event;
       event.kind = 2;
       event.mode = 1;
       event.level = 10;
       event.low = 83.0f;
       event.high = 87.0f;
       event.period = 0.75f;
       event.countdown = 0;
       event.active = true;
       f.ShowLevelWiseTip(event);
       return After::kStop;
     }},
    {"ShowHintBonus",
     [](GameField& f, const Message&) {
       GetGameInfo().DoCommand("ClearShowedHints");
       f.ShowTip(7, 0, 0, true);
       return After::kStop;
     }},
    {"StartLevelMusic",
     [](GameField&, const Message&) {
       GetGameInfo().FadeInGameTrack();
       return After::kStop;
     }},
    {"PlayStartSound",
     [](GameField&, const Message&) {
       FieldSound::Play("Start");
       return After::kOffer;
     }},
    {"FadeMusicOnStart",
     [](GameField& f, const Message&) {
       AddController(new MusicVolumeController(GetGameInfo().getCurrentGameTrack(), 5.0f, 0.2f, 1.0f, &f));
       return After::kOffer;
     }},
    {"ReleaseLevelResource",
     [](GameField& f, const Message&) {
       f.ReleaseLevelPictures();
       f.ClearRyushki();
       return After::kStop;
     }},
    {"KeyPress",
     [](GameField&, const Message& m) {
       if (StringToInt(m.getData()) != 27) return After::kOffer;
       Queue(Message("Menu", "press"));  // Escape: as if the menu button was pressed
       return After::kStop;
     }},
    {"ContinueFirstLevelHint",
     [](GameField& f, const Message&) {
       f.ContinueFirstLevelHint();
       return After::kStop;
     }},
    {"PlayBonus2Sample",
     [](GameField&, const Message&) {
       FieldSound::Play("DoBonus2");
       return After::kOffer;
     }},
    {"PlayBonus1Sample",
     [](GameField&, const Message&) {
       FieldSound::Play("DoBonus1");
       return After::kOffer;
     }},
    {"DrawBonus",
     [](GameField& f, const Message& m) {
       float timer = f.fieldTime;
       if (const VariableSet::Value* value = m.getVariables().Find("timer")) {
         if (const float* t = std::get_if<float>(value)) timer = *t;
         else if (const int* i = std::get_if<int>(value)) timer = static_cast<float>(*i);
       }
       f.DrawBonusPicture(m.getIntegerParam(), timer);
       return After::kOffer;
     }},
    {"ShowFirstLevelHint",
     [](GameField& f, const Message&) {
       f.ShowTip(0, 0, 0, false);
       return After::kOffer;
     }},
    {"ShowHints",
     [](GameField& f, const Message&) {
       f.CheckTips();
       return After::kOffer;
     }},
    {"CompleteLevelCrossToBooks",
     [](GameField&, const Message&) {
       Queue(Message("CompleteLevelCrossToBooks"));
       return After::kOffer;
     }},
    {"SaveState",
     [](GameField& f, const Message&) {
       f.SaveState(SavedGamePath());
       return After::kOffer;
     }},
    {"LoadState",
     [](GameField& f, const Message&) {
       // A saved game that does not read leaves the player at the start of the level.
       if (!f.LoadState(SavedGamePath())) f.StartLevel();
       return After::kOffer;
     }},
    {"StartLevelAfterLoseLife",
     [](GameField& f, const Message&) {
       const RestartCounts kept(f);
       f.AcceptMessage(Message("StartLevel"));
       kept.WriteBack(f, 0);
       return After::kOffer;
     }},
    {"RestartLevelOnLoseLife",
     [](GameField& f, const Message&) {
       f.AcceptMessage(Message("UnblockFieldAndHideFaerie"));
       Queue(Message("RestartLevel"));
       return After::kOffer;
     }},
    {"ShowStat",
     [](GameField& f, const Message& m) {
       Point shift;
       if (const VariableSet::Value* value = m.getVariables().Find("Shift"))
         if (const Point* p = std::get_if<Point>(value)) shift = *p;
       FieldSound::Play("ShowStat");
       f.statsPanelShown = true;
       if (f.statsPanel) f.statsPanel->Show(shift);
       f.timeBonusRunning = true;
       f.timeBonusTick = 0;
       return After::kOffer;
     }},
    {"Pause",
     [](GameField& f, const Message&) {
       f.paused = true;
       ForEachControllerName(f, &Core::ControllerManager::PauseControllers);
       return After::kOffer;
     }},
    {"Continue",
     [](GameField& f, const Message&) {
       f.paused = false;
       ForEachControllerName(f, &Core::ControllerManager::ResumeControllers);
       return After::kOffer;
     }},
    {"BlockField",
     [](GameField& f, const Message&) {
       f.BlockField();
       return After::kOffer;
     }},
    {"UnblockField",
     [](GameField& f, const Message&) {
       Unblock(f, false);
       return After::kOffer;
     }},
    {"UnblockFieldAndHideFaerie",
     [](GameField& f, const Message&) {
       Unblock(f, true);
       return After::kOffer;
     }},
    {"UnblockFieldAndHideFaerieAndShowHints",
     [](GameField& f, const Message&) {
       Unblock(f, true);
       f.CheckTips();
       return After::kOffer;
     }},
    {"ShowMap",
     [](GameField& f, const Message&) {
       if (f.mapShown) {
         f.HideMap();
       } else {
         GetGameInfo().AddShowedHint("THIS_IS_MAP_BUTTON");
         f.ShowMap();
       }
       return After::kOffer;
     }},
    {"HideMap",
     [](GameField& f, const Message&) {
       f.HideMap();
       return After::kOffer;
     }},
};

// Tested after the level end had its offer; each ends the handling.
const SecondRunEntry kSecondRun[] = {
    {"MouseDown",
     [](GameField& f, const Message&) { f.MouseDown(Point(Mouse().x, 600 - Mouse().y)); }},
    {"ShowHint",
     [](GameField&, const Message& m) {
       SendTo("Hint", "Hint", Message("Show", m.getData()));
       if (m.getData() != "THIS_IS_ENERGY") return;
       Message end("SetEndMessage");
       end.getVariables().setString("destLayer", "GameLayer");
       end.getVariables().setString("destWidget", "GameField");
       end.getVariables().setString("message", "HideFaerie");
       SendTo("Hint", "Hint", end);
     }},
    {"HideFaerie", [](GameField&, const Message&) { GetFaerie().Hide(false, false); }},
    {"HideFaerieAfterNoMovesReshuffle",
     [](GameField& f, const Message&) {
       GetFaerie().Hide(false, false);
       f.tipActive = false;
     }},
    {"RyushkaSelected", [](GameField& f, const Message&) { f.AddSelectedRyushka(); }},
    {"ChangeReceiverTextureFile", [](GameField&, const Message&) {}},
    {"LoadLevel", [](GameField& f, const Message& m) { f.LoadLevel(m.getData()); }},
    {"LoadLevelForEdit", [](GameField& f, const Message& m) { f.LoadLevelForEdit(m.getData()); }},
    {"SaveLevel", [](GameField& f, const Message& m) { f.SaveLevel(m.getData()); }},
    {"DeleteLevel", [](GameField& f, const Message& m) { f.DeleteLevel(m.getData()); }},
    {"FillEditorFileList", [](GameField& f, const Message&) { f.FillEditorFileList(); }},
    {"GetColors", [](GameField& f, const Message&) { f.TakeChipSetFromSelecter(); }},
    // The field has no editor tools of its own to use a picked rectangle: it goes on to the
    // editor's script, which shows it.
    {"RectGetterOk", [](GameField&, const Message& m) { Queue(m); }},
    {"StartDemoLevel", [](GameField& f, const Message&) { f.StartDemoLevel(); }},
    {"StartSavedGame",
     [](GameField& f, const Message&) {
       GetFaerie().Hide(true, false);
       f.AcceptMessage(Message("LoadState"));
     }},
    {"RestartLevel",
     [](GameField& f, const Message&) {
       const RestartCounts kept(f);
       f.AcceptMessage(Message("StartLevel"));
       kept.WriteBack(f, 1);
     }},
    {"PlayEnergyTrack", [](GameField&, const Message&) { GetGameInfo().PlayEnergyMoveTrack(); }},
    {"StartLevel", [](GameField& f, const Message&) { f.StartLevel(); }},
    {"PrepareStyle", [](GameField& f, const Message&) { f.PrepareStyle(GetGameInfo().getLevel()); }},
    // The in-game menu's way out: nothing of the level may go on sounding.
    {"LeaveLevel", [](GameField& f, const Message&) { f.FadeOutLevelTracks(); }},
};

}  // namespace

void GameField::AcceptMessage(const Message& message) {
  for (const FirstRunEntry& entry : kFirstRun) {
    if (!message.is(entry.name)) continue;
    if (entry.act(*this, message) == After::kStop) return;
    break;
  }
  if (OfferLevelEndMessage(message)) return;
  for (const SecondRunEntry& entry : kSecondRun) {
    if (!message.is(entry.name)) continue;
    entry.act(*this, message);
    return;
  }
}

void GameField::ContinueFirstLevelHint() {
  Faerie& faerie = GetFaerie();
  faerie.ClearJobs();
  faerie.AddJobPreset("ShowEnergyMoving");
  faerie.AddJobPreset("ShowEnergyMovingEnd");
  if (HintRequest* last = faerie.LastJob()) {
    last->SetHint(0.0f, "THIS_IS_ENERGY", true, Handle<Widget>(), Message());
    last->SetHintShift(20, 0);
    last->hintHold = true;
  }
  // The receiver part of the tour needs a receiver to point at.
  if (!receivers.empty()) {
    const EnergyReceiver& receiver = receivers.back();
    const int px = (receiver.width / 2 + receiver.column - 1) * 44;
    const int py = (receiver.height / 2 + receiver.row) * 44;
    const float x = static_cast<float>(px) - scrollX + fieldViewX + 44.0f;
    const float y = static_cast<float>(py) - scrollY + fieldViewY;
    const std::string arrow = GetHintArrowName(x, y);
    const Faerie::Position wand = faerie.GetWandPositionInPose(arrow, 1.0f);
    const Faerie::Position target{x - wand.x, y - wand.y};
    HintRequest toReceiver;
    toReceiver.type = HintRequest::kMove;
    toReceiver.AddPoint(faerie.GetPosition().x, faerie.GetPosition().y);
    toReceiver.AddPoint(target.x, target.y);
    toReceiver.time = 0.75f;
    faerie.AddJob(toReceiver);
    faerie.AddJobPreset(arrow);
    if (HintRequest* last = faerie.LastJob()) {
      last->SetHint(0.0f, "THIS_IS_ENERGY_RECEIVER", x < 400.0f, Handle<Widget>(), Message());
      last->hintHold = true;
    }
    HintRequest back;
    back.type = HintRequest::kMove;
    back.AddPoint(target.x, target.y);
    back.AddPoint((target.x + 355.0f) / 2.0f, (target.y + 130.0f) / 2.0f + RandomFloat(-50.0f, -30.0f));
    back.AddPoint(355.0f, 130.0f);
    back.time = 1.0f;
    faerie.AddJob(back);
  }
  faerie.AddJobPreset("ShowEnergyAndReceiver");
  if (HintRequest* last = faerie.LastJob()) {
    last->SetHint(0.0f, "DRIVE_ENERGY_AND_FINISH_LEVEL", true, HandleOf(this),
                  Message("UnblockFieldAndHideFaerie"));
    last->SetHintShift(25, -10);
    last->hintHold = true;
  }
}

void GameField::TakeChipSetFromSelecter() {
  Widget* selecter = LoadedWidget("ChipSelecter", "ChipSelecter");
  if (!selecter) return;
  // At most one entry per colour kind; anything but a colour kind is left out.
  const int count = std::clamp(selecter->QueryState(Message("GetNumItems")).getIntegerParam(), 0,
                               FieldGeometry::kChipKinds);
  chipSetCount = 0;
  for (int i = 0; i < count; ++i) {
    const int kind = selecter->QueryState(Message("GetItem", i)).getIntegerParam();
    if (Chip::IsColourKind(kind)) chipSet[static_cast<size_t>(chipSetCount++)] = kind;
  }
}

void GameField::AddSelectedRyushka() {
  Widget* list = LoadedWidget("EditorList", "List");
  if (!list) return;
  const std::string chosen = list->QueryState(Message("CurrentItem")).getData();
  if (chosen.empty()) return;
  TiXmlDocument palette;
  if (!LoadXmlFile(palette, "SpisokRyushek.xml") || !palette.RootElement()) return;
  for (const TiXmlElement* item = palette.RootElement()->FirstChildElement(); item;
       item = item->NextSiblingElement()) {
    const char* name = item->Attribute("name");
    if (!name || chosen != name) continue;
    if (std::unique_ptr<Ryushka> ryushka = RyushkaFactory(*item)) {
      ryushka->SetPosition(Point(static_cast<int>(scrollX) + fieldViewWidth / 2,
                                 static_cast<int>(scrollY) + fieldViewHeight / 2));
      ryushka->UploadTextures();
      AddRyushka(std::move(ryushka));
    }
    return;
  }
}
