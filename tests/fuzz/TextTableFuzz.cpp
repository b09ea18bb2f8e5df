// The text tables: text resources ("Texts.xml", plain and formatted texts) and the hint
// messages. The first byte chooses the reader.
#include "FuzzSupport.h"
#include "gameinfo/HintMessages.h"
#include "gui/GUIManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string path = fuzz::WriteInput(data + 1, size - 1, "texts.xml");
  if (data[0] % 2) {
    Core::GUIManager texts;
    texts.LoadText(path);
    texts.setTextVariable("PlayerName", "#PlayerName##PlayerName#");
  } else {
    HintMessageTable hints;
    hints.Load(path);
  }
  fuzz::ForgetReports();
  return 0;
}
