#pragma once
// Timing helpers the benchmarks share.
#include <GL/gl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

#include "render/Effects.h"
#include "render/RenderDevice.h"

namespace bench {

template <class F>
double Milliseconds(F work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The process's CPU time (the software renderer's threads included): steadier than the
// wall clock on a shared, loaded machine.
inline double CpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) * 1e-6;
}

// What a run of frames took, a frame: the median and the mean wall-clock milliseconds, the
// mean CPU milliseconds; and the allocations of the whole run where a counter was given.
struct FrameFigures {
  double median = 0.0, mean = 0.0, cpu = 0.0;
  long allocations = 0;
};

// Runs warmUp frames, then `frames` measured ones, each drawing body between the device's
// frame start and its presentation; the GPU is drained before and after the measured run,
// so that its queued work counts where it was made.
inline FrameFigures TimeFrames(int warmUp, int frames, const std::function<void()>& body,
                               const std::atomic<long>* allocationCounter = nullptr) {
  RenderDevice& device = GetRenderDevice();
  auto frame = [&] {
    device.BeginFrame();
    device.Begin2D();
    body();
    device.End2D();
    device.EndFrame();
  };
  for (int i = 0; i < warmUp; ++i) frame();
  glFinish();
  std::vector<double> times;
  times.reserve(size_t(frames > 0 ? frames : 0));
  const long allocationsBefore = allocationCounter ? allocationCounter->load() : 0;
  const double cpuStart = CpuMilliseconds();
  const double wall = Milliseconds([&] {
    for (int i = 0; i < frames; ++i) times.push_back(Milliseconds(frame));
    glFinish();
  });
  FrameFigures figures;
  figures.allocations = allocationCounter ? allocationCounter->load() - allocationsBefore : 0;
  if (frames > 0) {
    figures.median = Median(times);
    figures.mean = wall / frames;
    figures.cpu = (CpuMilliseconds() - cpuStart) / frames;
  }
  return figures;
}

// The median frame of an animated screen: its update, the running effects' update by the
// same step, then its drawing.
inline double MedianAnimatedFrame(int warmUp, int frames, float step, const std::function<void()>& update,
                                  const std::function<void()>& draw) {
  return TimeFrames(warmUp, frames, [&] {
           update();
           GetEffectManager().Update(step);
           draw();
         }).median;
}

}  // namespace bench
