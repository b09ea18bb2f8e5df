/*
 * Turns a generated Level into the XML element that level files hold, and reads and writes whole
 * level files through TinyXML. CellChar encodes one cell as one character, and LevelElement writes
 * the grid as Line texts with it, followed by the receiver and the decorations. AddLevelFile
 * merges a file's levels into a LevelSet by name, and WriteLevelFile saves a LevelSet as one
 * Levels document.
 */
#include "LevelXml.h"

#include <cstdio>
#include <tinyxml.h>

namespace levelgen {

// The checks run in order, so a source or a bonus letter wins over a stone, and a stone wins over
// earth and ice. The earth level is clamped to 0..3 before it indexes anything, and a plain cell
// gives a digit plus 4 with ice: wall 2 with ice gives '6'.
char CellChar(const CellInfo& cell) {
    if (!cell.exists) return '.';
    if (cell.source) return 'e';
    if (cell.bonus) return cell.bonus;
    if (cell.stone) return 'S';
    const int wall = cell.wall < 0 ? 0 : cell.wall > 3 ? 3 : cell.wall;
    if (cell.rubbish) return (cell.ice ? "*nN#" : "+mM-")[wall];
    return static_cast<char>('0' + wall + (cell.ice ? 4 : 0));
}

namespace {

TiXmlElement* Child(TiXmlElement& parent, const char* name) {
    return parent.InsertEndChild(TiXmlElement(name))->ToElement();
}

void AddText(TiXmlElement& parent, const char* name, const std::string& text) {
    TiXmlElement* e = Child(parent, name);
    e->InsertEndChild(TiXmlText(text));
}

}  // namespace

std::unique_ptr<TiXmlElement> LevelElement(const Level& level) {
    auto e = std::make_unique<TiXmlElement>("Level");
    e->SetAttribute("name", level.name);
    TiXmlElement* chips = Child(*e, "Chips");
    for (int k : level.chips) Child(*chips, "Chip")->SetAttribute("n", k);
    AddText(*e, "Style", level.style);
    std::vector<int> bonusValues;
    // Rows run from the top one down and cells from left to right. Bonus values are collected in
    // that same order, so the n-th Bonus element belongs to the n-th bonus letter met in the
    // Lines.
    for (int r = level.height - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < level.width; ++c) {
            line += CellChar(level.grid[r][c]);
            if (level.grid[r][c].bonus) bonusValues.push_back(level.bonusValues.at(Cell{c, r}));
        }
        AddText(*e, "Line", line);
    }
    Child(*e, "RecArrowSquares");
    TiXmlElement* bonuses = Child(*e, "BonusInfo");
    for (int v : bonusValues) Child(*bonuses, "Bonus")->SetAttribute("r", v);
    TiXmlElement* musor = Child(*e, "Musor");
    for (int max : level.musor) Child(*musor, "Column")->SetAttribute("max", max);
    Child(*e, "CheckPoints");
    TiXmlElement* receivers = Child(*e, "EnergyReceivers");
    Child(*receivers, "Texture")->SetAttribute("name", "#Receivers_1");
    TiXmlElement* receiver = Child(*receivers, "EnergyReceiver");
    receiver->SetAttribute("cameraSens", 0);
    TiXmlElement* rect = Child(*receiver, "Rect");
    rect->SetAttribute("x", level.receiverColumn);
    rect->SetAttribute("y", level.receiverRow);
    rect->SetAttribute("width", 3);
    rect->SetAttribute("height", 3);
    Child(*receiver, "Timer")->SetAttribute("initTime", level.initTime);
    TiXmlElement* uv = Child(*receiver, "UV");
    uv->SetAttribute("u", level.receiverU);
    uv->SetAttribute("v", level.receiverV);
    TiXmlElement* map = Child(*receiver, "Map");
    for (const std::string& line : level.receiverMap) AddText(*map, "Line", line);
    TiXmlElement* ryushki = Child(*e, "Ryushki");
    for (const Decoration& d : level.decorations) {
        // Each decoration's text is parsed on its own, and text without a root element is skipped.
        // InsertEndChild adds a copy, so the element outlives this local document.
        TiXmlDocument item;
        item.Parse(d.xml.c_str());
        TiXmlElement* copy = item.RootElement();
        if (!copy) continue;
        // The palette's tab attribute is dropped, and the position is set to the decoration's
        // pixel centre; a Position child is added when the item has none.
        copy->RemoveAttribute("tab");
        TiXmlElement* position = copy->FirstChildElement("Position");
        if (!position) position = Child(*copy, "Position");
        position->SetAttribute("x", d.x);
        position->SetAttribute("y", d.y);
        ryushki->InsertEndChild(*copy);
    }
    return e;
}

bool AddLevelFile(const std::string& path, LevelSet& levels, std::string& error) {
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) {
        error = path + ": " + document.ErrorDesc();
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* e = root ? root->FirstChildElement("Level") : nullptr; e;
         e = e->NextSiblingElement("Level")) {
        const char* name = e->Attribute("name");
        if (!name || !*name) {
            error = path + ":" + std::to_string(e->Row()) + ": a Level without a name";
            return false;
        }
        // The element is cloned because the document is freed on return. A name already in the
        // set, from this file or an earlier one, is replaced.
        levels[name] = std::unique_ptr<TiXmlElement>(static_cast<TiXmlElement*>(e->Clone()));
    }
    return true;
}

bool WriteLevelFile(const std::string& path, const LevelSet& levels, std::string& error) {
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "windows-1251", ""));
    TiXmlElement* root = document.InsertEndChild(TiXmlElement("Levels"))->ToElement();
    for (const auto& entry : levels) root->InsertEndChild(*entry.second);
    const std::string temporary = path + ".tmp";
    // The save goes to path plus .tmp, and the temporary is renamed over the target only after the
    // whole save succeeds. On either failure the temporary is removed.
    if (!document.SaveFile(temporary.c_str()) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": cannot write";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace levelgen
