#include "kernel/ErrorReport.h"

#include <set>
#include <utility>

#include "kernel/HtmlLog.h"
#include "platform/Cp1251.h"
#include "platform/MessageBox.h"

namespace {
std::set<std::pair<std::string, std::string>>& ShownReports() {
  static std::set<std::pair<std::string, std::string>> shown;
  return shown;
}

bool g_failedSaveShown = false;

std::string ErrorCaption() { return W("Ошибка!"); }

// Logged first: a run without anyone at the screen has only the log and standard error, and
// the box waits for its OK. Standard error hears the report once, from the box when it shows
// and says itself there, else from the log.
void LogAndShow(const std::string& place, const std::string& caption, const std::string& text,
                bool showBox) {
  Platform::MessageBoxes& boxes = Platform::GetMessageBoxes();
  const bool boxSaysIt = showBox && boxes.SaysOnStandardError();
  Log().WriteError(place, text, boxSaysIt ? HtmlLog::Echo::kNever : HtmlLog::Echo::kAlways);
  if (showBox) boxes.ShowError(caption, text);
}
}  // namespace

void ReportError(const std::string& caption, const std::string& text) {
  if (ShownReports().insert({caption, text}).second)
    Platform::GetMessageBoxes().ShowError(caption, text);
  Log().WriteError(caption, text);
}

void ShowError(const std::string& text) { ReportError(ErrorCaption(), text); }

void LogError(const std::string& text) { Log().WriteError("ERROR", text); }

void ReportFailedSave(const std::string& text) {
  const bool showBox = !g_failedSaveShown;
  g_failedSaveShown = true;
  LogAndShow(ErrorCaption(), ErrorCaption(), text, showBox);
}

void ReportStartFailure(const std::string& caption, const std::string& text) {
  std::string place = caption;
  if (!place.empty() && place.back() == ':') place.pop_back();
  LogAndShow(place, caption, text, ShownReports().insert({caption, text}).second);
}

void ResetShownErrorReports() {
  ShownReports().clear();
  g_failedSaveShown = false;
}
