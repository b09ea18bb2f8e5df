// m3bot: plays match-3 levels headless on the real field and prints, per level, whether it
// was won and the share of the timer left.
//   m3bot --game <game folder> [--levels <hand-made folder>] (--all | --ci | --level a,b)
// The game folder's "level.xml" is read with the hand-made levels laid over it (a level of
// the same name replaces the shipped one). --ci plays the hand-made levels and every eighth
// level of the map; --seeds n plays each level n times from different seeds; with --check
// the exit code is 1 when a level is lost or its time left falls short of its book's share.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>
#include <unistd.h>

#include "BotFairy.h"
#include "Match3Bot.h"
#include "field/GameField.h"
#include "gameinfo/GameInfo.h"
#include "gameinfo/LevelSequence.h"
#include "kernel/ControllerManager.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string game, levels;
  bool all = false, ci = false, check = false;
  int seeds = 1;
  std::vector<std::string> names;
};

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find(',', start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string list;
    if (arg == "--game") {
      if (!value(options.game)) return false;
    } else if (arg == "--levels") {
      if (!value(options.levels)) return false;
    } else if (arg == "--level") {
      if (!value(list)) return false;
      for (const std::string& name : Split(list)) options.names.push_back(name);
    } else if (arg == "--all") {
      options.all = true;
    } else if (arg == "--ci") {
      options.ci = true;
    } else if (arg == "--seeds") {
      std::string count;
      if (!value(count)) return false;
      options.seeds = std::max(1, std::atoi(count.c_str()));
    } else if (arg == "--check") {
      options.check = true;
    } else {
      return false;
    }
  }
  return !options.game.empty() && (options.all || options.ci || !options.names.empty());
}

const char* LevelName(const TiXmlElement& level) {
  const char* name = level.Attribute("name");
  return name ? name : "";
}

// The hand-made levels laid over the shipped file; answers their names.
std::set<std::string> LayHandMadeLevels(TiXmlDocument& document, const std::string& folder) {
  std::set<std::string> names;
  if (folder.empty() || !fs::is_directory(folder)) return names;
  TiXmlElement* root = document.RootElement();
  if (!root) {
    document.Parse("<Levels />", nullptr, TIXML_ENCODING_LEGACY);
    root = document.RootElement();
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    // The folder also holds the level plan and notes: only a "Levels" document is levels.
    TiXmlDocument own;
    if (!LoadXmlFile(own, file.string()) || !own.RootElement() || own.RootElement()->ValueStr() != "Levels")
      continue;
    for (const TiXmlElement* level = own.RootElement()->FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level")) {
      const std::string name = LevelName(*level);
      names.insert(name);
      TiXmlElement* old = root->FirstChildElement("Level");
      while (old && name != LevelName(*old)) old = old->NextSiblingElement("Level");
      if (old)
        root->ReplaceChild(old, *level);
      else
        root->InsertEndChild(*level);
    }
  }
  return names;
}

bool HasLevel(const TiXmlDocument& document, const std::string& name) {
  const TiXmlElement* root = document.RootElement();
  for (const TiXmlElement* level = root ? root->FirstChildElement("Level") : nullptr; level;
       level = level->NextSiblingElement("Level"))
    if (name == LevelName(*level)) return true;
  return false;
}

// The player level number of a match-3 index (the differences levels skipped).
int LevelNumberOf(int index) { return index + index / 4; }

// The share of the timer a won level must keep, by book: a quarter in the first, a tenth
// in the last.
float RequiredShare(int levelNumber) {
  static const float kShare[4] = {0.25f, 0.2f, 0.15f, 0.1f};
  return kShare[std::min(LevelSequence::Book(levelNumber), 3)];
}

// A bot player: tips off and every tip and bonus demonstration already seen, so nothing
// but the level itself takes the field's time.
void MakeBotPlayer() {
  GameInfo& info = GetGameInfo();
  info.AddNewPlayer("Bot");
  info.setHintsEnabled(false);
  for (int bonus = 0; bonus < 4; ++bonus) info.ResetFirstUsingBonus(bonus);
  for (const char* id : {"FIRST_LEVEL_START", "DontShowHintConfirm", "LEVEL4_WISETIP1", "LEVEL4_WISETIP2",
                         "LEVEL4_WISETIP3", "LEVEL4_WISETIP4", "LEVEL9_WISETIP1", "LEVEL9_WISETIP2",
                         "LEVEL9_WISETIP3", "LEVEL9_WISETIP4", "LEVEL16_WISETIP", "LEVEL7_WISETIP",
                         "LEVEL11_WISETIP"})
    info.AddShowedHint(id);
}

