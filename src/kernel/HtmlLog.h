#pragma once
#include <deque>
#include <map>
#include <utility>
#include <string>

#include "platform/Clock.h"

// The program's one log: an HTML file appended to line by line, opened and closed around
// every line so that a crash loses nothing already written. Texts are code page 1251. A line
// that cannot be written to the file (a read-only or full folder) goes to standard error.
class HtmlLog {
 public:
  // A log past this size is moved aside to "log.old.htm" beside it when the program starts.
  static constexpr long long kMoveAsideBytes = 1024 * 1024;
  // What one run may add: a long session's load lines fit several times over. Past it one
  // line says so, and from then on only errors (and the milestones) are kept, errors counted
  // by kind: the first of each error (place and text) is written, its repeats are counted,
  // and the counts are written when the log closes.
  static constexpr long long kRunLimitBytes = 4 * 1024 * 1024;
  // An error equal to one of this many errors written last is counted, not written again.
  static constexpr size_t kRecentErrors = 8;
  // Errors past the limit written apiece; further ones are only counted, all together.
  static constexpr size_t kKindsPastLimit = 256;

  ~HtmlLog();  // writes the closing tags once the log was opened

  // Stores the path; truncate empties the file first, and a file past kMoveAsideBytes
  // replaces "log.old.htm" in its folder. Appends the header.
  void Open(const std::string& path, bool truncate);
  void Write(const std::string& text, const std::string& colour);
  // Where an error goes on standard error: when the file cannot take it; every time, repeats
  // and all (a report that must never go unseen); never (its caller said it there already).
  enum class Echo { kWhenUnwritten, kAlways, kNever };
  // An error line that repeats one of the last few errors (same place and text) is only
  // counted; the counts are written, one line each, when a different error comes and when
  // the log closes.
  void WriteError(const std::string& place, const std::string& text,
                  Echo echo = Echo::kWhenUnwritten);
  void WritePlain(const std::string& text);
  // A line written past the run's limit too: the run's start and its shut-down, by which a
  // long run's log still shows that the program came up and ended normally.
  void WriteMilestone(const std::string& text, const std::string& colour);
  void Print(const std::string& text) { Write(text, "Black"); }
  void WriteRaw(const std::string& text);
  // Writes the counts of repeated and unwritten errors, then the tail; later writes still
  // append.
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
  // The line written when the run's limit is passed, and the one that counts the errors
  // past it beyond the kinds written.
  static std::string LimitText();
  static std::string UnwrittenText(long long count);

 private:
  struct RecentError {
    std::string place, text;
    long long repeats = 0;
    bool echoed = false;  // each one was said on standard error apart from the file
  };

  // Appends to the file; when that fails, console (if any) goes to standard error instead.
  bool Append(const std::string& fragment, const std::string& console);
  bool AppendToFile(const std::string& fragment) const;
  // A line within the run's limit: nothing once it was passed.
  void AppendLine(const std::string& fragment, const std::string& console);
  void CountPastLimit(const std::string& place, const std::string& text,
                      const std::string& fallback);
  void MoveAsideWhenLarge();
  void WriteRepeatCounts();
  void WriteUnwrittenCounts();

  std::string path_;
  bool tailWritten_ = false;
  // The errors written last, and how often each came again since its count was written.
  std::deque<RecentError> recent_;
  // What this run added, to the file or to standard error.
  long long runBytes_ = 0;
  bool limitReached_ = false;
  // Past the limit: each error written, with the count of its repeats, and the count of
  // the errors beyond the kinds written.
  std::map<std::pair<std::string, std::string>, long long> repeatsPastLimit_;
  long long unwrittenOtherKinds_ = 0;
};

// The global log.
HtmlLog& Log();

// Writes the closing tags (the program's exit path).
void CloseHtmlLog();
