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
}  // namespace

void ReportError(const std::string& caption, const std::string& text) {
  if (ShownReports().insert({caption, text}).second)
    Platform::GetMessageBoxes().ShowError(caption, text);
  Log().WriteError(caption, text);
}

void ShowError(const std::string& text) { ReportError(ErrorCaption(), text); }

void LogError(const std::string& text) { Log().WriteError("ERROR", text); }

void ReportFailedSave(const std::string& text) {
  Platform::MessageBoxes& boxes = Platform::GetMessageBoxes();
  const bool showBox = !g_failedSaveShown;
  g_failedSaveShown = true;
  // Logged first: a run without anyone at the screen has only the log and standard error,
  // and the box waits. Standard error hears it once, from the log or from the box.
  const bool boxSaysIt = showBox && boxes.SaysOnStandardError();
  Log().WriteError(ErrorCaption(), text,
                   boxSaysIt ? HtmlLog::Echo::kNever : HtmlLog::Echo::kAlways);
  if (showBox) boxes.ShowError(ErrorCaption(), text);
}

void ReportStartFailure(const std::string& caption, const std::string& text) {
  Platform::MessageBoxes& boxes = Platform::GetMessageBoxes();
  std::string place = caption;
  if (!place.empty() && place.back() == ':') place.pop_back();
  // Logged first: the box waits for its OK. Standard error hears it once, from the log or
  // from the box.
  Log().WriteError(place, text,
                   boxes.SaysOnStandardError() ? HtmlLog::Echo::kNever : HtmlLog::Echo::kAlways);
  if (ShownReports().insert({caption, text}).second) boxes.ShowError(caption, text);
}

void ResetShownErrorReports() {
  ShownReports().clear();
  g_failedSaveShown = false;
}
