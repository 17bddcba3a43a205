// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/chart_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "batch/row_input.h"
#include "chart/chart_font.h"
#include "chart/layout.h"
#include "common/number_to_text.h"
#include "common/text_to_number.h"
#include "common/val_text.h"

namespace aerimon::cli {
namespace {

// Checks the chart options and prepares the output before any row is read, then lays out and
// paints the chart when the run finishes. For a file, Open makes a temporary one in the
// destination's folder, and PutInPlace fills it and renames it over the destination. fd_ and
// temporaryPath_ record what the run still owns: each is cleared once handed on, and the
// destructor closes and unlinks what remains.
std::string Quoted(std::string_view path) { return QuoteForMessage(path); }

// write() may take fewer bytes than asked: if it takes 300 of 1000, the next turn offers the other
// 700. An interrupted call is repeated; after another failure errno is left for the caller to
// read.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// Gives null with the reason in *problem. The options are checked before the temporary file is
// made, so a wrong one leaves nothing on disk.
std::unique_ptr<ChartRun> ChartRun::Open(const ChartOptions& options,
                                         const StandardStreams& streams, std::string* problem) {
  chart::ChartSettings settings;
  bool pressureGiven = false;
  if (!options.path) {
    *problem = "--chart-format, --chart-pressure, --chart-max-moisture and --chart-style go "
               "with --chart FILE";
    return nullptr;
  }
  if (options.style) {
    if (*options.style == "psychrometric") {
      settings.style = chart::Style::Psychrometric;
    } else if (*options.style == "mollier") {
      settings.style = chart::Style::Mollier;
    } else {
      *problem = "--chart-style is psychrometric or mollier, not " + Quoted(*options.style);
      return nullptr;
    }
  }
  if (options.pressure) {
    const auto pressure = TextToNumber(*options.pressure);
    // The finite test is needed beside the comparison, since infinity is above 0 too.
    if (!pressure || !std::isfinite(*pressure) || !(*pressure > 0)) {
      *problem = "--chart-pressure takes a pressure in kPa above 0, not " +
                 Quoted(*options.pressure);
      return nullptr;
    }
    settings.pressure = *pressure;
    pressureGiven = true;
  }
  if (options.maxMoisture) {
    const auto top = TextToNumber(*options.maxMoisture);
    if (!top || !std::isfinite(*top) || !(*top > 0)) {
      *problem = "--chart-max-moisture takes a moisture content in kg/kg above 0, not " +
                 Quoted(*options.maxMoisture);
      return nullptr;
    }
    settings.maxMoisture = *top;
  }
  settings.reference = options.reference;
  // Checked once all the settings are in, so that they can be judged together, defaults included.
  if (const auto why = chart::SettingsProblem(settings)) {
    *problem = std::string(*why);
    return nullptr;
  }
  std::unique_ptr<ChartRun> run(new ChartRun(settings, pressureGiven));

  const std::string path(*options.path);
  // A given format wins over the file's ending: chart.png with --chart-format svg is written as
  // SVG. Standard output has no ending to go by, so it needs the option.
  if (options.format) {
    const auto format = chart::FormatNamed(*options.format);
    if (!format) {
      *problem = "--chart-format is svg, png or pdf, not " + Quoted(*options.format);
      return nullptr;
    }
    run->format_ = *format;
  } else if (path == "-") {
    *problem = "--chart - (standard output) needs --chart-format svg, png or pdf";
    return nullptr;
  } else {
    const auto format = chart::FormatOfPath(path);
    if (!format) {
      *problem = "the chart's file name must end in .svg, .png or .pdf (or give --chart-format): " +
                 Quoted(path);
      return nullptr;
    }
    run->format_ = *format;
  }
  if (path == "-") {
    run->toStandardOutput_ = true;
    return run;
  }
  std::optional<ChartDestination> destination = FindChartDestination(path, streams, problem);
  if (!destination) return nullptr;
  // Made now, so that a folder where no file can be made is found before
  // the first row.
  const std::string temporary = destination->folder + "/.aerimon-chart-XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable copy with its terminating
  // null.
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  // A signal between making the file and arming its removal would end the
  // run with the file left behind: it waits until both are done.
  const SignalsHeld held;
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    *problem = "cannot write the chart to " + Quoted(path) + ": " + std::strerror(errno);
    return nullptr;
  }
  // From here on the destructor closes and removes the temporary file, so each later way out
  // cleans up.
  run->fd_ = fd;
  run->temporaryPath_ = name.data();
  run->removal_.emplace(run->temporaryPath_);
  run->destination_ = std::move(*destination);
  return run;
}

ChartRun::~ChartRun() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
}

bool ChartRun::PutInPlace(const chart::Scene& scene, std::string* error) {
  const std::string destination = Quoted(destination_.path);
  // Stays 0 unless a write fails, which tells a write error from a problem the renderer describes
  // itself.
  int failure = 0;
  std::string unused;
  const bool painted = chart::RenderChart(
      scene, format_,
      [&](const unsigned char* data, std::size_t size) {
        if (WriteAll(fd_, data, size)) return true;
        // Saved at once, before later calls can change errno.
        failure = errno;
        return false;
      },
      &unused);
  if (!painted) {
    *error = failure ? "the chart could not be written to " + destination + ": " +
                           std::strerror(failure)
                     : unused;
    return false;
  }
  const int fd = fd_;
  // Cleared before the call because cli::PutInPlace closes the descriptor even when it fails. A
  // second close in the destructor could hit another file that had been given the same number.
  fd_ = -1;
  // On failure temporaryPath_ stays set, so the destructor still removes the file.
  if (!cli::PutInPlace(fd, temporaryPath_, destination_, kChartDestination, error)) return false;
  temporaryPath_.clear();  // it is the chart now
  return true;
}

bool ChartRun::Finish(std::ostream& out, std::ostream& errors) {
  // The chart font's own metrics, as the page lays its chart out.
  const chart::ChartFontMetrics metrics;
  std::string problem;
  const std::optional<chart::Scene> laidOut = LayOut(metrics, &problem);
  if (!laidOut) {
    errors << "aerimon-calc: " << problem << '\n';
    return false;
  }
  std::string error;
  if (!toStandardOutput_) {
    if (PutInPlace(*laidOut, &error)) return true;
    errors << "aerimon-calc: " << error << '\n';
    return false;
  }
  // The errno of the first write that failed, which the stream leaves as
  // the failed system call set it.
  int failure = 0;
  auto write = [&](const unsigned char* data, std::size_t size) {
    // Reset so that an old errno is not taken for this write's; a stream that fails without
    // setting it is reported as EIO.
    errno = 0;
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out && failure == 0) failure = errno ? errno : EIO;
    return static_cast<bool>(out);
  };
  bool written = chart::RenderChart(*laidOut, format_, write, &error);
  // Bytes still held in the stream's buffer may fail only at the flush, so the chart counts as
  // written only after it.
  if (written) {
    errno = 0;
    out.flush();
    written = static_cast<bool>(out);
    if (!written) failure = errno ? errno : EIO;
  }
  if (written) return true;
  // A reader that went away (| head) ends the chart as it ends the rows.
  if (failure == EPIPE) return false;
  // With failure still 0, the message the renderer left in error stands.
  if (failure != 0) error = std::string("the chart could not be written: ") + std::strerror(failure);
  errors << "aerimon-calc: " << error << '\n';
  return false;
}

}  // namespace aerimon::cli
