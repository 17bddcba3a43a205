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

std::string Quoted(std::string_view path) { return QuoteForMessage(path); }

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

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

std::unique_ptr<ChartRun> ChartRun::Open(const ChartOptions& options, std::string* problem) {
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
  if (const auto why = chart::SettingsProblem(settings)) {
    *problem = std::string(*why);
    return nullptr;
  }
  std::unique_ptr<ChartRun> run(new ChartRun(settings, pressureGiven));

  const std::string path(*options.path);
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
  if (path.empty()) {
    *problem = "--chart needs a file name";
    return nullptr;
  }

  // The file is written beside its destination and renamed into place, so
  // it can be written only where a file can be made; an existing file that
  // may not be written to is left alone.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      *problem = "cannot write the chart to " + Quoted(path) + ": it is a folder";
      return nullptr;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      *problem = "cannot write the chart to " + Quoted(path) + ": " + std::strerror(errno);
      return nullptr;
    }
  }
  std::string temporary = Folder(path) + "/.aerimon-chart-XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    *problem = "cannot write the chart to " + Quoted(path) + ": " + std::strerror(errno);
    return nullptr;
  }
  run->fd_ = fd;
  run->path_ = path;
  run->temporaryPath_ = name.data();
  return run;
}

ChartRun::~ChartRun() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporaryPath_.c_str());
  }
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
  const chart::Scene& scene = *laidOut;
  std::string error;
  bool written;
  if (toStandardOutput_) {
    written = chart::RenderChart(
        scene, format_,
        [&](const unsigned char* data, std::size_t size) {
          out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
          return static_cast<bool>(out);
        },
        &error);
    if (written) {
      out.flush();
      written = static_cast<bool>(out);
      if (!written) error = "the chart could not be written";
    }
  } else {
    written = chart::RenderChart(
        scene, format_,
        [&](const unsigned char* data, std::size_t size) { return WriteAll(fd_, data, size); },
        &error);
    if (written) {
      // mkstemp makes the file private; a chart gets the usual permissions.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      const bool kept = ::fchmod(fd_, 0666 & ~mask) == 0;
      const bool closed = ::close(fd_) == 0;
      fd_ = -1;
      if (!kept || !closed) {
        written = false;
        error = std::string("the chart could not be written: ") + std::strerror(errno);
      } else if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        written = false;
        error = "cannot put the chart in place as " + Quoted(path_) + ": " + std::strerror(errno);
      }
      if (!written) ::unlink(temporaryPath_.c_str());
    }
  }
  if (!written) {
    errors << "aerimon-calc: " << error << '\n';
    return false;
  }
  return true;
}

}  // namespace aerimon::cli
