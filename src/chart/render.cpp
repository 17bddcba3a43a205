// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_font.h"
#include "chart/svg_writer.h"

namespace aerimon::chart {
namespace {


// The same font settings for measuring and for painting, on every surface:
// unhinted metrics, so that a label's measured box is the drawn one.
void SetFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, std::string(kChartFontFamily).c_str(), CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

void SetColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Colour, width and dashes stay in the cairo context after a stroke, so all three are set for each
// line. An empty dash list gives a solid line.
void SetStroke(cairo_t* cr, const Stroke& stroke) {
  SetColour(cr, stroke.colour);
  cairo_set_line_width(cr, stroke.width);
  cairo_set_dash(cr, stroke.dashes.data(), static_cast<int>(stroke.dashes.size()), 0);
}

void StrokeLine(cairo_t* cr, const Polyline& line) {
  // A single point has no segment to stroke.
  if (line.points.size() < 2) return;
  SetStroke(cr, line.stroke);
  cairo_new_path(cr);
  cairo_move_to(cr, line.points.front().x, line.points.front().y);
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    cairo_line_to(cr, line.points[i].x, line.points[i].y);
  }
  cairo_stroke(cr);
}

void DrawMarker(cairo_t* cr, const Marker& marker, const Colour& colour) {
  cairo_new_path(cr);
  cairo_arc(cr, marker.centre.x, marker.centre.y, marker.radius, 0, 2 * M_PI);
  cairo_close_path(cr);
  if (marker.filled) {
    SetColour(cr, colour);
  } else {
    // An open marker is filled with white, so that curves beneath it do not show through its ring.
    cairo_set_source_rgb(cr, 1, 1, 1);
  }
  // The path is kept for the outline stroked below; a plain fill would consume it.
  cairo_fill_preserve(cr);
  SetColour(cr, colour);
  // Clears the dashes the last stroked line may have left in the context.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, marker.filled ? 0.5 : 1.2);
  cairo_stroke(cr);
}

// The order of painting is the order of stacking: background, grid, density, areas, curves,
// unclipped lines, markers, panels with their lines and markers, and labels on top.
void Paint(cairo_t* cr, const Scene& scene) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  SetColour(cr, scene.background);
  cairo_rectangle(cr, 0, 0, scene.width, scene.height);
  cairo_fill(cr);

  const Box& plot = scene.plot;
  // Saves the state before clipping, because a cairo clip can only shrink until it is restored.
  // Each call needs a matching cairo_restore.
  auto clipToPlot = [&] {
    cairo_save(cr);
    cairo_rectangle(cr, plot.left, plot.top, plot.Width(), plot.Height());
    cairo_clip(cr);
  };

