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
}  // namespace

void ReportError(const std::string& caption, const std::string& text) {
  if (ShownReports().insert({caption, text}).second)
    Platform::GetMessageBoxes().ShowError(caption, text);
  Log().WriteError(caption, text);
}

void ShowError(const std::string& text) { ReportError(W("Ошибка!"), text); }

void LogError(const std::string& text) { Log().WriteError("ERROR", text); }

void ResetShownErrorReports() { ShownReports().clear(); }
