// levelgen <level.xml> --plan <plan.xml> --handmade <folder> [--styles <FieldStyles.xml>]
//          [--palette <SpisokRyushek.xml>] [--report]
// Generates every level of the plan, lets the hand-made levels of the folder replace those
// of the same name, and writes them sorted by name into <level.xml>. --report prints one line
// per generated level (name, size, way length, earth layers on the way, timer).
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <exception>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "LevelCarver.h"
#include "LevelDressing.h"
#include "LevelXml.h"
#include "Plan.h"

using namespace levelgen;

namespace {

// Keeps the .xml files directly in the folder except plan.xml. A bare ".xml" is excluded by the
// length test. Sorting the full paths fixes the order in which hand-made files are laid over the
// levels, and a folder that cannot be opened gives an empty list.
std::vector<std::string> LevelFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && name != "plan.xml")
                files.push_back(folder + "/" + name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Style names are taken in document order from the root's Style children. A Style without a name
// adds an empty string, so the positions of the others do not shift. An empty path or an
// unreadable file leaves the context unchanged.
void ReadStyles(const std::string& path, DressingContext& context) {
    TiXmlDocument document;
    if (path.empty() || !document.LoadFile(path.c_str())) return;
    for (const TiXmlElement* e = document.RootElement() ? document.RootElement()->FirstChildElement("Style") : nullptr;
         e; e = e->NextSiblingElement("Style"))
        context.styleNames.push_back(e->Attribute("name") ? e->Attribute("name") : "");
}

// The palette is optional: without it the levels have no decorations.
void ReadPalette(const std::string& path, DressingContext& context) {
    TiXmlDocument document;
    if (path.empty() || !document.LoadFile(path.c_str())) return;
    // Each child of the root adds its printed XML text and its tab attribute (0 when absent) at
    // the same position, so paletteItems[i] and paletteTabs[i] belong together.
    for (const TiXmlElement* e = document.RootElement() ? document.RootElement()->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        int tab = 0;
        e->QueryIntAttribute("tab", &tab);
        TiXmlPrinter printer;
        e->Accept(&printer);
        context.paletteItems.push_back(printer.CStr());
        context.paletteTabs.push_back(tab);
    }
}

// Returns exit code 1, so a caller can write return Fail(...).
int Fail(const std::string& message) {
    std::fprintf(stderr, "levelgen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, planPath, handmade, styles, palette;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A flag given last without a value is ignored and its option stays empty, which for
        // --plan ends in the usage failure.
        auto value = [&](std::string& v) { if (i + 1 < argc) v = argv[++i]; };
        if (a == "--plan") value(planPath);
        else if (a == "--handmade") value(handmade);
        else if (a == "--styles") value(styles);
        else if (a == "--palette") value(palette);
        else if (a == "--report") report = true;
        else out = a;
    }
    if (out.empty() || planPath.empty()) return Fail("usage: levelgen <level.xml> --plan <plan.xml> [--handmade <folder>]");
    std::vector<PlanRow> plan;
    std::string error;
    if (!ReadPlan(planPath, plan, error)) return Fail(error);
    DressingContext context;
    ReadStyles(styles, context);
    ReadPalette(palette, context);

    LevelSet levels;
    try {
        for (const PlanRow& row : plan) {
            // Each row's dice depend only on its own seed, so a level stays the same whatever
            // other rows the plan holds. For example, seed 1 starts the dice at 1*7919+17 = 7936.
            Dice dice(row.seed * 7919u + 17u);
            Level level = CarveLevel(row, dice);
            DressLevel(level, row, context, dice);
            if (report) {
                int layers = 0;
                // Each way cell counts its wall value plus one when it has ice, so wall 2 with ice
                // counts 3.
                for (const Cell& p : level.way) layers += level.At(p).wall + (level.At(p).ice ? 1 : 0);
                std::printf("%-5s L%-2d %-6s %3dx%-3d way %3zu earth %3d timer %4d\n", level.name.c_str(),
                            LevelNumberOf(row.index), row.size.c_str(), level.width, level.height,
                            level.way.size(), layers, level.initTime);
            }
            // A later row with the same name overwrites an earlier one.
            levels[level.name] = LevelElement(level);
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    // This counts hand-made files, not the levels they contain or replace.
    int replaced = 0;
    if (!handmade.empty())
        for (const std::string& file : LevelFilesIn(handmade)) {
            // The hand-made files are added after generation so their levels come last. The first
            // file that fails to load stops the run before the output is written.
            if (!AddLevelFile(file, levels, error)) return Fail(error);
            ++replaced;
        }
    if (!WriteLevelFile(out, levels, error)) return Fail(error);
    std::printf("levelgen: %zu levels (%d hand-made files) -> %s\n", levels.size(), replaced, out.c_str());
    return 0;
}
