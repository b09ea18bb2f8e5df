// The XML form of formatted texts, laid out with the game's own fonts.
#include <tinyxml.h>

#include "FuzzSupport.h"
#include "kernel/Xml.h"
#include "render/FormattedText.h"
#include "render/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput(data, size, "text.xml");
  TiXmlDocument document;
  if (LoadXmlFile(document, path) && document.RootElement()) {
    FormattedText text = FormattedText::CreateFromXml(*document.RootElement());
    text.Layout(true);
    for (int row = 0; row < 4; ++row) text.GetRowText(row);
  }
  fuzz::ForgetReports();
  return 0;
}
