#pragma once
// The benchmarks' window and render device.
#include <cstdio>

#include "../tests/render/GlTestWindow.h"
#include "render/RenderDevice.h"

namespace bench {

// Opens the window and the program's render device on it; false, said on the output, where
// there is no display (run the benchmark under xvfb-run) or no device.
inline bool OpenDevice(render_test::GlTestWindow& window, const char* benchName) {
  if (!window.Open()) {
    std::printf("%s: no window (%s); run it under xvfb-run\n", benchName, window.error.c_str());
    return false;
  }
  if (GetRenderDevice().CreateDevice(&window, true)) return true;
  std::printf("%s: no render device\n", benchName);
  return false;
}

}  // namespace bench
