#include "faerie/Animation.h"

#include <tinyxml.h>

#include "faerie/FaerieReports.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"

void Animation::Read(const TiXmlElement& element) {
  frames.clear();
  length = 1.0f;
  ReadFloatAttribute(&element, "length", length);
  // A length of nothing would make the play speed endless.
  if (!(length > 0.0f)) length = 1.0f;
  for (const TiXmlElement* p = element.FirstChildElement("Pose"); p;
       p = p->NextSiblingElement("Pose")) {
    Pose pose;
    ReadFloatAttribute(p, "xOffset", pose.xOffset);
    ReadFloatAttribute(p, "yOffset", pose.yOffset);
    for (const TiXmlElement* b = p->FirstChildElement("bone"); b;
         b = b->NextSiblingElement("bone")) {
      BonePose bone;
      ReadStringAttribute(b, "name", bone.bone);
      ReadFloatAttribute(b, "angle", bone.angle);
      ReadIntAttribute(b, "param", bone.appearance);
      pose.bones.push_back(bone);
    }
    frames.push_back(std::move(pose));
  }
}

void AnimationTable::Load(const std::string& file) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, file) || !document.RootElement()) return;
  for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Animation"); e;
       e = e->NextSiblingElement("Animation")) {
    std::string name;
    ReadStringAttribute(e, "name", name);
    Animation animation;
    animation.Read(*e);
    if (animations_.count(name)) ShowError(W("Две анимации фейки с именем ") + name);
    animations_[name] = std::move(animation);
  }
}

Animation& AnimationTable::Find(const std::string& name) {
  auto found = animations_.find(name);
  if (found != animations_.end()) return found->second;
  ReportNotFound("Faerie animation not found: " + name,
                 W("Не найдена анимация фейки: ") + name);
  return animations_[name];
}
