/*
 * Answers scripted events for tests and makes headless windows, keeping a plain pointer to the
 * last one made while the caller owns it.
 */
#include "platform/Headless.h"

namespace Platform {

bool ScriptedEventSource::Poll(Event& event) {
  if (queue.empty()) {
    ++emptyPolls;
    if (onEmptyPoll) onEmptyPoll();
    // Checked again: the hook may have queued events, which this same call then answers.
    if (queue.empty()) return false;
  }
  event = queue.front();
  queue.pop_front();
  return true;
}

bool ScriptedEventSource::Wait(Event& event) {
  ++waits;
  if (queue.empty()) {
    event = Event::Of(Event::Type::Quit);
    return true;
  }
  event = queue.front();
  queue.pop_front();
  return true;
}

std::unique_ptr<Window> HeadlessWindowSystem::CreateMainWindow(const std::string& title,
                                                               bool fullScreen) {
  auto window = std::make_unique<HeadlessWindow>();
  window->title = title;
  window->fullScreen = fullScreen;
  lastWindow = window.get();
  ++windowsMade;
  return window;
}

}  // namespace Platform
