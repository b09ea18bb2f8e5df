#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include <tinyxml.h>

class GameField;
class Ryushka;

// The field's side of "level.xml": a level built from its Level element, loaded onto the
// editor's canvas, written back in the editor's sorted form and removed; the editor's level
// list, chip set and decorations. It keeps the field's copy of the file and the editor's
// selections, and writes the board, the receivers and the decorations of the field.
class LevelFile {
 public:
  explicit LevelFile(GameField& field) : field(field) {}

  void LoadLevel(const std::string& name);
  void LoadLevelForEdit(const std::string& name);
  // False (and "level.xml" kept) when the file could not be written.
  bool SaveLevel(const std::string& name);
  // The level leaves "level.xml" and the editor's list (LevelDeletion.cpp).
  void DeleteLevel(const std::string& name);
  // The editor's level list ("EditorFileList") refilled with the names of "level.xml".
  void FillEditorFileList();
  // "GetColors": the chip kinds of the editor's chip selecter become the level's set.
  void TakeChipSetFromSelecter();
  // "RyushkaSelected": the decoration chosen in the editor's list, placed mid-view.
  void AddSelectedRyushka();
  void AddRyushka(std::unique_ptr<Ryushka> ryushka);

  // The field's copy of "level.xml": read when first needed (a level loaded, or the file
  // changed by the field), so it is the file as it was before the field first changed it.
  // Unread until then; a document filled from elsewhere before that is kept.
  TiXmlDocument levelDocument;
  bool levelDocumentRead = false;
  TiXmlDocument& LevelDocument();

  // Editing selections: an index into the field's `checkPoints`, `receivers`, `ryushki`;
  // the size of the list means none.
  size_t editorSelectedCheckPoint = 0;
  size_t editorSelectedReceiver = 0;
  size_t editorSelectedRyushka = 0;

 private:
  GameField& field;
};
