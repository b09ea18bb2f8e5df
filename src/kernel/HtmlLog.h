#pragma once
#include <string>

#include "platform/Clock.h"

// The program's one log: an HTML file appended to line by line, opened and closed around
// every line so that a crash loses nothing already written. Texts are code page 1251.
class HtmlLog {
 public:
  // A log past this size is moved aside to "log.old.htm" beside it when the program starts.
  static constexpr long long kMoveAsideBytes = 1024 * 1024;

  ~HtmlLog();  // writes the closing tags once the log was opened

  // Stores the path; truncate empties the file first, and a file past kMoveAsideBytes
  // replaces "log.old.htm" in its folder. Appends the header.
  void Open(const std::string& path, bool truncate);
  void Write(const std::string& text, const std::string& colour);
  // An error line that repeats the one before it (same place and text) is only counted; the
  // count is written as one line when a different error comes and when the log closes.
  void WriteError(const std::string& place, const std::string& text);
  void WritePlain(const std::string& text);
  void Print(const std::string& text) { Write(text, "Black"); }
  void WriteRaw(const std::string& text);
  // Writes the count of repeated errors, then the tail; later writes still append.
  void Close();

  const std::string& Path() const { return path_; }

  // The fragments as written, for the writers above and for tests.
  static std::string Header();
  static std::string Stamp(const Platform::LocalTime& time);
  static std::string NormalLine(const Platform::LocalTime& time, const std::string& text,
                                const std::string& colour);
  static std::string ErrorLine(const Platform::LocalTime& time, const std::string& place,
                               const std::string& text);
  static std::string PlainLine(const std::string& text);
  static std::string Tail();
  static std::string Escape(const std::string& text);
  // The text of the line that counts the repeats of an error.
  static std::string RepeatedText(const std::string& text, long long repeats);

 private:
  bool Append(const std::string& fragment);
  void MoveAsideWhenLarge();
  void WriteRepeatCount();

  std::string path_;
  bool tailWritten_ = false;
  // The last error line written and how often it came again since.
  std::string lastErrorPlace_, lastErrorText_;
  bool hasLastError_ = false;
  long long repeats_ = 0;
};

// The global log.
HtmlLog& Log();

// Writes the closing tags (the program's exit path).
void CloseHtmlLog();