LevelOutcome PlayOnce(const TiXmlDocument& levels, BotFairy& fairy) {
  auto field = std::make_unique<GameField>("GameField");
  field->levelFile.levelDocument = levels;
  Match3Bot bot(*field, fairy);
  const LevelOutcome outcome = bot.Play();
  // The level's controllers go with their field.
  field.reset();
  Core::GetControllerManager().Update(0.0f);
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: m3bot --game <game folder> [--levels <hand-made folder>] "
                 "(--all | --ci | --level name[,name]) [--seeds n] [--check]\n");
    return 2;
  }
  if (!options.levels.empty()) options.levels = fs::absolute(options.levels).string();
  if (!Files::SetCurrentFolder(options.game)) {
    std::fprintf(stderr, "m3bot: no game folder %s\n", options.game.c_str());
    return 2;
  }
  // The bot player's data and log: a folder of the run's own in $TMPDIR, removed at the end.
  const char* temp = std::getenv("TMPDIR");
  std::string scratch = std::string(temp && *temp ? temp : "/tmp") + "/glimmer_m3bot_" +
                        std::to_string(getpid()) + "_XXXXXX";
  if (!mkdtemp(&scratch[0])) {
    std::fprintf(stderr, "m3bot: cannot make %s\n", scratch.c_str());
    return 2;
  }
  Platform::SetMessageBoxes(nullptr);  // reports are recorded and logged, never shown
  GameInfo& info = GetGameInfo();
  info.SetDataFolder(scratch);
  Log().Open(scratch + "/log.htm", true);
  info.LoadGameInfo();
  MakeBotPlayer();

  BotFairy fairy;
  TiXmlDocument levels;
  LoadXmlFile(levels, "level.xml");
  const std::set<std::string> handMade = LayHandMadeLevels(levels, options.levels);

  std::vector<int> indices;
  for (int i = 0; i < LevelSequence::kMatch3Levels; ++i) {
    const std::string name = info.getLevelName(i);
    bool wanted = options.all || (options.ci && (i % 8 == 0 || handMade.count(name)));
    for (const std::string& n : options.names) wanted = wanted || n == name;
    if (wanted) indices.push_back(i);
  }

  int failures = 0, played = 0;
  float shareSum = 0;
  for (int index : indices) {
    const std::string name = info.getLevelName(index);
    const int level = LevelNumberOf(index);
    if (!HasLevel(levels, name)) {
      std::printf("%-5s index %2d  missing from level.xml\n", name.c_str(), index);
      continue;
    }
    const float required = RequiredShare(level);
    int wins = 0;
    float least = 1.0f, sum = 0.0f;
    for (int run = 0; run < options.seeds; ++run) {
      // Each run on a field of its own at the level's number (a won level moves the player on),
      // so that a level plays the same alone and among others.
      info.setLevel(level);
      Random::Seed(static_cast<uint32_t>(1000 + index + 7919 * run));
      const LevelOutcome outcome = PlayOnce(levels, fairy);
      wins += outcome.won ? 1 : 0;
      const float share = outcome.won ? outcome.timeLeftShare : 0.0f;
      least = std::min(least, share);
      sum += share;
      std::printf("%-5s index %2d  book %d  %-5s  time left %.2f (needs %.2f)  %4.0f s of timer %4.0f s, %3d chains, %2d bonuses%s%s\n",
                  name.c_str(), index, LevelSequence::Book(level),
                  outcome.won ? "won" : outcome.stuck ? "stuck" : "lost", outcome.timeLeftShare, required,
                  outcome.seconds, outcome.timer, outcome.chains, outcome.bonuses,
                  handMade.count(name) ? "  (hand-made)" : "",
                  outcome.won ? "" : ("  way left " + std::to_string(static_cast<int>(outcome.wayLeft * 100.0f)) + " %").c_str());
    }
    if (options.seeds > 1)
      std::printf("%-5s index %2d  won %d of %d, time left least %.2f mean %.2f (needs %.2f)\n", name.c_str(), index,
                  wins, options.seeds, least, sum / static_cast<float>(options.seeds), required);
    const bool ok = wins == options.seeds && least >= required;
    failures += ok ? 0 : 1;
    ++played;
    shareSum += sum / static_cast<float>(options.seeds);
    std::fflush(stdout);
  }
  std::printf("m3bot: %d levels played, %d short of their target, mean time left %.2f\n", played, failures,
              played > 0 ? shareSum / static_cast<float>(played) : 0.0f);
  Log().Close();
  fs::remove_all(scratch);
  return options.check && failures > 0 ? 1 : 0;
}
