#pragma once
#include <deque>
#include <map>
#include <string>

#include "kernel/HintRequest.h"

class TiXmlElement;

// Fills a default step from a "Job" element: "type", "time", an optional "endMessage"
// (through the message manager at "endMessageAt", 1 when absent); a Play's "name", "loops"
// (-1 when absent), "looped", "Effect" and "SetHandEffect" cues ("time" 0 when absent); a
// Move's "key" points with their spread ("xVar", "yVar") kept in the keys' gradient slot.
// Any other type leaves a Move without keys.
void ReadJob(const TiXmlElement& element, HintRequest& step);

// The named job presets of the preset files.
class JobPresetTable {
 public:
  using Steps = std::deque<HintRequest>;

  // Every "JobPreset" of the root: a name already there is reported ("Два JobPreset фейки
  // с именем: ") and its steps join the first preset of that name.
  void Load(const std::string& file);
  // Unknown: a plain box "JobPreset not found: " + name and the error "Не найден
  // JobPreset: " + name, then an empty preset under the name.
  const Steps& Find(const std::string& name);
  bool Has(const std::string& name) const { return presets_.count(name) != 0; }
  const std::map<std::string, Steps>& All() const { return presets_; }
  void Clear() { presets_.clear(); }

 private:
  std::map<std::string, Steps> presets_;
};
