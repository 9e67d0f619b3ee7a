#pragma once
// Logging with levels and a capture for tests.
//
// Usage:
//   engine::Log::Info("Boss state: " + name);
//   engine::Log::Warning("Missing skin:" + id);
//   engine::Log::Error("weapon data not exist NAME:" + id);
//
// Lines go to the sink (stderr by default, "[info] text" / "[warning] text" / "[error] text").
// Tests record what was logged with a LogCapture:
//   engine::LogCapture capture;            // records everything logged while it lives
//   ... code under test ...
//   EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
// While at least one capture without echo is alive the sink is not written to, so expected
// errors do not clutter test output. Logging is thread-safe (worker threads may log).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* ToString(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
};

class Log {
public:
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Replaces the output sink (nullptr restores stderr). The sink is called under the log's lock.
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void SetSink(Sink sink);
  // Lines below this level are dropped (not captured either). Default Info.
  static void SetMinimumLevel(LogLevel level);
};

// Records every line logged while alive (from any thread). Captures nest; each one sees all lines.
class LogCapture {
public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  // True when some line (of the given level) contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  std::size_t size() const;
  void Clear();

private:
  friend class Log;
  void Record(LogLevel level, std::string_view message);
  bool echo_;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
