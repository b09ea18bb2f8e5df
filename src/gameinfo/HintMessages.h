#pragma once
#include <map>
#include <memory>
#include <string>

#include "render/FormattedText.h"

// One fairy hint as a hint-message file defines it. The look of the box (buttons, timing,
// offsets) is the hint widget's business; the store only keeps the record.
struct HintMessage {
  // The hint's text, built from the "Message" element once at loading and shared by every
  // copy of the record (the hint widget lays it out).
  std::shared_ptr<FormattedText> text;
  bool onlyOkButton = false;
  bool needDrawPalka = false;
  bool onlyShow = false;
  float showTime = 0.0f;
  bool yesNo = false;
  int fromLevel = 0;
  int toRightOrientShiftX = 0, toRightOrientShiftY = 0;
  int toLeftOrientShiftX = 0, toLeftOrientShiftY = 0;
};

// Hints by id. Each load adds to the table; an id that is already there keeps its first
// record and is reported.
class HintMessageTable {
 public:
  void Load(const std::string& fileName);
  bool Has(const std::string& id) const { return messages_.count(id) != 0; }
  // A copy of the record; an unknown id gives an empty record (no text, no buttons).
  HintMessage Get(const std::string& id) const;
  size_t Size() const { return messages_.size(); }
  void Clear() { messages_.clear(); }

 private:
  std::map<std::string, HintMessage> messages_;
};
