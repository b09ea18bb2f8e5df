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
       f.tips.ShowLevelWiseTip(event);
       return After::kStop;
     }},
    {"ShowHintBonus",
     [](GameField& f, const Message&) {
       GetGameInfo().DoCommand("ClearShowedHints");
       f.tips.ShowTip(7, 0, 0, true);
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
       f.look.ReleaseLevelPictures();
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
       f.tips.ContinueFirstLevelHint();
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
       f.view.DrawBonusPicture(m.getIntegerParam(), timer);
       return After::kOffer;
     }},
    {"ShowFirstLevelHint",
     [](GameField& f, const Message&) {
       f.tips.ShowTip(0, 0, 0, false);
       return After::kOffer;
     }},
    {"ShowHints",
     [](GameField& f, const Message&) {
       f.tips.CheckTips();
       return After::kOffer;
     }},
    {"CompleteLevelCrossToBooks",
     [](GameField&, const Message&) {
       Queue(Message("CompleteLevelCrossToBooks"));
       return After::kOffer;
     }},
    {"SaveState",
     [](GameField& f, const Message&) {
       f.savedGame.SaveState(SavedGamePath());
       return After::kOffer;
     }},
    {"LoadState",
     [](GameField& f, const Message&) {
       // A saved game that does not read leaves the player at the start of the level.
       if (!f.savedGame.LoadState(SavedGamePath())) f.levelStart.StartLevel();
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
       f.tips.CheckTips();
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
    {"RyushkaSelected", [](GameField& f, const Message&) { f.levelFile.AddSelectedRyushka(); }},
    {"ChangeReceiverTextureFile", [](GameField&, const Message&) {}},
    {"LoadLevel", [](GameField& f, const Message& m) { f.levelFile.LoadLevel(m.getData()); }},
    {"LoadLevelForEdit", [](GameField& f, const Message& m) { f.levelFile.LoadLevelForEdit(m.getData()); }},
    {"SaveLevel", [](GameField& f, const Message& m) { f.levelFile.SaveLevel(m.getData()); }},
    {"DeleteLevel", [](GameField& f, const Message& m) { f.levelFile.DeleteLevel(m.getData()); }},
    {"FillEditorFileList", [](GameField& f, const Message&) { f.levelFile.FillEditorFileList(); }},
    {"GetColors", [](GameField& f, const Message&) { f.levelFile.TakeChipSetFromSelecter(); }},
    // The field has no editor tools of its own to use a picked rectangle: it goes on to the
    // editor's script, which shows it.
    {"RectGetterOk", [](GameField&, const Message& m) { Queue(m); }},
    {"StartDemoLevel", [](GameField& f, const Message&) { f.levelStart.StartDemoLevel(); }},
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
    {"StartLevel", [](GameField& f, const Message&) { f.levelStart.StartLevel(); }},
    {"PrepareStyle", [](GameField& f, const Message&) { f.look.PrepareStyle(GetGameInfo().getLevel()); }},
    // The in-game menu's way out: nothing of the level may go on sounding.
    {"LeaveLevel", [](GameField& f, const Message&) { f.levelEnd.FadeOutLevelTracks(); }},
};

}  // namespace

void GameField::AcceptMessage(const Message& message) {
  for (const FirstRunEntry& entry : kFirstRun) {
    if (!message.is(entry.name)) continue;
    if (entry.act(*this, message) == After::kStop) return;
    break;
  }
  if (levelEnd.OfferLevelEndMessage(message)) return;
  for (const SecondRunEntry& entry : kSecondRun) {
    if (!message.is(entry.name)) continue;
    entry.act(*this, message);
    return;
  }
}
