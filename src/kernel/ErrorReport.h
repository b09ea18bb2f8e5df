#pragma once
#include <string>

// Error reports: a modal box with the error icon and a red line in the HTML log; the
// caller goes on. An identical report repeated (every frame, say) shows its box only once
// and is logged after that. Texts are code page 1251 (see W() for UTF-8 literals).
void ReportError(const std::string& caption, const std::string& text);
// ReportError with the caption "Ошибка!".
void ShowError(const std::string& text);
// An error line with the place "ERROR", no box.
void LogError(const std::string& text);
// A save that failed (the player's data, which must never be lost unseen): reported with
// ShowError's caption on standard error and in the log, every time; its box shows once a
// run, for the first failed save of any file.
void ReportFailedSave(const std::string& text);
// A failure that keeps the program from starting (no OpenGL 2.1): the box as ReportError
// shows it, and the line on standard error whether or not the box says it there, so that a
// start from a terminal or a script learns why it ended. The log's place is the caption
// without its closing colon ("OpenGL Version:" makes "OpenGL Version : ...").
void ReportStartFailure(const std::string& caption, const std::string& text);

// Forgets which reports (and whether a failed save) were already shown (tests).
void ResetShownErrorReports();
