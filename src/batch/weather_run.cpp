// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/weather_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "batch/chart_states_sink.h"
#include "batch/removal_on_signal.h"
#include "batch/row_input.h"

namespace aerimon::cli {
namespace {

// What a summary file is, in the messages about where it goes.
constexpr DestinationNames kSummaryDestination{
    "--zone-summary", "the zone summary",
    "--zone-summary without a FILE writes it to standard error"};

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
                                             const StandardStreams& streams,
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

  run->summaryWanted_ = options.summary;
  if (options.summaryPath) {
    // Written beside its destination and renamed into place once the run
    // has read its whole input, as a chart is, by the chart's rules of where
    // a file may go. Whether a file can be made there is tried now, so that
    // a bad destination costs no run; the file itself is made only at the
    // end, so that an interrupted run leaves none behind.
    std::optional<ChartDestination> destination =
        FindDestination(*options.summaryPath, streams, kSummaryDestination, problem);
    if (!destination) return nullptr;
    run->summary_.destination = std::move(*destination);
    const int fd = run->MakeTemporary();
    if (fd < 0) {
      *problem = "cannot write the zone summary to " + QuoteForMessage(*options.summaryPath) +
                 ": " + std::strerror(errno);
      return nullptr;
    }
    ::close(fd);
    ::unlink(run->summary_.temporaryPath.c_str());
  }
  return run;
}

int WeatherRun::MakeTemporary() {
  summary_.temporaryPath = summary_.destination->folder + "/.aerimon-summary-XXXXXX";
  return ::mkstemp(summary_.temporaryPath.data());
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
  if (summaryWanted_) {
    const std::string table = ZoneSummary(*zones_, totals.zones);
    if (!summary_.destination) {
      errors << table;
    } else {
      std::string problem;
      // Removed by an interrupt while it is being written; one that comes
      // before its removal is armed waits for it.
      std::optional<SignalsHeld> held(std::in_place);
      const int fd = MakeTemporary();
      std::optional<RemovalOnSignal> removal;
      if (fd >= 0) removal.emplace(summary_.temporaryPath);
      held.reset();
      if (fd < 0) {
        problem = "cannot write the zone summary to " +
                  QuoteForMessage(summary_.destination->path) + ": " + std::strerror(errno);
      } else {
        if (!WriteAll(fd, table)) {
          problem = "the zone summary could not be written to " +
                    QuoteForMessage(summary_.destination->path) + ": " + std::strerror(errno);
          ::close(fd);
        } else {
          PutInPlace(fd, summary_.temporaryPath, *summary_.destination, kSummaryDestination,
                     &problem);
        }
        if (!problem.empty()) ::unlink(summary_.temporaryPath.c_str());
      }
      if (!problem.empty()) {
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
