// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace aerimon::cli {

std::optional<ClosedDescriptors> OpenClosedStandardDescriptors() {
  ClosedDescriptors closed;
  bool* const flags[] = {&closed.input, &closed.output, &closed.error};
  // In order: the lowest free number is the one open() gives, so each
  // closed descriptor gets its own /dev/null.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd) {
      if (opened >= 0) ::close(opened);
      return std::nullopt;
    }
    *flags[fd] = true;
  }
  return closed;
}

}  // namespace aerimon::cli
