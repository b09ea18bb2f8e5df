/*
 * Reports a missing name twice: a plain message box, then the error report.
 */
#include "faerie/FaerieReports.h"

#include "platform/MessageBox.h"

void ReportNotFound(const std::string& plainText, const std::string& errorText) {
  Platform::GetMessageBoxes().ShowError("", plainText);
  ShowError(errorText);
}
