#pragma once
// Content errors: what went wrong where, in words a content author can act on.
//
// Every problem found while loading names the file, the object path inside it and the field:
//   "content/levels/level01.json: Level/Field/Finish: field 'speed': expected number, got string"
// Loaders collect every problem of a file (they do not stop at the first) into a ContentStatus;
// errors make the load fail, warnings (e.g. an unknown field) do not.
// ContentError is the exception form, for callers that prefer to throw.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct Diagnostic {
  bool error = true;
  std::string file;        // "content/demo/Demo.scene.json"
  std::string objectPath;  // "Demo/Spinner" (may be empty)
  std::string field;       // "speed", "items[2].name" (may be empty)
  std::string message;
  std::string ToString() const;
};

struct ContentStatus {
  std::vector<Diagnostic> errors;
  std::vector<Diagnostic> warnings;
  bool ok() const { return errors.empty(); }
  explicit operator bool() const { return ok(); }
  // All errors (then warnings), one per line.
  std::string Summary() const;
  void Error(std::string file, std::string objectPath, std::string field, std::string message) {
    errors.push_back({true, std::move(file), std::move(objectPath), std::move(field), std::move(message)});
  }
  void Warning(std::string file, std::string objectPath, std::string field, std::string message) {
    warnings.push_back({false, std::move(file), std::move(objectPath), std::move(field), std::move(message)});
  }
  void Append(const ContentStatus& other);
  // Drops repeated diagnostics (the same text), keeping the first of each in order.
  void RemoveDuplicates();
  // Writes every warning and error to the engine log.
  void LogAll() const;
};

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const ContentStatus& status) : std::runtime_error(status.Summary()), status_(status) {}
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}
  const ContentStatus& status() const { return status_; }

 private:
  ContentStatus status_;
};

}  // namespace engine
