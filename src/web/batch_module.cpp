// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's CSV run for the page's worker: the same reader, rules and
// writer as aerimon-calc --csv, on one thread. The worker's script stands in
// for the files: it hands over the chosen file in slices and keeps the
// results and the refusals where it chooses, slice by slice, so that no
// part of the page holds a whole run.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/byte_streams.h"
#include "batch/chart_states_sink.h"
#include "batch/csv_stream.h"
#include "chart/chart_font.h"
#include "batch/epw.h"
#include "batch/zones.h"
#include "chart/layout.h"
#include "chart/svg_writer.h"

// Supplied by the worker's script (Module.readInput and the writers): the
// next bytes of the chosen file into `buffer` (0 at its end), the bytes of
// the results and of the refusals as they are written, and any other message
// of the run. The writers give 0 when the bytes could not be kept, which
// fails the stream they write, so that the run ends there.
EM_JS(int, aerimon_read_input, (char* buffer, int capacity),
      { return Module.readInput(buffer, capacity); });
EM_JS(int, aerimon_write_output, (const char* data, int length),
      { return Module.writeOutput(data, length); });
EM_JS(int, aerimon_write_refusals, (const char* data, int length),
      { return Module.writeRefusals(data, length); });
EM_JS(void, aerimon_write_note, (const char* data, int length),
      { Module.writeNote(UTF8ToString(data, length)); });
namespace aerimon::web {
namespace {

// Each crossing into the script costs far more than a byte's work, so the
// results move in slices of a mebibyte. The file is read in smaller slices:
// each read hands control back to the worker's script, which reports the
// progress from there, and the rows of 64 KiB take a few tens of
// milliseconds at most.
constexpr int kInputSliceBytes = 64 << 10;
constexpr std::size_t kOutputSliceBytes = 1 << 20;
constexpr std::size_t kRefusalSliceBytes = 64 << 10;

// The chosen file, a slice at a time.
class InputSlices final : public cli::ByteSource {
 public:
  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      if (next_ == end_ && !Refill()) break;
      const std::size_t n = std::min(size - done, static_cast<std::size_t>(end_ - next_));
      std::copy_n(next_, n, buffer + done);
      next_ += n;
      done += n;
    }
    return done;
  }
  bool SkipPast(char delimiter) override {
    while (next_ != end_ || Refill()) {
      const char* at = std::find(next_, end_, delimiter);
      next_ = at == end_ ? end_ : at + 1;
      if (at != end_) return true;
    }
    return false;
  }
  // A file that could not be read ends early; the worker knows why.
  bool failed() const override { return false; }

 private:
  bool Refill() {
    const int n = ended_ ? 0 : aerimon_read_input(buffer_.data(), kInputSliceBytes);
    ended_ = n <= 0;
    next_ = buffer_.data();
    end_ = next_ + (ended_ ? 0 : n);
    return !ended_;
  }

  std::vector<char> buffer_ = std::vector<char>(kInputSliceBytes);
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  bool ended_ = false;
};

// The results, handed on a slice at a time. Once the worker could not keep
// a slice nothing more is written, as to a file on a full disk.
class OutputSlices final : public cli::ByteSink {
 public:
  OutputSlices() { held_.reserve(kOutputSliceBytes); }

  bool Write(std::string_view bytes) override {
    while (!failed_ && !bytes.empty()) {
      const std::size_t n = std::min(bytes.size(), kOutputSliceBytes - held_.size());
      held_.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
      if (held_.size() == kOutputSliceBytes) Flush();
    }
    return !failed_;
  }
  bool Flush() override {
    if (!failed_ && !held_.empty()) {
      failed_ = aerimon_write_output(held_.data(), static_cast<int>(held_.size())) == 0;
    }
    held_.clear();
    return !failed_;
  }

 private:
  std::string held_;
  bool failed_ = false;
};