  // Grid lines first, under the density; then the density, the areas and
  // the rest.
  clipToPlot();
  for (const Polyline& line : scene.lines) {
    if (line.kind == LineKind::Grid) StrokeLine(cr, line);
  }
  if (scene.density && scene.density->width > 0 && scene.density->height > 0) {
    const Raster& raster = *scene.density;
    // Cairo chooses the row length and may pad it, so the raster is copied row by row rather than
    // as one block.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, raster.width);
    std::vector<unsigned char> data(static_cast<std::size_t>(stride) * raster.height);
    for (int y = 0; y < raster.height; ++y) {
      std::copy_n(reinterpret_cast<const unsigned char*>(raster.pixels.data() +
                                                         static_cast<std::size_t>(y) * raster.width),
                  static_cast<std::size_t>(raster.width) * 4,
                  data.data() + static_cast<std::size_t>(y) * stride);
    }
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        data.data(), CAIRO_FORMAT_ARGB32, raster.width, raster.height, stride);
    // Placed by the area's top left corner without scaling: one raster pixel covers one unit of
    // the scene.
    cairo_set_source_surface(cr, image, raster.area.left, raster.area.top);
    // Keeps the edges of the raster's pixels sharp where the output is scaled or the origin falls
    // between pixels.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    // Replacing the source makes the context let go of the image, whose pixels live in `data` and
    // are freed at the end of this block.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_surface_destroy(image);
  }
  for (const Area& area : scene.areas) {
    // Fewer than three points enclose no area.
    if (area.outline.size() < 3) continue;
    cairo_new_path(cr);
    cairo_move_to(cr, area.outline.front().x, area.outline.front().y);
    for (std::size_t i = 1; i < area.outline.size(); ++i) {
      cairo_line_to(cr, area.outline[i].x, area.outline[i].y);
    }
    cairo_close_path(cr);
    SetColour(cr, area.fill);
    if (area.stroke) {
      cairo_fill_preserve(cr);
      SetStroke(cr, *area.stroke);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  }
  for (const Polyline& line : scene.lines) {
    if (line.kind != LineKind::Grid && line.clipToPlot) StrokeLine(cr, line);
  }
  // Lifts the clip, so the next lines may reach outside the plot; the markers after them are
  // clipped again.
  cairo_restore(cr);
  for (const Polyline& line : scene.lines) {
    if (!line.clipToPlot) StrokeLine(cr, line);
  }
  clipToPlot();
  for (const Marker& marker : scene.markers) DrawMarker(cr, marker, scene.markerColour);
  cairo_restore(cr);

  for (const Rect& panel : scene.panels) {
    cairo_new_path(cr);
    cairo_rectangle(cr, panel.box.left, panel.box.top, panel.box.Width(), panel.box.Height());
    SetColour(cr, panel.fill);
    if (panel.stroke) {
      cairo_fill_preserve(cr);
      SetStroke(cr, *panel.stroke);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  }
  for (const Polyline& line : scene.panelLines) StrokeLine(cr, line);
  for (const Marker& marker : scene.panelMarkers) DrawMarker(cr, marker, scene.markerColour);

  for (const Label& label : scene.labels) {
    // The background is painted over the label's box first, hiding whatever was drawn there
    // before. This happens before any rotation, so the box is used as it stands.
    if (label.knockout) {
      cairo_new_path(cr);
      cairo_rectangle(cr, label.box.left, label.box.top, label.box.Width(), label.box.Height());
      SetColour(cr, scene.background);
      cairo_fill(cr);
    }
    SetFont(cr, label.size, label.bold);
    SetColour(cr, label.colour);
    // Moves the origin to the anchor so that a rotation turns about it; the restore below undoes
    // both before the next label.
    cairo_save(cr);
    cairo_translate(cr, label.anchor.x, label.anchor.y);
    // A quarter turn anticlockwise, so the text reads upwards. The alignment shift below is
    // applied in the turned axes and so runs along the text.
    if (label.vertical) cairo_rotate(cr, -M_PI / 2);
    // From the start the chart font's metrics give, as the SVG places it.
    double dx = 0;
    if (label.align != Align::Left) {
      const double width = ChartFontMetrics().Measure(label.text, label.size, label.bold).width;
      dx = label.align == Align::Centre ? -width / 2 : -width;
    }
    // The start lies on the baseline: a centred text 40 wide begins at -20 and a right-aligned one
    // at -40.
    cairo_move_to(cr, dx, 0);
    cairo_show_text(cr, label.text.c_str());
    cairo_restore(cr);
  }
}

// Carries the caller's writer through cairo's C callback, with a flag that stays set once a write
// has failed. The writer is borrowed and must outlive this.
struct StreamState {
  const ChartWriter* write;
  bool failed = false;
};

cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
  auto* state = static_cast<StreamState*>(closure);
  // After one failure the writer is not called again, and the error returned tells cairo to stop.
  if (state->failed || !(*state->write)(data, length)) {
    state->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// One PNG chunk: length, type, data and the CRC of type and data.
bool WriteChunk(StreamState* stream, const char type[4], const unsigned char* data,
                std::size_t size) {
  // PNG stores numbers with the highest byte first, whatever the machine's own order.
  unsigned char head[8] = {static_cast<unsigned char>(size >> 24),
                           static_cast<unsigned char>(size >> 16),
                           static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size),
                           static_cast<unsigned char>(type[0]), static_cast<unsigned char>(type[1]),
                           static_cast<unsigned char>(type[2]), static_cast<unsigned char>(type[3])};
  // Starts after the four length bytes, which the CRC leaves out.
  uLong crc = crc32(0L, head + 4, 4);
  // Skipped for an empty chunk: zlib's crc32 answers a null buffer with its starting value, which
  // would lose the checksum of the type.
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  const unsigned char tail[4] = {static_cast<unsigned char>(crc >> 24),
                                 static_cast<unsigned char>(crc >> 16),
                                 static_cast<unsigned char>(crc >> 8),
                                 static_cast<unsigned char>(crc)};
  const ChartWriter& write = *stream->write;
  // Stops at the first part the writer refuses.
  return write(head, 8) && (size == 0 || write(data, size)) && write(tail, 4);
}

// Encodes the painted image as an 8-bit RGB PNG. The chart's background is
// opaque, so the premultiplied pixels are the colours themselves. Every row
// takes the Up filter and zlib a middling level: cairo's own PNG writer
// tries every filter on every row, which costs more than drawing the chart.
bool WritePng(cairo_surface_t* image, StreamState* stream) {
  // Cairo requires pending drawing to be finished before the pixels are read directly.
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);

  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!(*stream->write)(kSignature, 8)) return false;
  const unsigned char header[13] = {
      static_cast<unsigned char>(width >> 24), static_cast<unsigned char>(width >> 16),
      static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width),
      static_cast<unsigned char>(height >> 24), static_cast<unsigned char>(height >> 16),
      static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height),
      8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, adaptive filtering, no interlace
  if (!WriteChunk(stream, "IHDR", header, sizeof header)) return false;

  z_stream z{};
  if (deflateInit(&z, 3) != Z_OK) return false;
  // Three colour bytes for each pixel and one leading byte for the row's filter: 1200 pixels make
  // 3601 bytes.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3 + 1;
  // The row before the first counts as zeros in PNG, so the Up filter leaves the first row's bytes
  // unchanged.
  std::vector<unsigned char> row(rowBytes), previous(rowBytes, 0), filtered(rowBytes);
  std::vector<unsigned char> out(64 * 1024);
  bool ok = true;
  // Runs deflate until it leaves room in the output buffer, which means that it has taken all the
  // input and has nothing more to hand over for now. Each buffer becomes an IDAT chunk of its own;
  // readers join them into one stream.
  auto drain = [&](int flush) {
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      const int status = deflate(&z, flush);
      // Only a stream error counts as failure. When the last output exactly filled the buffer, the
      // extra call can report that no progress was possible, which is harmless.
      if (status == Z_STREAM_ERROR) return false;
      const std::size_t produced = out.size() - z.avail_out;
      // zlib often holds data back and produces nothing for a row; no empty chunk is written then.
      if (produced > 0 && !WriteChunk(stream, "IDAT", out.data(), produced)) return false;
    } while (z.avail_out == 0);
    return true;
  };
  for (int y = 0; y < height && ok; ++y) {
    const auto* pixels =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // Cairo's pixel is a 32-bit word in the machine's own order, so shifting picks the right
      // channel on any machine. Index 0 is left for the filter byte.
      row[1 + 3 * x] = static_cast<unsigned char>(pixels[x] >> 16);
      row[2 + 3 * x] = static_cast<unsigned char>(pixels[x] >> 8);
      row[3 + 3 * x] = static_cast<unsigned char>(pixels[x]);
    }
    filtered[0] = 2;  // Up: each byte less the one above it
    for (std::size_t i = 1; i < rowBytes; ++i) {
      filtered[i] = static_cast<unsigned char>(row[i] - previous[i]);
    }
    // The unfiltered row becomes the one above for the next pass, and the old buffer is
    // overwritten there.
    row.swap(previous);
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(rowBytes);
    ok = drain(Z_NO_FLUSH);
  }
  // With no more input, Z_FINISH writes out what zlib still holds and the stream's checksum.
  if (ok) {
    z.next_in = nullptr;
    z.avail_in = 0;
    ok = drain(Z_FINISH);
  }
  // Reached after failed rows as well, because drain's returns leave only the lambda; zlib's
  // memory is thus released either way.
  deflateEnd(&z);
  return ok && WriteChunk(stream, "IEND", nullptr, 0);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast matters: std::tolower is undefined for negative values, which a plain char may hold
  // for bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::optional<Format> FormatNamed(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "svg") return Format::Svg;
  if (lower == "png") return Format::Png;
  if (lower == "pdf") return Format::Pdf;
  return std::nullopt;
}

