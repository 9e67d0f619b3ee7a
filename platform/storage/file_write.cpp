#include "platform/storage/file_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

WriteFaultHook& FaultHook() {
  static WriteFaultHook hook;
  return hook;
}

bool Injected(WriteStep step, const std::filesystem::path& target) {
  const WriteFaultHook& hook = FaultHook();
  return hook && hook(step, target);
}

WriteStatus StepError(WriteStep step, const std::filesystem::path& path, int err) {
  std::string text = "cannot write '" + path.string() + "': " + ToString(step) + " failed: ";
  text += err ? std::strerror(err) : "injected failure";
  return WriteStatus::Fail(std::move(text));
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
  if (folder.empty()) folder = ".";
  const std::filesystem::path temp =
      folder / (path.filename().string() + ".tmp." + std::to_string(::getpid()));

  if (Injected(WriteStep::Open, path)) return StepError(WriteStep::Open, path, 0);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return StepError(WriteStep::Open, path, errno);

  auto fail = [&](WriteStep step, int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return StepError(step, path, err);
  };

  if (Injected(WriteStep::Write, path)) return fail(WriteStep::Write, 0);
  const char* data = bytes.data();
  size_t left = bytes.size();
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
  if (::fsync(fd) != 0) return fail(WriteStep::Sync, errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return StepError(WriteStep::Sync, path, err);
  }

  if (Injected(WriteStep::Rename, path)) {
    ::unlink(temp.c_str());
    return StepError(WriteStep::Rename, path, 0);
  }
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
  if (rc != 0 && err != EINVAL) return StepError(WriteStep::SyncFolder, path, err);
  return WriteStatus::Ok();
}

bool ReadFileBytes(const std::filesystem::path& path, std::string& outBytes, std::string* outError) {
  std::error_code ec;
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
  ss << in.rdbuf();
  if (in.bad()) {
    if (outError) *outError = "cannot read '" + path.string() + "': read error";
    return false;
  }
  outBytes = std::move(ss).str();
  return true;
}

}  // namespace engine
