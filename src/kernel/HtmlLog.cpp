/*
 * Builds each log line as an HTML fragment and appends it to the file at path_, opening and
 * closing the file for every fragment; if that fails, the line's console text goes to standard
 * error. Open writes pending counts to the previous file and resets the run's state before writing
 * the header. Ordinary lines pass through AppendLine, which adds up the run's bytes; past the
 * limit, errors go through CountPastLimit and milestones through Append directly.
 */
#include "kernel/HtmlLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Cp1251.h"

namespace {

std::string TwoDigits(int value) {
  std::string s = std::to_string(value);
  // Only 0 to 9 are padded: 7 gives "07", 12 gives "12", and a negative value is left as it is.
  return value <= 9 && value >= 0 ? "0" + s : s;
}

}  // namespace

HtmlLog::~HtmlLog() { Close(); }

void HtmlLog::Open(const std::string& path, bool truncate) {
  // Still to the log that was open.
  WriteRepeatCounts();
  WriteUnwrittenCounts();
  // The counts were written just above, so clearing recent_ and repeatsPastLimit_ loses nothing;
  // the new file gets a fresh byte budget.
  recent_.clear();
  repeatsPastLimit_.clear();
  runBytes_ = 0;
  limitReached_ = false;
  path_ = path;
  tailWritten_ = false;
  if (truncate) {
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
  }
  // After truncation the file is empty, so only a kept file can be moved aside; the header then
  // starts the new file.
  MoveAsideWhenLarge();
  Append(Header(), "");
}

void HtmlLog::MoveAsideWhenLarge() {
  if (path_.empty()) return;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path current(path_);
  const auto size = fs::file_size(current, error);
  if (error || size <= static_cast<uintmax_t>(kMoveAsideBytes)) return;
  // Rename errors are ignored; on success the next append creates a fresh file at path_.
  fs::rename(current, current.parent_path() / "log.old.htm", error);
}

