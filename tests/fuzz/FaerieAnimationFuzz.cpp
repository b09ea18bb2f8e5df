// The fairy's animation files ("animations.xml" and the poses beside it): read into a
// table, then every animation looked up and its poses walked as the player walks them. The
// shipped file is large: run with GLIMMER_FUZZ_MAKE_SEEDS=<folder>, the target also writes
// one small seed per animation of it.
#include <tinyxml.h>

#include "FuzzGameFiles.h"
#include "faerie/Animation.h"
#include "kernel/Xml.h"

namespace {

void MakeSeeds(const std::string& folder) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, std::string(GLIMMER_GAME_DIR) + "/animations.xml") || !document.RootElement())
    return;
  int n = 0;
  for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Animation"); e;
       e = e->NextSiblingElement("Animation")) {
    TiXmlDocument one;
    one.InsertEndChild(TiXmlDeclaration("1.0", "windows-1251", ""));
    TiXmlElement root(document.RootElement()->Value());
    root.InsertEndChild(*e);
    one.InsertEndChild(root);
    TiXmlPrinter printer;
    one.Accept(&printer);
    const std::string text = printer.CStr();
    const std::string path = folder + "/animation-" + std::to_string(n++);
    Files::WriteFileAtomically(path, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeSeedsWhenAsked(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput(data, size, "animations.xml");
  AnimationTable table;
  table.Load(path);
  float sum = 0.0f;
  for (const auto& entry : table.All()) {
    const Animation& animation = table.Find(entry.first);
    for (const Pose& pose : animation.frames) {
      sum += pose.xOffset + pose.yOffset;
      for (const BonePose& bone : pose.bones) sum += bone.angle + float(bone.appearance);
    }
    sum += animation.length;
  }
  table.Find("Fuzz: no such animation");
  (void)sum;
  fuzz::ForgetReports();
  return 0;
}
