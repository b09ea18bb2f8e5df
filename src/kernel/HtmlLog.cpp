#include "kernel/HtmlLog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::string TwoDigits(int value) {
  std::string s = std::to_string(value);
  return value <= 9 && value >= 0 ? "0" + s : s;
}

}  // namespace

HtmlLog::~HtmlLog() { Close(); }

void HtmlLog::Open(const std::string& path, bool truncate) {
  WriteRepeatCount();  // still to the log that was open
  hasLastError_ = false;
  path_ = path;
  tailWritten_ = false;
  if (truncate) {
    if (FILE* f = std::fopen(path_.c_str(), "w")) std::fclose(f);
  }
  MoveAsideWhenLarge();
  Append(Header());
}

void HtmlLog::MoveAsideWhenLarge() {
  if (path_.empty()) return;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path current(path_);
  const auto size = fs::file_size(current, error);
  if (error || size <= static_cast<uintmax_t>(kMoveAsideBytes)) return;
  fs::rename(current, current.parent_path() / "log.old.htm", error);
}

bool HtmlLog::Append(const std::string& fragment) {
  if (path_.empty()) return false;
  FILE* f = std::fopen(path_.c_str(), "a+");
  if (!f) return false;
  std::fwrite(fragment.data(), 1, fragment.size(), f);
  std::fclose(f);
  return true;
}

void HtmlLog::Write(const std::string& text, const std::string& colour) {
  Append(NormalLine(Platform::GetClock().Now(), text, colour));
}

void HtmlLog::WriteError(const std::string& place, const std::string& text) {
  if (hasLastError_ && place == lastErrorPlace_ && text == lastErrorText_) {
    ++repeats_;
    return;
  }
  WriteRepeatCount();
  Append(ErrorLine(Platform::GetClock().Now(), place, text));
  lastErrorPlace_ = place;
  lastErrorText_ = text;
  hasLastError_ = true;
}

void HtmlLog::WriteRepeatCount() {
  if (repeats_ == 0) return;
  Append(ErrorLine(Platform::GetClock().Now(), lastErrorPlace_,
                   RepeatedText(lastErrorText_, repeats_)));
  repeats_ = 0;
}

std::string HtmlLog::RepeatedText(const std::string& text, long long repeats) {
  return text + " (repeated " + std::to_string(repeats) +
         (repeats == 1 ? " more time)" : " more times)");
}

void HtmlLog::WritePlain(const std::string& text) { Append(PlainLine(text)); }

void HtmlLog::WriteRaw(const std::string& text) { Append(text); }

void HtmlLog::Close() {
  WriteRepeatCount();
  if (path_.empty() || tailWritten_) return;
  if (Append(Tail())) tailWritten_ = true;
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