std::optional<Format> FormatOfPath(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "charts.v2/out" has no format, while
  // "out.PNG" gives Png.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  return FormatNamed(path.substr(dot + 1));
}

// An image of one pixel that is never painted, kept only because cairo measures text through a
// context. The surface is declared first since the context is created from it.
struct CairoTextMetrics::Context {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  ~Context() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

CairoTextMetrics::CairoTextMetrics() : context_(std::make_unique<Context>()) {}
// Defined here, where Context is complete, because the unique_ptr needs the full type to delete
// it.
CairoTextMetrics::~CairoTextMetrics() = default;

TextExtent CairoTextMetrics::Measure(std::string_view text, double size, bool bold) const {
  cairo_t* cr = context_->cr;
  SetFont(cr, size, bold);
  const std::string s(text);
  cairo_text_extents_t e;
  // The y bearing is negative for ink above the baseline. With a bearing of -9 and a height of 12,
  // the ink rises 9 and drops 3; a font ascent of 10 gives only 8 after scaling, so 9 is used.
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_font_extents_t f;
  cairo_font_extents(cr, &f);
  // The box spans the font's ascent and descent, so labels of one size line up.
  return {e.x_advance, std::max(f.ascent * 0.8, -e.y_bearing), std::max(f.descent * 0.6,
                                                                        e.height + e.y_bearing)};
}

// SVG is written from the scene in one call and returns early; the other formats are painted
// through cairo. `error` must point to a string, and is set only when the result is false.
bool RenderChart(const Scene& scene, Format format, const ChartWriter& write, std::string* error) {
  if (format == Format::Svg) {
    // The chart's own SVG writer, which the page also runs.
    const std::string svg = ChartSvg(scene);
    if (!write(reinterpret_cast<const unsigned char*>(svg.data()), svg.size())) {
      *error = "the chart could not be written";
      return false;
    }
    return true;
  }
  // Declared before the surface because the PDF surface keeps its address and calls back through
  // it until finished.
  StreamState stream{&write};
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case Format::Svg:
      break;
    case Format::Pdf:
      surface = cairo_pdf_surface_create_for_stream(WriteToStream, &stream, scene.width,
                                                    scene.height);
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                     scene.title.empty() ? "Psychrometric chart" : scene.title.c_str());
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "aerimon-calc");
      break;
    case Format::Png:
      // Rounded up so that a fractional scene size loses no edge: 1200.5 gives 1201 pixels.
      surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                           static_cast<int>(std::ceil(scene.width)),
                                           static_cast<int>(std::ceil(scene.height)));
      break;
  }
  cairo_t* cr = cairo_create(surface);
  Paint(cr, scene);
  // Drawing errors collect in the context, so its status is read before it is destroyed.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // The PNG is encoded only when painting succeeded, and while the surface's pixels can still be
  // read.
  if (status == CAIRO_STATUS_SUCCESS && format == Format::Png && !WritePng(surface, &stream)) {
    status = CAIRO_STATUS_WRITE_ERROR;
  }
  // Finishing makes the PDF surface send its remaining output through WriteToStream, so a failed
  // write may show only after this call. The checks below must follow it.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // Checked first because a write refused in WriteToStream also puts the surface in error, which
  // would otherwise be reported as a drawing failure.
  if (stream.failed) {
    *error = "the chart could not be written";
    return false;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the chart could not be drawn: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace aerimon::chart
