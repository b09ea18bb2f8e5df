// ispygen: the four hidden-object scenes. Each scene is described once (EarthScene.cpp,
// FireScene.cpp, AirScene.cpp, WaterScene.cpp): its painted pictures and where they lie, the
// tools hidden in it and where their pieces lie, its regions and their scripts. From that the
// generator writes into the game folder the pictures, "ISpy<Realm>Level.xml",
// "ISpy<Realm>Level_actions.xml", a solution file for the tests, the slot pictures of the
// tools, and the texts of all four ("ISpyTexts.xml", "ISpyHintMessages.xml"); and the
// level's own pictures round the scenes: frame, panel, corners and keys. Usage:
//   ispygen <game folder> [--preview <folder>]
// The preview folder gets each scene as the player first sees it, with its solution marked,
// and as it ends. A scene that cannot be finished, or a piece too well hidden, stops it with
// an error.

#include "Build.h"
#include "PanelArt.h"
#include "Preview.h"
#include "Write.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

using namespace ispygen;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ispygen <game folder> [--preview <folder>]\n");
        return 2;
    }
    const std::string game = argv[1];
    std::string preview;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--preview") == 0) preview = argv[++i];

    const auto start = std::chrono::steady_clock::now();
    Scene (*const describe[])() = {EarthScene, FireScene, AirScene, WaterScene};
    std::vector<Scene> scenes(4);
    std::vector<BuiltScene> built(4);
    std::vector<std::string> errors(4);
    std::vector<std::thread> workers;
    for (int realm = 0; realm < 4; ++realm)
        workers.emplace_back([&, realm] {
            try {
                scenes[realm] = describe[realm]();
                built[realm] = Build(scenes[realm]);
            } catch (const std::exception& e) {
                errors[realm] = e.what();
            }
        });
    for (std::thread& worker : workers) worker.join();
    bool ok = true;
    for (const std::string& error : errors)
        if (!error.empty()) {
            std::fprintf(stderr, "ispygen: %s\n", error.c_str());
            ok = false;
        }
    if (!ok) return 1;

    for (const BuiltScene& scene : built) {
        ok = WriteScene(scene, game) && ok;
        ok = WriteSlotPictures(scene, game) && ok;
        if (!preview.empty()) ok = WritePreviews(scene, preview) && ok;
    }
    ok = WriteTexts(built, game) && ok;
    ok = WritePanelPictures(game) && ok;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ispygen: four scenes in %.1f s\n", seconds);
    return ok ? 0 : 1;
}
