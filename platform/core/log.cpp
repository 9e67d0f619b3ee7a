/*
 * Passes each message that reaches the minimum level to the registered captures, then to the sink
 * or, when none is set, to stderr. One mutex guards the sink, the level, the capture list and the
 * entries inside each capture. A capture is listed by address from its constructor to its
 * destructor, so Write can reach it for exactly that time.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/core/guard.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  Log::Sink sink;
  LogLevel minimum = LogLevel::Info;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during shutdown
  return *state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level < s.minimum) return;
  // Without captures a message is always output; with captures, at least one must have asked for
  // echo. Two captures with echo false and true each record the message, and it is output once.
  bool echo = s.captures.empty();
  for (LogCapture* c : s.captures) {
    c->Record(level, message);
    echo = echo || c->echo_;
  }
  if (!echo) return;
  if (s.sink) {
    // The sink runs with the mutex held, and std::mutex is not recursive, so a sink must not log
    // or query a capture.
    s.sink(level, message);
  } else {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
  }
}

void Log::SetSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

void Log::SetMinimumLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.minimum = level;
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase(s.captures, this);
}

// Takes no lock itself, because Write calls it with the mutex already held.
void LogCapture::Record(LogLevel level, std::string_view message) {
  entries_.push_back(LogEntry{level, std::string(message)});
}

// Returns a copy made under the lock, so the caller can walk it while logging goes on.
std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(State().mutex);
  return entries_;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(State().mutex);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(State().mutex);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  });
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(State().mutex);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

std::size_t LogCapture::size() const {
  std::lock_guard lock(State().mutex);
  return entries_.size();
}

void LogCapture::Clear() {
  std::lock_guard lock(State().mutex);
  entries_.clear();
}

namespace detail {
void LogCaughtException(std::string_view where, const char* what) {
  std::string line = "Exception in ";
  line += where;
  line += ": ";
  // Guarded passes null when the thrown object does not derive from std::exception and so has no
  // text.
  line += what ? what : "unknown exception";
  Log::Error(line);
}
}  // namespace detail

}  // namespace engine
