// Font descriptions ("font\NAME.txt"): parsing, scaling, the device tables and measuring a
// text with them.
#include "FuzzSupport.h"
#include "render/BitmapFont.h"
#include "render/DeviceFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder();
  FontDescription description;
  std::string error;
  if (ParseFontDescription(fuzz::AsText(data, size), description, error)) {
    ScaleFontDescription(description, 1.5f);
    const DeviceFont font = MakeDeviceFont(description, 256, 256, -100, 2.0f);
    FontMap map;
    map.TextWidth(font, "Glimmerwood #PlayerName# 0123456789");
    std::vector<GlyphBox> boxes;
    map.Register("fuzz", font);
    map.GlyphBoxes("Glimmerwood", "fuzz", boxes);
  }
  fuzz::ForgetReports();
  return 0;
}
