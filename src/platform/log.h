#pragma once
// Diagnostic log. The game may switch it off for the rest of a run; tools and
// tests may capture it.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view message) { write(LogLevel::Info, message); }
  static void warning(std::string_view message) { write(LogLevel::Warning, message); }
  static void error(std::string_view message) { write(LogLevel::Error, message); }
  static void write(LogLevel level, std::string_view message);

  // Once switched off, nothing more is written for the rest of the run.
  static void setEnabled(bool enabled);
  static bool enabled();

  // Replaces the sink (stderr by default); returns the previous one.
  // An empty sink restores stderr.
  static Sink setSink(Sink sink);
};

// Keeps every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  bool contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }
  int lines() const { return lines_; }

 private:
  Log::Sink previous_;
  bool wasEnabled_;
  std::string text_;
  int lines_ = 0;
};

}  // namespace platform