// The run's messages, line by line. A row's refusal ("line N: why") is
// counted and goes to the refusal list; any other message (input that could
// not be read, results that could not be written) is a note of its own. The
// page is not a command line, so the tool's "aerimon-calc: " before each
// message is left out. The refusals are handed on in slices of whole lines,
// so that the worker can show the first of them as they come.
class MessageLines final : public cli::ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    pending_.append(bytes);
    TakeLines();
    return true;
  }
  bool Flush() override { return true; }

  // Hands on what is still held, a last line without its line end included.
  void Finish() {
    if (!pending_.empty()) {
      pending_ += '\n';
      TakeLines();
    }
    PassRefusals();
  }

  double refused() const { return refused_; }

 private:
  void TakeLines() {
    constexpr std::string_view kToolPrefix = "aerimon-calc: ";
    constexpr std::string_view kRowPrefix = "line ";
    std::size_t begin = 0;
    for (std::size_t end; (end = pending_.find('\n', begin)) != std::string::npos; begin = end + 1) {
      std::string_view line(pending_.data() + begin, end + 1 - begin);
      if (line.starts_with(kToolPrefix)) line.remove_prefix(kToolPrefix.size());
      if (line.starts_with(kRowPrefix)) {
        ++refused_;
        refusals_.append(line);
        if (refusals_.size() >= kRefusalSliceBytes) PassRefusals();
      } else {
        aerimon_write_note(line.data(), static_cast<int>(line.size() - 1));
      }
    }
    pending_.erase(0, begin);
  }

  void PassRefusals() {
    if (!refusals_.empty() && !failed_) {
      failed_ = aerimon_write_refusals(refusals_.data(), static_cast<int>(refusals_.size())) == 0;
    }
    refusals_.clear();
  }

  std::string pending_;   // text after the last whole line
  std::string refusals_;  // whole refusal lines not yet handed on
  double refused_ = 0;
  bool failed_ = false;
};

// Counts the computed rows as their states go by (a record without a state
// is no computed row), and hands every point on to the chart's collection.
class CountingSink final : public cli::StateSink {
 public:
  explicit CountingSink(cli::StateSink& next) : next_(next) {}
  Point Summarise(const display::StateInputs& inputs,
                  const display::StateTexts& texts) const override {
    return next_.Summarise(inputs, texts);
  }
  void Add(const Point& point) override {
    if (point.kind == cli::RecordKind::kComputed) ++rows_;
    next_.Add(point);
  }
  void Complete() override { next_.Complete(); }
  double rows() const { return rows_; }

 private:
  cli::StateSink& next_;
  double rows_ = 0;
};

// The last run's chart as SVG, or why there is none.
std::string g_chartSvg;
std::string g_chartProblem;

// The states of the last run, kept for its chart, and its counts (doubles:
// a count past 2^31 stays exact, and the script reads them as numbers).
std::optional<cli::ChartStateSink> g_chartStates;
std::optional<CountingSink> g_counter;
std::optional<MessageLines> g_messages;

// What the next run reads and adds (aerimon_csv_configure), and what the
// last one gave beside its rows.
bool g_weatherFile = false;
std::optional<cli::EpwForm> g_weather;
std::optional<cli::ZoneDecider> g_zones;
std::string g_problem;
cli::CsvTotals g_totals;
std::string g_zoneSummary;

}  // namespace
}  // namespace aerimon::web

