// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/weather_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/chart_states_sink.h"
#include "batch/row_input.h"

namespace aerimon::cli {
namespace {

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::unique_ptr<WeatherRun> WeatherRun::Open(const WeatherOptions& options,
                                             std::string* problem) {
  std::unique_ptr<WeatherRun> run(new WeatherRun);
  std::optional<std::vector<Zone>> zones = ParseZones(options.zones, problem);
  if (!zones) return nullptr;
  if (!zones->empty()) run->zones_.emplace(std::move(*zones));
  if (options.summary && !run->zones_) {
    *problem = "--zone-summary counts the records inside each --zone: give one";
    return nullptr;
  }

  if (options.epw) {
    run->epw_.emplace();
    if (*options.epw == "-") {
      run->fromStandardInput_ = true;
    } else {
      const std::string path(*options.epw);
      struct stat status {};
      if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        *problem = "cannot read the weather file " + QuoteForMessage(path) + ": it is a folder";
        return nullptr;
      }
      run->file_.open(path, std::ios::binary);
      if (!run->file_) {
        *problem = "cannot read the weather file " + QuoteForMessage(path) + ": " +
                   std::strerror(errno);
        return nullptr;
      }
    }
  }

  run->summary_ = options.summary;
  if (options.summaryPath) {
    // Written beside its destination and renamed into place once the run
    // has read its whole input, as a chart is. Whether a file can be made
    // there is tried now, so that a bad destination costs no run; the file
    // itself is made only at the end, so that an interrupted run leaves
    // none behind.
    const std::string path(*options.summaryPath);
    struct stat existing {};
    if (path.empty() || (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))) {
      *problem = "--zone-summary needs a file name, not " + QuoteForMessage(path);
      return nullptr;
    }
    const int fd = run->MakeTemporary(path);
    if (fd < 0) {
      *problem = "cannot write the zone summary to " + QuoteForMessage(path) + ": " +
                 std::strerror(errno);
      return nullptr;
    }
    ::close(fd);
    ::unlink(run->temporaryPath_.c_str());
    run->summaryPath_ = path;
  }
  return run;
}

int WeatherRun::MakeTemporary(const std::string& path) {
  temporaryPath_ = Folder(path) + "/.aerimon-summary-XXXXXX";
  return ::mkstemp(temporaryPath_.data());
}

WeatherRun::~WeatherRun() = default;

std::istream& WeatherRun::Input(std::istream& standardInput) {
  return epw_ && !fromStandardInput_ ? file_ : standardInput;
}

void WeatherRun::Configure(CsvOptions& options, ChartStateSink* chart) {
  if (epw_) options.form = &*epw_;
  if (zones_) options.zones = &*zones_;
  if (chart && epw_) chart->PlaceHoursOf(*epw_);
}

int WeatherRun::Finish(int status, const CsvTotals& totals, std::ostream& errors,
                       ChartStateSink* chart) {
  if (chart && zones_) chart->SetZones(zones_->zones(), totals.zones);
  if (!totals.complete) return status;
  if (summary_) {
    const std::string table = ZoneSummary(*zones_, totals.zones);
    if (summaryPath_.empty()) {
      errors << table;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      const int fd = MakeTemporary(summaryPath_);
      const bool written = fd >= 0 && WriteAll(fd, table) && ::fchmod(fd, 0666 & ~mask) == 0;
      const bool closed = fd >= 0 && ::close(fd) == 0;
      std::string problem;
      if (!written || !closed) {
        problem = std::string("the zone summary could not be written: ") + std::strerror(errno);
      } else if (::rename(temporaryPath_.c_str(), summaryPath_.c_str()) != 0) {
        problem = "cannot put the zone summary in place as " + QuoteForMessage(summaryPath_) +
                  ": " + std::strerror(errno);
      }
      if (!problem.empty()) {
        ::unlink(temporaryPath_.c_str());
        errors << "aerimon-calc: " << problem << '\n';
        status = status == 0 ? 1 : status;
      }
    }
  }
  if (epw_) errors << RecordCountLine(totals.records) << '\n';
  errors.flush();
  return status;
}

std::string RecordCountLine(const RecordCounts& counts) {
  auto count = [&counts](RecordKind kind) {
    return std::to_string(counts[static_cast<std::size_t>(kind)]);
  };
  return "aerimon-calc: " + std::to_string(counts[0] + counts[1] + counts[2]) + " records: " +
         count(RecordKind::kComputed) + " computed, " + count(RecordKind::kOutsideRange) +
         " outside the calculator's range, " + count(RecordKind::kMissing) + " missing a value";
}

}  // namespace aerimon::cli
