#pragma once
// Atomic whole-file writes.
//
// Usage:
//   engine::WriteStatus s = engine::WriteFileAtomic(path, bytes);
//   if (!s) engine::Log::Error(s.error);
//
// WriteFileAtomic writes the bytes to a temporary file in the same folder as `path`
// ("<name>.tmp-<12 random hex digits>", created exclusively and never through a symbolic link,
// so nothing planted at that name is followed or overwritten), flushes it to disk (fsync),
// renames it over `path` and then syncs the folder so the rename itself is durable. On a failure in any step up to the rename the temporary
// file is removed and the old file at `path` (if any) is left exactly as it was; a failure of the
// last step (folder sync) means the new contents are in place but may not survive a power cut.
// The status carries the error text, naming the path and the failed step. The folder must exist;
// it is not created here.
//
// A crash between the open and the rename leaves the temporary file behind: RemoveStaleTempFiles
// (called by the owners of a file when they start) removes those of one target.
//
// KeepAside moves a file that must not be overwritten to "<name>.bad-N", the first N from 1 that
// is free (never replacing an older kept file).
//
// Tests can inject a failure at any step with SetWriteFaultHook.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct WriteStatus {
  bool ok = true;
  std::string error;  // empty when ok
  explicit operator bool() const { return ok; }
  static WriteStatus Ok() { return {}; }
  static WriteStatus Fail(std::string inError) { return {false, std::move(inError)}; }
};

// The steps of an atomic write, in order.
enum class WriteStep { Open, Write, Sync, Rename, SyncFolder };
const char* ToString(WriteStep step);

// Writes `bytes` to `path` atomically (see the note above).
WriteStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that writes of `path` left behind ("<name>.tmp-*", and the older
// "<name>.tmp.<pid>"); returns how many. Regular files and links only; a link is removed, never
// what it points at.
int RemoveStaleTempFiles(const std::filesystem::path& path);

struct KeepAsideResult {
  bool ok = false;
  std::filesystem::path keptAs;  // when ok
  std::string error;             // when not ok
  explicit operator bool() const { return ok; }
};
inline constexpr int kMaxKeptFiles = 1000;
// Renames `path` to the first free "<path>.bad-N" (N = 1..kMaxKeptFiles), never replacing one.
KeepAsideResult KeepAside(const std::filesystem::path& path);

// Reads a whole file. Returns false (and an error text in outError) when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& outBytes, std::string* outError = nullptr);

// For tests: when set, the hook is asked before each step; returning true makes that step fail
// as if the system call had failed. Pass an empty function to clear it. Not thread-safe.
using WriteFaultHook = std::function<bool(WriteStep step, const std::filesystem::path& target)>;
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace engine
