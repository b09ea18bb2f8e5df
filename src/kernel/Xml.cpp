#include "kernel/Xml.h"

#include "kernel/ErrorReport.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

bool LoadXmlFile(TiXmlDocument& document, const std::string& fileName) {
  document.Clear();
  document.ClearError();
  document.SetValue(fileName);

  std::string contents;
  if (!Files::ReadWholeFile(Files::ResolvePath(fileName), contents)) {
    ReportError(W("Файл не найден"), W("Файл ") + fileName + W(" не найден!"));
    return false;
  }
  if (contents.empty()) return false;

  // Texts are code page 1251 bytes: parse them as they stand, never as UTF-8.
  document.Parse(contents.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (document.Error()) {
    ReportError("XML", fileName + W(": Ошибка при разборе XML-файла"));
    return false;
  }
  return true;
}
