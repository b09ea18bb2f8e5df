// The level editor's third file operation beside loading and saving: a level removed from
// "level.xml", and the editor's level list refilled from the file as saved.
#include <tinyxml.h>

#include "field/GameField.h"
#include "field/LevelFile.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "kernel/SaveFile.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

// The file is read by this relative name and, on deletion, written back to the path
// Files::ResolvePath makes of it.
const char kLevelFile[] = "level.xml";

// Every level's name, in file order.
void AddLevelNames(const TiXmlElement& root, Widget& list) {
  // Elements without a "name" attribute are skipped, so the list can hold fewer entries than the
  // root has children; each name goes in through its own "AddItem" message.
  for (const TiXmlElement* e = root.FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("name");
    if (name) list.AcceptMessage(Message("AddItem", std::string(name)));
  }
}

}  // namespace

void LevelFile::DeleteLevel(const std::string& levelName) {
  LevelDocument();  // the field's copy is the file before this change
  Layer* layer = Core::GetGUIManager().getLayer("EditorFileList");
  Widget* list = layer ? layer->getWidget("EditorFileList") : nullptr;
  // Without the list the deletion still goes ahead; only the clearing and refilling of the list
  // are skipped.
  if (!list) Log().Print("DeleteLevel " + levelName + ": no level list loaded, the names are not shown");
  if (list) list->AcceptMessage(Message("Clear"));
  // The request to show the list is sent before the file is read, so it goes out even when loading
  // fails below and the list stays empty.
  Core::GetMessageManager().putMessage(Message("ShowEditorFileList"));

  TiXmlDocument document;
  if (!LoadXmlFile(document, kLevelFile) || !document.RootElement()) {
    Log().Print("DeleteLevel " + levelName + ": no levels in " + std::string(kLevelFile) + ", nothing removed");
    return;
  }
  TiXmlElement* root = document.RootElement();
  TiXmlElement* found = nullptr;
  // The loop stops at the first element whose name matches, so only one level of that name is
  // removed and any duplicates stay in the file.
  for (TiXmlElement* e = root->FirstChildElement(); e && !found; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("name");
    if (name && levelName == name) found = e;
  }
  if (!found) {
    Log().Print("DeleteLevel " + levelName + ": no such level, " + kLevelFile + " unchanged");
  } else {
    // TinyXML's RemoveChild also deletes the element, so `found` is not touched after this line.
    root->RemoveChild(found);
    TiXmlPrinter printer;
    // The whole document is printed again with two-space indentation and written in one piece.
    printer.SetIndent("  ");
    document.Accept(&printer);
    const Files::WriteResult saved = SaveFile(Files::ResolvePath(kLevelFile), printer.Str());
    if (!saved) ShowError(W("Не удалось записать ") + kLevelFile + saved.ThroughLinkText());
  }
  // The list is refilled from the document in memory, after the removal, and not from the file on
  // disk.
  if (list) AddLevelNames(*root, *list);
}

void LevelFile::FillEditorFileList() {
  Layer* layer = Core::GetGUIManager().getLayer("EditorFileList");
  Widget* list = layer ? layer->getWidget("EditorFileList") : nullptr;
  // Without the list widget the file is not read at all.
  if (!list) return;
  list->AcceptMessage(Message("Clear"));
  TiXmlDocument document;
  // A file that is missing or has no root leaves the list cleared and empty.
  if (LoadXmlFile(document, kLevelFile) && document.RootElement()) AddLevelNames(*document.RootElement(), *list);
}
