#pragma once
#include <string>

#include "platform/Clock.h"

// The program's one log: an HTML file appended to line by line, opened and closed around
// every line so that a crash loses nothing already written. Texts are code page 1251.
class HtmlLog {
 public:
  ~HtmlLog();  // writes the closing tags once the log was opened

  // Stores the path; truncate empties the file first. Appends the header.
  void Open(const std::string& path, bool truncate);
  void Write(const std::string& text, const std::string& colour);
  void WriteError(const std::string& place, const std::string& text);
  void WritePlain(const std::string& text);
  void Print(const std::string& text) { Write(text, "Black"); }
  void WriteRaw(const std::string& text);
  void Close();  // the tail; later writes still append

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

 private:
  bool Append(const std::string& fragment);

  std::string path_;
  bool tailWritten_ = false;
};

// The global log.
HtmlLog& Log();

// Writes the closing tags (the program's exit path).
void CloseHtmlLog();
