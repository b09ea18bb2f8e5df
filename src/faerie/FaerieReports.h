#pragma once
#include <string>

#include "kernel/ErrorReport.h"

// A name the fairy's files do not hold: a plain box (empty caption) with the English text,
// then the program's error report with the Russian one.
void ReportNotFound(const std::string& plainText, const std::string& errorText);
