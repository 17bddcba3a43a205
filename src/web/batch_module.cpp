// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's CSV run for the page's worker: the same reader, rules and
// writer as aerimon-calc --csv, on one thread, with the worker's script as
// the input file and the two output files.
#include <emscripten/emscripten.h>

#include <istream>
#include <ostream>
#include <streambuf>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/chart_states_sink.h"
#include "batch/csv_stream.h"
#include "chart/layout.h"
#include "web/json_text.h"
#include "web/scene_json.h"

// Supplied by the worker's script (Module.readInput and the writers): the
// next bytes of the chosen file into `buffer` (0 at its end), and the bytes
// of the results and of the refusals as they are written.
EM_JS(int, aerimon_read_input, (char* buffer, int capacity),
      { return Module.readInput(buffer, capacity); });
EM_JS(void, aerimon_write_output, (const char* data, int length),
      { Module.writeOutput(data, length); });
EM_JS(void, aerimon_write_errors, (const char* data, int length),
      { Module.writeErrors(data, length); });
// A text's width, ascent and descent in the chart's font, from the browser's
// own font metrics (an offscreen canvas, also in a worker).
EM_JS(void, aerimon_measure_text, (const char* text, double size, int bold, double* extent), {
  if (!Module.measureCanvas) Module.measureCanvas = new OffscreenCanvas(1, 1).getContext("2d");
  const c = Module.measureCanvas;
  c.font = (bold ? "bold " : "") + size + 'px "DejaVu Sans", "Verdana", sans-serif';
  const m = c.measureText(UTF8ToString(text));
  HEAPF64[extent >> 3] = m.width;
  HEAPF64[(extent >> 3) + 1] = m.fontBoundingBoxAscent || size * 0.76;
  HEAPF64[(extent >> 3) + 2] = m.fontBoundingBoxDescent || size * 0.24;
});

namespace aerimon::web {
namespace {

// Each crossing into the script costs far more than a byte's work, so the
// file and the results move in slices of a mebibyte.
constexpr int kSliceBytes = 1 << 20;

class InputBuffer final : public std::streambuf {
 protected:
  int_type underflow() override {
    char* const data = buffer_.data();
    const int n = aerimon_read_input(data, kSliceBytes);
    if (n <= 0) return traits_type::eof();
    setg(data, data, data + n);
    return traits_type::to_int_type(data[0]);
  }

 private:
  std::vector<char> buffer_ = std::vector<char>(kSliceBytes);
};

class OutputBuffer final : public std::streambuf {
 public:
  using Writer = void (*)(const char*, int);
  explicit OutputBuffer(Writer writer) : writer_(writer) { Reset(); }
  ~OutputBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    if (pptr() > pbase()) writer_(pbase(), static_cast<int>(pptr() - pbase()));
    Reset();
    return 0;
  }

 private:
  void Reset() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  Writer writer_;
  std::vector<char> buffer_ = std::vector<char>(kSliceBytes);
};

class BrowserTextMetrics final : public chart::TextMetrics {
 public:
  chart::TextExtent Measure(std::string_view text, double size, bool bold) const override {
    const std::string z(text);
    double extent[3] = {0, 0, 0};
    aerimon_measure_text(z.c_str(), size, bold ? 1 : 0, extent);
    return {extent[0], extent[1], extent[2]};
  }
};

// The last run's chart, for the page to paint.
std::string g_sceneJson;
std::vector<std::uint32_t> g_density;

}  // namespace
}  // namespace aerimon::web

extern "C" {

// Runs the whole file; gives the batch tool's exit status (0: every row
// written, 1: rows refused).
// The states of the last run, kept for its chart.
std::optional<aerimon::cli::ChartStateSink> g_chartStates;

// Runs the whole file; gives the batch tool's exit status (0: every row
// written, 1: rows refused). The states also go on a chart, drawn as the
// batch tool draws it for the first row's pressure: aerimon_chart_layout
// then lays it out.
EMSCRIPTEN_KEEPALIVE int aerimon_csv_run() {
  using namespace aerimon;
  web::InputBuffer inBuffer;
  web::OutputBuffer outBuffer(aerimon_write_output);
  web::OutputBuffer errorBuffer(aerimon_write_errors);
  std::istream in(&inBuffer);
  std::ostream out(&outBuffer);
  std::ostream errors(&errorBuffer);
  g_chartStates.emplace(chart::ChartSettings{}, false);
  cli::CsvOptions options;
  options.sink = &*g_chartStates;
  const int status = cli::RunCsv(in, out, errors, options);
  out.flush();
  errors.flush();
  return status;
}

// Lays out the last run's chart, for aerimon_chart_scene and the density.
EMSCRIPTEN_KEEPALIVE void aerimon_chart_layout() {
  using namespace aerimon;
  std::string problem;
  std::optional<chart::Scene> scene;
  if (g_chartStates) scene = g_chartStates->LayOut(web::BrowserTextMetrics(), &problem);
  web::g_density.clear();
  if (scene) {
    web::g_sceneJson = web::SceneJson(*scene);
    if (scene->density) web::g_density = std::move(scene->density->pixels);
  } else {
    web::JsonText j;
    j.BeginObject().Field("problem", problem.empty() ? "no run" : problem).EndObject();
    web::g_sceneJson = j.Text();
  }
}

// The chart of the last run as JSON (or {"problem": why there is none}).
EMSCRIPTEN_KEEPALIVE const char* aerimon_chart_scene() { return aerimon::web::g_sceneJson.c_str(); }

// Its density raster: premultiplied 0xAARRGGBB pixels, row by row.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* aerimon_chart_density() {
  return aerimon::web::g_density.data();
}
EMSCRIPTEN_KEEPALIVE int aerimon_chart_density_size() {
  return static_cast<int>(aerimon::web::g_density.size());
}

}  // extern "C"
