// faeriegen: writes the fairy's "animations.xml" from the choreography described in
// Choreography.cpp, against the skeleton files of the data folder. Usage:
//   faeriegen <data folder> <game folder>
//       [--sheet <file.png> <animation>[,<animation>...] [--columns N] [--zoom Z]]
// The sheet draws samples of the named animations ("all" for every one; "FreeFlyPose"
// for the flight poses) with the pictures of the game folder, to look at them.
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Animation.h"
#include "Choreography.h"
#include "Preview.h"
#include "Rig.h"

using namespace faeriegen;

namespace {

bool WriteFile(const std::vector<Animation>& animations, const std::string& path) {
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement root("Animations");
    for (const Animation& animation : animations) WriteAnimation(root, animation);
    document.InsertEndChild(root);
    return document.SaveFile(path.c_str());
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) parts.push_back(part);
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: faeriegen <data folder> <game folder> [--sheet file names]\n");
        return 2;
    }
    const std::string dataDir = argv[1], gameDir = argv[2];
    std::string sheet, names;
    int columns = 8;
    double zoom = 2;
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sheet") && i + 2 < argc) {
            sheet = argv[i + 1];
            names = argv[i + 2];
            i += 2;
        } else if (!std::strcmp(argv[i], "--columns") && i + 1 < argc) {
            columns = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--zoom") && i + 1 < argc) {
            zoom = std::atof(argv[++i]);
        }
    }

    Rig rig;
    std::string error;
    if (!rig.Load(dataDir, error)) {
        std::fprintf(stderr, "faeriegen: %s\n", error.c_str());
        return 1;
    }
    const std::vector<Animation> animations = MakeAnimations(rig);
    // A pointing pose whose wand tip wanders between its frames would miss its target.
    for (const Animation& animation : animations) {
        if (!animation.holdsWandTip) continue;
        const Pose first = Sample(animation, 0);
        const Vec target = rig.WandTip(first) + Vec{first.offsetX, first.offsetY};
        for (int i = 1; i < 400; ++i) {
            const Pose pose = Sample(animation, i / 400.0);
            const Vec tip = rig.WandTip(pose) + Vec{pose.offsetX, pose.offsetY};
            if (Length(tip - target) > 0.5) {
                std::fprintf(stderr, "faeriegen: %s: the wand tip moves %.2f px at %.3f\n",
                             animation.name.c_str(), Length(tip - target), i / 400.0);
                return 1;
            }
        }
    }
    if (!WriteFile(animations, gameDir + "/animations.xml")) {
        std::fprintf(stderr, "faeriegen: cannot write %s/animations.xml\n", gameDir.c_str());
        return 1;
    }
    if (sheet.empty()) return 0;

    std::vector<Animation> shown;
    for (const std::string& name : Split(names)) {
        if (name == "FreeFlyPose") {
            TiXmlDocument flight;
            const std::string path = dataDir + "/FreeFlyPose.xml";
            if (!flight.LoadFile(path.c_str())) {
                std::fprintf(stderr, "faeriegen: %s\n", flight.ErrorDesc());
                return 1;
            }
            shown.push_back(ReadAnimation(*flight.RootElement()));
            shown.back().name = "FreeFlyPose";
            continue;
        }
        for (const Animation& animation : animations)
            if (name == "all" || animation.name == name) shown.push_back(animation);
    }
    Preview preview(rig);
    if (!preview.Load(dataDir, gameDir, error)) {
        std::fprintf(stderr, "faeriegen: %s\n", error.c_str());
        return 1;
    }
    return preview.WriteSheet(shown, columns, zoom, sheet) ? 0 : 1;
}
