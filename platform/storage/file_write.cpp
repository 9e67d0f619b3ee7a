/*
 * Replaces files so that a reader finds either the old or the new contents, and helps with what is
 * left beside them. A write goes to a randomly named temporary file in the target's folder, is
 * synced, renamed over the target, and the folder is synced last. Each of these steps first asks
 * an optional fault hook, which can make it fail on purpose. The other functions delete leftover
 * temporary files, move a file aside under a numbered name and read a whole file into a string.
 */
#include "platform/storage/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/process_reset.h"

namespace engine {
namespace {

// A function-local static is built on first use, so the hook exists even when static
// initialisation elsewhere reaches it first.
WriteFaultHook& FaultHook() {
  static WriteFaultHook hook;
  return hook;
}
const ProcessReset resetFaultHook{[] { FaultHook() = nullptr; }};

bool Injected(WriteStep step, const std::filesystem::path& target) {
  const WriteFaultHook& hook = FaultHook();
  return hook && hook(step, target);
}

// An err of 0 means the fault hook caused the failure; real failures pass their errno value.
WriteStatus StepError(WriteStep step, const std::filesystem::path& path, int err) {
  std::string text = "cannot write '" + path.string() + "': " + ToString(step) + " failed: ";
  text += err ? std::strerror(err) : "injected failure";
  return WriteStatus::Fail(std::move(text));
}

constexpr std::string_view kTempMark = ".tmp-";

// 12 hex digits from the kernel's random source (a seeded generator only if that fails).
std::string RandomSuffix() {
  unsigned char bytes[6];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    static thread_local std::mt19937_64 fallback{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(fallback());
  }
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // High half first: the byte 0x3f becomes "3f".
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace

const char* ToString(WriteStep step) {
  switch (step) {
    case WriteStep::Open: return "open";
    case WriteStep::Write: return "write";
    case WriteStep::Sync: return "sync";
    case WriteStep::Rename: return "rename";
    case WriteStep::SyncFolder: return "folder sync";
  }
  return "?";
}

void SetWriteFaultHook(WriteFaultHook hook) { FaultHook() = std::move(hook); }

WriteStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  if (path.empty() || !path.has_filename()) return WriteStatus::Fail("cannot write '': no file name");
  std::filesystem::path folder = path.parent_path();
  // A bare name such as "save.dat" has no parent path, and an empty string could not be opened for
  // the folder sync.
  if (folder.empty()) folder = ".";
  if (Injected(WriteStep::Open, path)) return StepError(WriteStep::Open, path, 0);
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    temp = folder / (path.filename().string() + std::string(kTempMark) + RandomSuffix());
    // O_EXCL: a file or link already at the name is never opened; O_NOFOLLOW for good measure.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name collision is worth another random name; any other error would come back, so the
    // loop ends and errno still describes it below.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return StepError(WriteStep::Open, path, errno);

  // For use only while fd is open. err is passed by value, so the caller's errno is captured
  // before close and unlink can change it.
  auto fail = [&](WriteStep step, int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return StepError(step, path, err);
  };

  if (Injected(WriteStep::Write, path)) return fail(WriteStep::Write, 0);
  const char* data = bytes.data();
  size_t left = bytes.size();
  // write may take fewer bytes than asked: if it takes 4096 of 10000, data moves on by 4096 and
  // 5904 remain. An interrupted call is simply repeated.
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(WriteStep::Write, errno);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (Injected(WriteStep::Sync, path)) return fail(WriteStep::Sync, 0);
  // The data must reach the disk before the rename does; otherwise a power cut could leave the new
  // name on an empty or partial file.
  if (::fsync(fd) != 0) return fail(WriteStep::Sync, errno);
  // close can report a delayed write error, so it counts as part of the sync. Linux releases the
  // descriptor even when close fails, so fail, which would close it again, is not used from here
  // on.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return StepError(WriteStep::Sync, path, err);
  }

  if (Injected(WriteStep::Rename, path)) {
    ::unlink(temp.c_str());
    return StepError(WriteStep::Rename, path, 0);
  }
  // Replaces the target in one step. If the target is a symbolic link, the link itself is replaced
  // and not the file it points to.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return StepError(WriteStep::Rename, path, err);
  }

  // The new contents are in place; a failed folder sync only weakens durability, but it is
  // still reported so the caller knows the write may not survive a power cut.
  if (Injected(WriteStep::SyncFolder, path)) return StepError(WriteStep::SyncFolder, path, 0);
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return StepError(WriteStep::SyncFolder, path, errno);
  int rc = ::fsync(dfd);
  int err = errno;
  ::close(dfd);
  // Some file systems do not support fsync on a folder and answer EINVAL, which counts as success.
  // err was saved before close could overwrite errno.
  if (rc != 0 && err != EINVAL) return StepError(WriteStep::SyncFolder, path, err);
  return WriteStatus::Ok();
}

// For "save.dat" this removes names that begin with "save.dat.tmp-" or "save.dat.tmp.", but not
// "save.dat.bad-1". Call it only while no write to the same path is in progress, since that
// write's temporary file would match too. A folder that cannot be listed gives 0.
int RemoveStaleTempFiles(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const std::string name = path.filename().string();
  const std::string fresh = name + std::string(kTempMark), older = name + ".tmp.";
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.rfind(fresh, 0) != 0 && entry.rfind(older, 0) != 0) continue;
    std::error_code typeError;
    // Looks at the entry itself without following links, so a link is unlinked and its target is
    // left alone. Folders and special files are skipped.
    const auto status = it->symlink_status(typeError);
    if (typeError || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

// Takes the first free number: with ".bad-1" and ".bad-2" present the file becomes ".bad-3". A
// deleted ".bad-1" is used again, so the numbers do not show age.
KeepAsideResult KeepAside(const std::filesystem::path& path) {
  KeepAsideResult r;
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as present
  // and can be moved aside.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    r.error = "no file at '" + path.string() + "'";
    return r;
  }
  for (int n = 1; n <= kMaxKeptFiles; ++n) {
    std::filesystem::path target = path;
    target += ".bad-" + std::to_string(n);
    // RENAME_NOREPLACE: a kept file that appeared meanwhile is never replaced.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      r.ok = true;
      r.keptAs = std::move(target);
      return r;
    }
    if (errno == EEXIST) continue;
    if (errno == EINVAL) {  // a file system without the flag: look first
      if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
      if (::rename(path.c_str(), target.c_str()) == 0) {
        r.ok = true;
        r.keptAs = std::move(target);
        return r;
      }
    }
    r.error = "cannot rename '" + path.string() + "': " + std::strerror(errno);
    return r;
  }
  r.error = "too many kept files beside '" + path.string() + "'";
  return r;
}

// outBytes is assigned only on success; on failure it keeps its earlier contents.
bool ReadFileBytes(const std::filesystem::path& path, std::string& outBytes, std::string* outError) {
  std::error_code ec;
  // On Linux a folder can be opened for reading and fails only at the read, so it is ruled out
  // first with a clear message.
  if (std::filesystem::is_directory(path, ec)) {
    if (outError) *outError = "cannot read '" + path.string() + "': is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (outError) *outError = "cannot read '" + path.string() + "': " + std::strerror(errno);
    return false;
  }
  std::ostringstream ss;
  // An empty file sets the fail bit on ss and not on in, so it is still returned as a successful
  // read of zero bytes.
  ss << in.rdbuf();
  if (in.bad()) {
    if (outError) *outError = "cannot read '" + path.string() + "': read error";
    return false;
  }
  outBytes = std::move(ss).str();
  return true;
}

}  // namespace engine