bool HtmlLog::AppendToFile(const std::string& fragment) const {
  // Only a regular file is written: a FIFO of the log's name would hold the program.
  const int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info;
  // A non-regular file gets nothing and the call reports failure, so Append falls back to standard
  // error.
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const char* data = fragment.data();
  size_t left = ok ? fragment.size() : 0;
  while (left > 0) {
    const ssize_t written = write(fd, data, left);
    // An interrupted write is retried; a write of zero bytes counts as failure, so the loop cannot
    // spin.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (close(fd) != 0) ok = false;
  return ok;
}

bool HtmlLog::Append(const std::string& fragment, const std::string& console) {
  // With no path, nothing is written anywhere, console text included.
  if (path_.empty()) return false;
  if (AppendToFile(fragment)) {
    runBytes_ += static_cast<long long>(fragment.size());
    return true;
  }
  if (!console.empty()) {
    std::fprintf(stderr, "%s\n", Cp1251::ToUtf8(console).c_str());
    runBytes_ += static_cast<long long>(console.size());
  }
  return false;
}

void HtmlLog::AppendLine(const std::string& fragment, const std::string& console) {
  if (limitReached_) return;
  Append(fragment, console);
  // The check follows the write, so the line that crosses the limit is kept whole: at 4194000
  // bytes, a 500-byte line is written, making 4194500, and the limit is reached.
  if (runBytes_ < kRunLimitBytes) return;
  // Pending repeat counts are written before recent_ is cleared, since later errors are counted in
  // repeatsPastLimit_ instead.
  WriteRepeatCounts();
  recent_.clear();
  limitReached_ = true;
  Append(ErrorLine(Platform::GetClock().Now(), "Log", LimitText()), "Log : " + LimitText());
}

void HtmlLog::Write(const std::string& text, const std::string& colour) {
  AppendLine(NormalLine(Platform::GetClock().Now(), text, colour), text);
}

void HtmlLog::WriteError(const std::string& place, const std::string& text,
                         Echo echo) {
  const std::string console = place + " : " + text;
  if (echo == Echo::kAlways) std::fprintf(stderr, "%s\n", Cp1251::ToUtf8(console).c_str());
  // Said already: a log that cannot be written does not say it twice.
  const bool echoed = echo != Echo::kWhenUnwritten;
  // kAlways and kNever leave the fallback empty, so the error is never printed a second time when
  // the file write fails.
  const std::string fallback = echoed ? std::string() : console;
  if (limitReached_) {
    CountPastLimit(place, text, fallback);
    return;
  }
  for (RecentError& recent : recent_) {
    if (recent.place == place && recent.text == text) {
      ++recent.repeats;
      return;
    }
  }
  // Counts of earlier repeats are written before the new error, so A, A, B writes A, then "A
  // (repeated 1 more time)", then B.
  WriteRepeatCounts();
  recent_.push_back({place, text, 0, echoed});
  // Only the last kRecentErrors distinct errors are remembered; an older one that comes back is
  // written again.
  if (recent_.size() > kRecentErrors) recent_.pop_front();
  AppendLine(ErrorLine(Platform::GetClock().Now(), place, text), fallback);
}

void HtmlLog::CountPastLimit(const std::string& place, const std::string& text,
                             const std::string& fallback) {
  const auto kind = repeatsPastLimit_.find({place, text});
  if (kind != repeatsPastLimit_.end()) {
    ++kind->second;
  } else if (repeatsPastLimit_.size() >= kKindsPastLimit) {
    ++unwrittenOtherKinds_;
  } else {
    // A first occurrence goes through Append, bypassing the limit check that AppendLine would
    // apply.
    repeatsPastLimit_.emplace(std::make_pair(place, text), 0);
    Append(ErrorLine(Platform::GetClock().Now(), place, text), fallback);
  }
}

void HtmlLog::WriteRepeatCounts() {
  for (RecentError& recent : recent_) {
    if (recent.repeats == 0) continue;
    const std::string text = RepeatedText(recent.text, recent.repeats);
    // Append bypasses the limit, so counts reach the file even past it; the count of an echoed
    // error is not echoed either.
    Append(ErrorLine(Platform::GetClock().Now(), recent.place, text),
           recent.echoed ? std::string() : recent.place + " : " + text);
    recent.repeats = 0;
  }
}

void HtmlLog::WriteUnwrittenCounts() {
  // Counts are zeroed but the kinds stay in the map, so later repeats of them are counted rather
  // than written again.
  for (auto& [kind, count] : repeatsPastLimit_) {
    if (count == 0) continue;
    const std::string text = RepeatedText(kind.second, count);
    Append(ErrorLine(Platform::GetClock().Now(), kind.first, text), kind.first + " : " + text);
    count = 0;
  }
  if (unwrittenOtherKinds_ > 0) {
    const std::string text = UnwrittenText(unwrittenOtherKinds_);
    Append(ErrorLine(Platform::GetClock().Now(), "Log", text), "Log : " + text);
    unwrittenOtherKinds_ = 0;
  }
}

std::string HtmlLog::RepeatedText(const std::string& text, long long repeats) {
  return text + " (repeated " + std::to_string(repeats) +
         (repeats == 1 ? " more time)" : " more times)");
}

std::string HtmlLog::LimitText() {
  return "this run has written " + std::to_string(kRunLimitBytes >> 20) +
         " MB to the log: from now on only errors, each once, its repeats counted";
}

std::string HtmlLog::UnwrittenText(long long count) {
  return std::to_string(count) + (count == 1 ? " more error" : " more errors") +
         " not written (the log passed its limit for a run)";
}

void HtmlLog::WritePlain(const std::string& text) { AppendLine(PlainLine(text), text); }

void HtmlLog::WriteMilestone(const std::string& text, const std::string& colour) {
  const std::string line = NormalLine(Platform::GetClock().Now(), text, colour);
  // Before the limit, a milestone counts toward it like any other line; after it, the milestone is
  // appended regardless.
  if (limitReached_)
    Append(line, text);
  else
    AppendLine(line, text);
}

void HtmlLog::WriteRaw(const std::string& text) { AppendLine(text, ""); }

void HtmlLog::Close() {
  WriteRepeatCounts();
  WriteUnwrittenCounts();
  if (path_.empty() || tailWritten_) return;
  // The tail is written at most once; a failed append leaves tailWritten_ false, so a later Close
  // tries again.
  if (Append(Tail(), "")) tailWritten_ = true;
}

std::string HtmlLog::Header() {
  // The charset is declared so that browsers show the code page 1251 texts correctly.
  return "<Title>Log File</Title>"
         "<Meta Http-Equiv = \"Content-Type\" Content = \"text/html; charset=windows-1251\">"
         "<Html> <Body BgColor = Cornsilk>"
         "<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>";
}

std::string HtmlLog::Stamp(const Platform::LocalTime& t) {
  return "<B><Font Size = 1 Color = DarkGreen Face = Verdana><" +
         TwoDigits(t.day) + "." + TwoDigits(t.month) + "." + std::to_string(t.year) + " - " +
         TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second) +
         "> </Font></B>";
}

std::string HtmlLog::NormalLine(const Platform::LocalTime& time, const std::string& text,
                                const std::string& colour) {
  return Stamp(time) + "<Font Size = 1 Color = " + colour + " Face = Verdana>" + Escape(text) +
         "</Font><BR>";
}

std::string HtmlLog::ErrorLine(const Platform::LocalTime& time, const std::string& place,
                               const std::string& text) {
  return Stamp(time) + "<B><Font Size = 1 Color = Red Face = Verdana>" + Escape(place) +
         " : </B></Font><Font Size = 1 Color = Black Face = Verdana>" + Escape(text) +
         "</Font><BR>";
}

std::string HtmlLog::PlainLine(const std::string& text) {
  return "<Font Size = 1 Color = Black Face = Verdana>" + Escape(text) + "</Font><BR>";
}

std::string HtmlLog::Tail() { return "</Font> </P> </Body> </Html>"; }

std::string HtmlLog::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

HtmlLog& Log() {
  static HtmlLog log;
  return log;
}

void CloseHtmlLog() { Log().Close(); }