extern "C" {

// Sets what the next run reads and adds, as aerimon-calc's options do: an
// EnergyPlus weather file (--epw) or a CSV, and the zones (--zone), one a
// line, in order. Gives "" where the run can go, or why not: then the run
// writes nothing and gives 2, as the tool does for such a usage error.
EMSCRIPTEN_KEEPALIVE const char* aerimon_csv_configure(int weatherFile, const char* zones) {
  using namespace aerimon;
  web::g_weatherFile = weatherFile != 0;
  web::g_zones.reset();
  web::g_problem.clear();
  std::vector<std::string_view> texts;
  for (std::string_view rest = zones; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    if (end != 0) texts.push_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  std::optional<std::vector<cli::Zone>> chosen = cli::ParseZones(texts, &web::g_problem);
  if (!chosen) return web::g_problem.c_str();
  if (!chosen->empty()) web::g_zones.emplace(std::move(*chosen));
  return "";
}

// Runs the whole file; gives the batch tool's exit status (0: every row
// written, 1: rows refused or a stream failed, 2: a first line that names
// the columns wrongly, and nothing written). The states also go on a
// chart, drawn as the batch tool draws it for the first row's pressure:
// aerimon_chart_layout then lays it out. While it runs and after it,
// aerimon_csv_rows and aerimon_csv_refused count the rows computed and
// refused so far.
EMSCRIPTEN_KEEPALIVE int aerimon_csv_run() {
  using namespace aerimon;
  using web::g_chartStates, web::g_counter, web::g_messages;
  g_chartStates.emplace(chart::ChartSettings{}, false);
  g_counter.emplace(*g_chartStates);
  g_messages.emplace();
  web::InputSlices in;
  web::OutputSlices out;
  web::g_totals = {};
  web::g_zoneSummary.clear();
  if (!web::g_problem.empty()) return 2;
  cli::CsvOptions options;
  options.sink = &*g_counter;
  // The form lives on with the chart's states, which read its station.
  web::g_weather.reset();
  if (web::g_weatherFile) {
    options.form = &web::g_weather.emplace();
    g_chartStates->PlaceHoursOf(*web::g_weather);
  }
  if (web::g_zones) options.zones = &*web::g_zones;
  const int status = cli::RunCsv(in, out, *g_messages, options, &web::g_totals);
  out.Flush();
  g_messages->Finish();
  if (web::g_zones) {
    g_chartStates->SetZones(web::g_zones->zones(), web::g_totals.zones);
    if (web::g_totals.complete) {
      web::g_zoneSummary = cli::ZoneSummary(*web::g_zones, web::g_totals.zones);
    }
  }
  return status;
}

// The last run's records of each kind (a weather file's: 0 computed, 1
// outside the calculator's range, 2 missing a value).
EMSCRIPTEN_KEEPALIVE double aerimon_csv_records(int kind) {
  if (kind < 0 || kind >= static_cast<int>(aerimon::cli::kRecordKinds)) return 0;
  return static_cast<double>(aerimon::web::g_totals.records[static_cast<std::size_t>(kind)]);
}

// The last run's zone summary, as aerimon-calc --zone-summary writes it; ""
// without zones or for a run that did not read its whole input.
EMSCRIPTEN_KEEPALIVE const char* aerimon_zone_summary() {
  return aerimon::web::g_zoneSummary.c_str();
}

EMSCRIPTEN_KEEPALIVE double aerimon_csv_rows() {
  return aerimon::web::g_counter ? aerimon::web::g_counter->rows() : 0;
}
EMSCRIPTEN_KEEPALIVE double aerimon_csv_refused() {
  return aerimon::web::g_messages ? aerimon::web::g_messages->refused() : 0;
}

// Lays out the last run's chart in the chart font's own metrics, as
// aerimon-calc --chart does, and writes it as the same SVG. Gives whether
// there is one; aerimon_chart_svg or aerimon_chart_problem then tells.
EMSCRIPTEN_KEEPALIVE int aerimon_chart_layout() {
  using namespace aerimon;
  web::g_chartSvg.clear();
  web::g_chartProblem.clear();
  std::optional<chart::Scene> scene;
  if (web::g_chartStates) {
    scene = web::g_chartStates->LayOut(chart::ChartFontMetrics(), &web::g_chartProblem);
  }
  if (!scene) {
    if (web::g_chartProblem.empty()) web::g_chartProblem = "no run";
    return 0;
  }
  web::g_chartSvg = chart::ChartSvg(*scene);
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* aerimon_chart_svg() { return aerimon::web::g_chartSvg.c_str(); }
EMSCRIPTEN_KEEPALIVE int aerimon_chart_svg_size() {
  return static_cast<int>(aerimon::web::g_chartSvg.size());
}
EMSCRIPTEN_KEEPALIVE const char* aerimon_chart_problem() {
  return aerimon::web::g_chartProblem.c_str();
}

}  // extern "C"
