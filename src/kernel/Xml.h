#pragma once
#include <tinyxml.h>

#include <string>

// Loads an XML document from a file of the game folder (Windows-style names resolved),
// with the program's error reports: "Файл не найден" for a missing file, "XML" for a parse
// error. An empty file answers false without a report.
bool LoadXmlFile(TiXmlDocument& document, const std::string& fileName);
