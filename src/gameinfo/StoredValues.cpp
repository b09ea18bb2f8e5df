#include "gameinfo/StoredValues.h"

#include <climits>
#include <cmath>

#include "gameinfo/DataElemMap.h"
#include "gameinfo/LevelSequence.h"
#include "gameinfo/Player.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"

namespace StoredValues {
namespace {

enum class Kind {
  kInt,
  kFloat,
  kBool,
  kText,
  kUnreadInt,  // a number nothing in the game reads: kept as the file wrote it
};

struct Setting {
  const char* name;
  Kind kind;
  const char* value;  // the default
  double lo = 0, hi = 0;  // numbers only
};

// A bomb counts the chip cost once for each of up to 13 chips into one int.
constexpr double kHighestChipCost = INT_MAX / 13;

// Each range holds every value the game works with; the ends are only where it would break:
// a negative cost or factor, or a sum that overflows. A factor above 1 fills a slot in one
// chain, and a chain threshold of 0 or below (or above any chain) is never reached.
const Setting kSettings[] = {
    {"AddBonusK0", Kind::kFloat, "0.06", 0, HUGE_VAL},  // a bonus slot's charge per chip
    {"AddBonusK1", Kind::kFloat, "0.05", 0, HUGE_VAL},
    {"AddBonusK2", Kind::kFloat, "0.045", 0, HUGE_VAL},
    {"AddBonusK3", Kind::kFloat, "0.04", 0, HUGE_VAL},
    {"ChipCost", Kind::kInt, "10", 0, kHighestChipCost},
    {"CustomCursor", Kind::kBool, "1"},
    {"DebugFieldStyle", Kind::kInt, "0", INT_MIN, INT_MAX},  // only 1..15 pick a style
    {"Explode1Cost", Kind::kUnreadInt, "100"},
    {"Explode2Cost", Kind::kUnreadInt, "200"},
    {"Explode3Cost", Kind::kUnreadInt, "300"},
    // Taking an id starts again at a free one past either end.
    {"FirstFreeHighScoresID", Kind::kInt, "10", INT_MIN, INT_MAX},
    {"FullScreen", Kind::kBool, "0"},
    {"LongChain1", Kind::kInt, "7", INT_MIN, INT_MAX},
    {"LongChain2", Kind::kInt, "9", INT_MIN, INT_MAX},
    {"LongChain3", Kind::kInt, "12", INT_MIN, INT_MAX},
    {"LongChainForText1", Kind::kInt, "7", INT_MIN, INT_MAX},
    {"LongChainForText2", Kind::kInt, "10", INT_MIN, INT_MAX},
    {"MinIncBonusSeqLength", Kind::kInt, "3", INT_MIN, INT_MAX},
    {"MusicVolume", Kind::kInt, "70", 0, 100},
    {"NeedZipLog", Kind::kBool, "0"},
    {"SoundVolume", Kind::kInt, "80", 0, 100},
    {"ZipReportTo", Kind::kText, ""},
};

void Store(DataElemMap& settings, const Setting& s, const std::string& value) {
  if (s.kind == Kind::kInt || s.kind == Kind::kUnreadInt)
    settings.setInt(s.name, StringToInt(value));
  else if (s.kind == Kind::kBool)
    settings.setBool(s.name, DataElemMap::IsTrueText(value));
  else
    settings.setString(s.name, value);  // numbers with a fraction are kept as texts
}

std::string Quoted(const std::string& text) { return "\"" + text.substr(0, 40) + "\""; }

// An error line for a value the file got wrong; a plain one for a setting it lacks (a store
// of an older game, or one written without its settings).
void LogChange(const std::string& what, const std::string& why, const std::string& used,
               bool wrong = true) {
  const std::string line = "GameInfo.xml: " + what + " " + why + "; " + used + " is used";
  if (wrong)
    LogError(line);
  else
    Log().Print(line);
}

// "outside 0 .. 100", or "below 0" for a range without an upper end.
std::string OutsideText(double lo, double hi) {
  auto number = [](double v) {
    return v == std::floor(v) ? std::to_string(static_cast<long long>(v))
                              : FloatToString(static_cast<float>(v));
  };
  if (std::isinf(hi)) return "below " + number(lo);
  return "outside " + number(lo) + " .. " + number(hi);
}

// The setting's value as the store will use it; empty when the stored text is to stay.
std::string BoundedSettingText(const Setting& s, const std::string& text, std::string& why) {
  if (s.kind == Kind::kInt) {
    int value = 0;
    if (!TryStringToInt(text, value)) {
      why = "is " + Quoted(text) + ", no number";
      return s.value;
    }
    if (value >= s.lo && value <= s.hi) return "";
    why = "is " + Quoted(text) + ", " + OutsideText(s.lo, s.hi);
    return IntToString(value < s.lo ? static_cast<int>(s.lo) : static_cast<int>(s.hi));
  }
  if (s.kind == Kind::kFloat) {
    float value = 0.0f;
    if (!TryStringToFloat(text, value) || !std::isfinite(value)) {
      why = "is " + Quoted(text) + ", no finite number";
      return s.value;
    }
    if (value >= s.lo && value <= s.hi) return "";
    why = "is " + Quoted(text) + ", " + OutsideText(s.lo, s.hi);
    return FloatToString(static_cast<float>(value < s.lo ? s.lo : s.hi));
  }
  // Any text is a truth value ("true" and "1" are true) or a text; an unread number stays.
  return "";
}

// The number a player's variable holds, 0 when it holds none; never adds the variable.
int NumberOf(const DataElemMap& variables, const char* name) {
  int value = 0;
  const auto entry = variables.Entries().find(name);
  if (entry != variables.Entries().end()) TryStringToInt(entry->second.value, value);
  return value;
}

}  // namespace

void SetDefaultSettings(DataElemMap& settings) {
  settings.Clear();
  for (const Setting& s : kSettings) Store(settings, s, s.value);
}

bool BoundSettings(DataElemMap& settings, bool fileHadSettings) {
  if (!fileHadSettings) {
    Log().Print("GameInfo.xml holds no settings; the defaults are used");
    SetDefaultSettings(settings);
    return false;
  }
  bool changedWrongValue = false;
  for (const Setting& s : kSettings) {
    const bool present = settings.Has(s.name);
    const std::string text = present ? settings.getString(s.name) : "";
    // An empty number or truth value is what a store writes for a setting it looked up
    // without having it.
    if (!present || (text.empty() && s.kind != Kind::kText)) {
      Store(settings, s, s.value);
      LogChange("the setting " + Quoted(s.name), present ? "is empty" : "is missing",
                Quoted(s.value), false);
      continue;
    }
    std::string why;
    const std::string bounded = BoundedSettingText(s, text, why);
    if (bounded.empty()) continue;
    Store(settings, s, bounded);
    LogChange("the setting " + Quoted(s.name), why, Quoted(bounded));
    changedWrongValue = true;
  }
  return changedWrongValue;
}

bool BoundPlayerVariables(const std::string& playerName, DataElemMap& variables) {
  bool changed = false;
  auto change = [&](const char* name, const std::string& why, int used) {
    variables.setInt(name, used);
    LogChange(Quoted(name) + " of the player " + Quoted(playerName), why, IntToString(used));
    changed = true;
  };
  const struct {
    const char* name;
    int lo, hi;
    bool outsideIsNone;  // a value outside the range means nothing (0), not its nearer end
  } kBounds[] = {
      {PlayerVar::kLevel, 0, LevelSequence::kLastLevel, false},
      {PlayerVar::kCompleteISpyLevels, 0, LevelSequence::kBooks, false},
      {PlayerVar::kSavedInfo, 0, 4, true},  // none, match-3, books, differences, hidden-object
      {PlayerVar::kScore, 0, 999999999, false},
  };
  for (const auto& b : kBounds) {
    if (!variables.Has(b.name)) continue;
    const std::string text = variables.getString(b.name);
    // Empty is how a store writes a variable it looked up without having it: it reads as 0.
    if (text.empty()) continue;
    int value = 0;
    if (!TryStringToInt(text, value)) {
      change(b.name, "is " + Quoted(text) + ", no number", 0);  // 0 is each one's default
      continue;
    }
    if (value >= b.lo && value <= b.hi) continue;
    change(b.name, "is " + Quoted(text) + ", " + OutsideText(b.lo, b.hi),
           b.outsideIsNone ? 0 : value < b.lo ? b.lo : b.hi);
  }

  // A saved place with nothing left to go back to reads as none.
  const int place = NumberOf(variables, PlayerVar::kSavedInfo);
  // A finished game has no match-3 level: such a place (which a Play in the book menu of a
  // finished game once left) would open an empty field.
  if (place == 1 && NumberOf(variables, PlayerVar::kLevel) == LevelSequence::kLastLevel)
    change(PlayerVar::kSavedInfo, "is a match-3 level, but the game is finished", 0);
  // With every hidden-object level complete there is none to resume: the place would open an
  // empty scene whose menu does nothing, and be offered again at every start.
  if (place == 4 &&
      NumberOf(variables, PlayerVar::kCompleteISpyLevels) >= LevelSequence::kBooks)
    change(PlayerVar::kSavedInfo, "is a hidden-object level, but every one is complete", 0);
  return changed;
}

}  // namespace StoredValues
