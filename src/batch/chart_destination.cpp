// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/chart_destination.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "batch/row_input.h"

namespace aerimon::cli {
namespace {

// As many links as the kernel follows in one path before it gives ELOOP.
constexpr int kMostLinks = 40;

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string LastName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a file that is not a regular one is, for the message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a pipe (FIFO)";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

bool SameFile(const struct stat& file, int descriptor) {
  struct stat other {};
  return descriptor >= 0 && ::fstat(descriptor, &other) == 0 && other.st_dev == file.st_dev &&
         other.st_ino == file.st_ino;
}

// The path with the symbolic links of its last name followed, to the file
// (or the missing name) they end at; 0, or the errno that stopped it.
int FollowLinks(std::string& path) {
  for (int links = 0;; ++links) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return 0;
    if (links == kMostLinks) return ELOOP;
    std::error_code error;
    const std::string to = std::filesystem::read_symlink(path, error).string();
    if (error) return error.value();
    path = to.starts_with('/') ? to : Folder(path) + "/" + to;
  }
}

}  // namespace

std::optional<ChartDestination> FindDestination(std::string_view name,
                                                const StandardStreams& streams,
                                                const DestinationNames& names,
                                                std::string* problem) {
  if (name.empty()) {
    *problem = std::string(names.option) + " needs a file name";
    return std::nullopt;
  }
  const std::string given(name);
  auto refuse = [&](const std::string& why) {
    *problem = "cannot write " + std::string(names.what) + " to " + QuoteForMessage(given) +
               ": " + why;
    return std::nullopt;
  };
  const std::string toOutput(names.toStandardOutput);

  // The file the name stands for, as the system finds it (links followed,
  // /dev/stdout and /proc/self/fd/N included).
  struct stat file {};
  const bool exists = ::stat(given.c_str(), &file) == 0;
  if (!exists && errno != ENOENT) return refuse(std::strerror(errno));
  if (exists) {
    const bool isOutput = SameFile(file, streams.outputDescriptor);
    if (!S_ISREG(file.st_mode)) {
      return refuse(std::string("it is ") + KindOf(file.st_mode) +
                    (S_ISDIR(file.st_mode) ? "" : ", not a regular file") +
                    (isOutput ? "; " + toOutput : ""));
    }
    if (isOutput) {
      return refuse("it is where standard output goes, and " + std::string(names.what) +
                    " would replace what is written there; " + toOutput);
    }
    if (SameFile(file, streams.inputDescriptor)) {
      return refuse("it is where standard input comes from, and " + std::string(names.what) +
                    " would replace it");
    }
    if (file.st_nlink > 1) {
      return refuse("it has " + std::to_string(file.st_nlink) + " names (hard links), and a new " +
                    std::string(names.what.substr(names.what.find(' ') + 1)) +
                    " would replace it under this one only");
    }
    if (::access(given.c_str(), W_OK) != 0) return refuse(std::strerror(errno));
  }

  ChartDestination destination;
  destination.path = given;
  if (const int error = FollowLinks(destination.path)) return refuse(std::strerror(error));
  destination.folder = Folder(destination.path);
  struct stat reached {};
  const bool reachedExists = ::lstat(destination.path.c_str(), &reached) == 0;
  if (exists) {
    // The link names that were followed must end at the file the system
    // found: a name under /proc/self/fd for a deleted file, say, does not.
    if (!reachedExists || reached.st_dev != file.st_dev || reached.st_ino != file.st_ino) {
      return refuse("cannot tell which file it names");
    }
    destination.existing = file;
  } else if (reachedExists) {
    return refuse("cannot tell which file it names");
  }

  // A name the folder's file system cannot hold fails only at the rename.
  const long longest = ::pathconf(destination.folder.c_str(), _PC_NAME_MAX);
  if (longest > 0 && LastName(destination.path).size() > static_cast<std::size_t>(longest)) {
    return refuse(std::strerror(ENAMETOOLONG));
  }
  // In a sticky folder only the file's owner, the folder's owner or root
  // may replace a file.
  struct stat folder {};
  if (destination.existing && ::stat(destination.folder.c_str(), &folder) == 0 &&
      (folder.st_mode & S_ISVTX) != 0) {
    const uid_t user = ::geteuid();
    if (user != 0 && user != file.st_uid && user != folder.st_uid) {
      return refuse(std::string("the folder is sticky and the file belongs to another user (") +
                    std::strerror(EPERM) + ")");
    }
  }
  return destination;
}

bool PutInPlace(int fd, const std::string& temporaryPath, const ChartDestination& destination,
                const DestinationNames& names, std::string* error) {
  const std::string quoted = QuoteForMessage(destination.path);
  // mkstemp makes the file private.
  mode_t mode;
  if (destination.existing) {
    const struct stat& old = *destination.existing;
    mode = old.st_mode & 07777;
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
      [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const bool kept = ::fchmod(fd, mode) == 0;
  const int keptError = errno;
  if (::close(fd) != 0 || !kept) {
    *error = std::string(names.what) + " could not be written to " + quoted + ": " +
             std::strerror(kept ? errno : keptError);
    return false;
  }
  if (::rename(temporaryPath.c_str(), destination.path.c_str()) != 0) {
    *error = "cannot put " + std::string(names.what) + " in place as " + quoted + ": " +
             std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace aerimon::cli
