#include "platform/log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

bool gEnabled = true;

void writeToStderr(LogLevel level, std::string_view message) {
  const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  std::fprintf(stderr, "[wendrip %s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

Log::Sink& sink() {
  static Log::Sink s = writeToStderr;
  return s;
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
  if (gEnabled) sink()(level, message);
}

void Log::setEnabled(bool enabled) { gEnabled = enabled; }
bool Log::enabled() { return gEnabled; }

Log::Sink Log::setSink(Sink s) {
  Sink previous = std::move(sink());
  sink() = s ? std::move(s) : Sink(writeToStderr);
  return previous;
}

LogCapture::LogCapture() : wasEnabled_(Log::enabled()) {
  previous_ = Log::setSink([this](LogLevel, std::string_view message) {
    text_.append(message);
    text_.push_back('\n');
    ++lines_;
  });
  Log::setEnabled(true);
}

LogCapture::~LogCapture() {
  Log::setSink(std::move(previous_));
  Log::setEnabled(wasEnabled_);
}

}  // namespace platform
