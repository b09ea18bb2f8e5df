/*
 * Reads job presets from XML into named lists of HintRequest steps and looks them up by name. Load
 * takes each "JobPreset" and adds its "Job" children in file order, each through ReadJob into a
 * freshly emplaced default step, so a preset runs its jobs in the order they are written. Find
 * never fails: for an unknown name it reports the error and creates an empty list under that name,
 * so later lookups find it without another report. The references Find returns stay valid when
 * more presets are inserted, because the steps live in a std::map; Clear invalidates them.
 */
#include "faerie/JobPresets.h"

#include <tinyxml.h>

#include "faerie/FaerieReports.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"

namespace {

// Cues are appended, so cues already on the step stay, and each new cue starts
// default-constructed.
void ReadCues(const TiXmlElement& element, const char* childName, std::vector<HintEffect>& out) {
  for (const TiXmlElement* e = element.FirstChildElement(childName); e;
       e = e->NextSiblingElement(childName)) {
    HintEffect cue;
    ReadStringAttribute(e, "name", cue.name);
    ReadFloatAttribute(e, "time", cue.time);  // without one the cue fires at the start
    out.push_back(cue);
  }
}

}  // namespace

void ReadJob(const TiXmlElement& element, HintRequest& step) {
  std::string type;
  ReadStringAttribute(&element, "type", type);
  ReadFloatAttribute(&element, "time", step.time);
  // A message for the current layer's script, sent while the step runs.
  std::string endMessage;
  // An endMessage attribute that is present but empty sends nothing.
  if (ReadStringAttribute(&element, "endMessage", endMessage) && !endMessage.empty())
    step.SetEndMessage(Message(endMessage), FloatAttributeOr(&element, "endMessageAt", 1.0f),
                       Handle<Widget>());
  if (type == "Play") {
    step.type = HintRequest::kPlay;
    ReadStringAttribute(&element, "name", step.animation);
    // Set before reading, so that an absent "loops" leaves -1.
    step.loops = -1;
    ReadIntAttribute(&element, "loops", step.loops);
    ReadBoolAttribute(&element, "looped", step.looped);
    ReadCues(element, "Effect", step.effects);
    ReadCues(element, "SetHandEffect", step.handEffects);
  } else if (type == "Move") {
    step.type = HintRequest::kMove;
    // Old keys are cleared first, so the Move holds only the file's keys.
    step.xKeys.Clear();
    step.yKeys.Clear();
    for (const TiXmlElement* key = element.FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
      // A key that lacks "x" or "y" takes 0 for it.
      const float x = FloatAttributeOr(key, "x", 0.0f), y = FloatAttributeOr(key, "y", 0.0f);
      step.xKeys.addKey(x, FloatAttributeOr(key, "xVar", 0.0f));
      step.yKeys.addKey(y, FloatAttributeOr(key, "yVar", 0.0f));
    }
  }
}

void JobPresetTable::Load(const std::string& file) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, file) || !document.RootElement()) return;
  for (const TiXmlElement* e = document.RootElement()->FirstChildElement("JobPreset"); e;
       e = e->NextSiblingElement("JobPreset")) {
    std::string name;
    // A preset without "name" is filed under the empty name.
    ReadStringAttribute(e, "name", name);
    if (presets_.count(name)) ShowError(W("Два JobPreset фейки с именем: ") + name);
    // operator[] creates a new empty entry or returns the existing one.
    Steps& steps = presets_[name];
    for (const TiXmlElement* job = e->FirstChildElement("Job"); job;
         job = job->NextSiblingElement("Job")) {
      // The step is emplaced first and then filled in place through back().
      steps.emplace_back();
      ReadJob(*job, steps.back());
    }
  }
}

const JobPresetTable::Steps& JobPresetTable::Find(const std::string& name) {
  auto found = presets_.find(name);
  if (found != presets_.end()) return found->second;
  ReportNotFound("JobPreset not found: " + name, W("Не найден JobPreset: ") + name);
  // operator[] inserts the empty list, so the returned reference outlives this call.
  return presets_[name];
}
