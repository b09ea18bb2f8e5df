/*
 * Checks how KeyMap turns XML entries into per-key scripts, and how it reports files it cannot
 * load. Parse builds a map from an XML string, reading the same elements the loader reads. The
 * second test loads real files from a temporary folder with message boxes recorded instead of
 * shown. It then checks both the boxes and the error line written to the HTML log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/KeyMap.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/TempFolderTestSupport.h"

namespace {

// Parses in the legacy encoding and clears the map before reading. It calls Read only when a root
// element exists, so text with no root gives an empty map instead of dereferencing a null root.
KeyMap Parse(const std::string& xml) {
  TiXmlDocument document;
  document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  KeyMap map;
  map.Clear();
  if (document.RootElement()) map.Read(*document.RootElement());
  return map;
}

TEST(KeyMap, SlotsComeFromTheFirstCharacterOfTheKey) {
  KeyMap map = Parse(W("<Any>"
                       "<Key key=\"A\" script=\"first()\"/>"
                       "<Key key=\"A\" script=\"second()\"/>"   // a later entry replaces
                       "<Key key=\"5x\" script=\"five()\"/>"    // only the first character
                       "<Key key=\"a\" script=\"lower()\"/>"    // 97: no slot
                       "<Key key=\"Ж\" script=\"cyrillic()\"/>" // byte 198: no slot
                       "<Key script=\"nokey()\"/>"               // slot 0
                       "<Other key=\"B\" script=\"other()\"/>"
                       "<Key key=\"Z\"/>"
                       "</Any>"));
  // Both entries use key "A"; the second one read replaces the first in the same slot.
  EXPECT_EQ(map.Script('A'), "second()");
  EXPECT_EQ(map.Script('5'), "five()");
  // The Key element without a key attribute lands in slot 0.
  EXPECT_EQ(map.Script(0), "nokey()");
  // Only Key elements are read, so the Other element gives 'B' nothing. The "Z" entry has no
  // script attribute, so its slot stays empty.
  EXPECT_EQ(map.Script('B'), "");
  EXPECT_EQ(map.Script('Z'), "");
  // -70 is byte 198 read as a signed char, so neither reading of that byte holds a script.
  EXPECT_EQ(map.Script(-70), "");
  EXPECT_EQ(map.Script(97), "");
  // Sweeps every slot from 1 upward, so a lowercase or high-byte entry that landed in some other
  // slot would fail here. Slot 0 is left out because it holds the keyless entry.
  for (int code = 1; code < KeyMap::kSlots; ++code) {
    if (code == 'A' || code == '5') continue;
    EXPECT_EQ(map.Script(code), "") << code;
  }
}

TEST(KeyMap, AMissingFileIsLoggedAndLeavesNoScripts) {
  const temp_test::TempFolder tempFolder("keys");
  const std::string folder = tempFolder.Path();
  // The log goes into the temporary folder so the error text can be read back at the end.
  Log().Open(folder + "/log.htm", false);
  Platform::RecordedMessageBoxes boxes;
  // Boxes are recorded here and unhooked again before the recorder goes out of scope.
  Platform::SetMessageBoxes(&boxes);
  ResetShownErrorReports();
  KeyMap map;
  // The file is cut off inside its first Key element, so it exists but cannot be parsed.
  EXPECT_TRUE(Files::WriteFileAtomically(folder + "/KeyMap.xml", "<KeyMap><Key key=\"A\""));
  EXPECT_FALSE(map.Load(folder + "/KeyMap.xml"));
  EXPECT_FALSE(map.Load(folder + "/missing.xml"));
  Platform::SetMessageBoxes(nullptr);
  // Each failed Load shows exactly one box.
  EXPECT_EQ(boxes.boxes.size(), 2u);  // the broken file, the missing one
  EXPECT_EQ(map.Script('A'), "");
  std::string log;
  Files::ReadWholeFile(folder + "/log.htm", log);
  // The search text includes the HTML markup the log puts between the error prefix and the
  // message.
  EXPECT_NE(log.find("ERROR : </B></Font><Font Size = 1 Color = Black Face = Verdana>"
                     "Can't load KeyMap.xml!"),
            std::string::npos);
}

}  // namespace
