/*
 * Checks resource ids and folder prefixes before use, and collects content diagnostics as text.
 * Validation stops at the first broken rule and reports it through an optional string; the folder
 * check trims one slash and then relies on the id check. Duplicate removal and logging both work
 * on the rendered diagnostic line.
 */
#include "platform/data/resource_id.h"

#include <set>
#include <sstream>

#include "platform/core/log.h"
#include "platform/data/content_error.h"

namespace engine {
namespace {

// Writes control bytes as hex, so a tab becomes \x09 and a refused id cannot break up the message
// that quotes it. Bytes from 0x80 up pass through, keeping UTF-8 readable.
std::string Printable(std::string_view id) {
  std::string out;
  for (unsigned char c : id) {
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

bool ValidateResourceId(std::string_view id, std::string* outError) {
  auto fail = [&](const char* why) {
    if (outError) *outError = "bad resource id '" + Printable(id) + "': " + why;
    return false;
  };
  if (id.empty()) return fail("empty");
  if (id.front() == '/') return fail("absolute paths are not resource ids");
  // Unsigned, because with a signed char UTF-8 bytes would be negative and count as control
  // characters.
  for (unsigned char c : id) {
    if (c == '\0') return fail("contains a NUL character");
    if (c == '\\') return fail("contains a backslash");
    if (c < 0x20 || c == 0x7f) return fail("contains a control character");
  }
  // Walks the segments: "a//b" gives "a", then an empty one, which is refused. A trailing slash
  // fails alike, as the last segment is then empty.
  size_t start = 0;
  while (true) {
    size_t slash = id.find('/', start);
    std::string_view seg = id.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (seg.empty()) return fail("empty path segment");
    if (seg == "..") return fail("'..' is not allowed");
    if (seg == ".") return fail("'.' is not allowed");
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool ValidateResourceFolder(std::string_view folder, std::string* outFolder, std::string* outError) {
  if (folder.empty() || folder == "/") {
    if (outFolder) outFolder->clear();
    return true;
  }
  std::string_view body = folder;
  // Only one slash is dropped, so "Skins//" becomes "Skins/" and still fails on its empty segment.
  if (body.back() == '/') body.remove_suffix(1);
  if (!ValidateResourceId(body, outError)) return false;
  if (outFolder) *outFolder = std::string(body) + "/";
  return true;
}

std::string Diagnostic::ToString() const {
  std::string s = file.empty() ? std::string("<content>") : file;
  if (!objectPath.empty()) s += ": " + objectPath;
  if (!field.empty()) s += ": field '" + field + "'";
  s += ": " + message;
  return s;
}

std::string ContentStatus::Summary() const {
  std::ostringstream os;
  for (const auto& d : errors) os << "error: " << d.ToString() << "\n";
  for (const auto& d : warnings) os << "warning: " << d.ToString() << "\n";
  return os.str();
}

void ContentStatus::Append(const ContentStatus& other) {
  errors.insert(errors.end(), other.errors.begin(), other.errors.end());
  warnings.insert(warnings.end(), other.warnings.begin(), other.warnings.end());
}

void ContentStatus::RemoveDuplicates() {
  for (std::vector<Diagnostic>* list : {&errors, &warnings}) {
    std::set<std::string> seen;
    // insert reports false for text already seen, so the first of equal entries stays and the
    // order is kept. The set is new for each list, so an error and a warning with the same text
    // both survive.
    std::erase_if(*list, [&](const Diagnostic& d) { return !seen.insert(d.ToString()).second; });
  }
}

void ContentStatus::LogAll() const {
  for (const auto& d : warnings) Log::Warning(d.ToString());
  for (const auto& d : errors) Log::Error(d.ToString());
}

}  // namespace engine
