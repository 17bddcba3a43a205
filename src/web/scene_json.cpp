// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/scene_json.h"

#include "web/json_text.h"

namespace aerimon::web {
namespace {

// Turns a Scene into one JSON object by walking it in a fixed order. The Write overloads each emit
// one complete value, chosen by the argument's type, and composite ones call the simpler ones. A
// caller must therefore emit the key first, or be inside an open array. No commas are written
// here; separators are left to JsonText. Small records go out as bare arrays, so their element
// order is part of the format: a box is left, top, right, bottom, with edges rather than a size.
void Write(JsonText& j, const chart::Box& b) {
  j.BeginArray().Number(b.left).Number(b.top).Number(b.right).Number(b.bottom).EndArray();
}

void Write(JsonText& j, const chart::Colour& c) {
  j.BeginArray().Number(c.r).Number(c.g).Number(c.b).Number(c.a).EndArray();
}

// The dashes key is written even when there are none, as an empty array, so a reader can loop over
// it without a check.
void Write(JsonText& j, const chart::Stroke& s) {
  j.BeginObject().Key("colour");
  Write(j, s.colour);
  j.Field("width", s.width).Key("dashes").BeginArray();
  for (const double d : s.dashes) j.Number(d);
  j.EndArray().EndObject();
}

// Without a default case the compiler can warn when a new LineKind is not handled. Legend leaves
// by break so that the function still ends in a return.
const char* KindName(chart::LineKind kind) {
  switch (kind) {
    case chart::LineKind::Grid: return "grid";
    case chart::LineKind::Saturation: return "saturation";
    case chart::LineKind::RelativeHumidity: return "relative-humidity";
    case chart::LineKind::WetBulb: return "wet-bulb";
    case chart::LineKind::Enthalpy: return "enthalpy";
    case chart::LineKind::Frame: return "frame";
    case chart::LineKind::Tick: return "tick";
    case chart::LineKind::ReferenceSaturation: return "reference-saturation";
    case chart::LineKind::ReferenceHumidity: return "reference-relative-humidity";
    case chart::LineKind::Contour: return "contour";
    case chart::LineKind::Legend: break;
  }
  return "legend";
}

void Write(JsonText& j, const chart::Polyline& line) {
  j.BeginObject().Field("kind", KindName(line.kind)).Field("value", line.value)
      .Field("clip", line.clipToPlot).Key("stroke");
  Write(j, line.stroke);
  j.Key("points").BeginArray();
  // Points are flattened into one array: (1,2) and (3,4) become [1,2,3,4], so a reader steps by
  // two.
  for (const chart::Point& p : line.points) j.Number(p.x).Number(p.y);
  j.EndArray().EndObject();
}

void Write(JsonText& j, const chart::Marker& m) {
  j.BeginArray().Number(m.centre.x).Number(m.centre.y).Number(m.radius).Bool(m.filled).EndArray();
}

// The names are the values of SVG's text-anchor attribute.
const char* AlignName(chart::Align align) {
  switch (align) {
    case chart::Align::Centre: return "middle";
    case chart::Align::Right: return "end";
    case chart::Align::Left: break;
  }
  return "start";
}

}  // namespace

std::string SceneJson(const chart::Scene& scene) {
  JsonText j;
  j.BeginObject().Field("width", scene.width).Field("height", scene.height).Key("plot");
  Write(j, scene.plot);
  j.Key("background");
  Write(j, scene.background);
  j.Key("markerColour");
  Write(j, scene.markerColour);
  // The pairs hold pointers because a pair built from the list itself would copy every polyline.
  for (const auto& [name, lines] : {std::pair{"lines", &scene.lines},
                                    std::pair{"panelLines", &scene.panelLines}}) {
    j.Key(name).BeginArray();
    for (const chart::Polyline& line : *lines) Write(j, line);
    j.EndArray();
  }
  j.Key("density");
  // The key is present either way; null tells the reader that there is no density area.
  if (scene.density) {
    j.BeginObject().Field("width", scene.density->width).Field("height", scene.density->height)
        .Key("area");
    Write(j, scene.density->area);
    j.EndObject();
  } else {
    j.Null();
  }
  for (const auto& [name, markers] : {std::pair{"markers", &scene.markers},
                                      std::pair{"panelMarkers", &scene.panelMarkers}}) {
    j.Key(name).BeginArray();
    for (const chart::Marker& m : *markers) Write(j, m);
    j.EndArray();
  }
  j.Key("panels").BeginArray();
  for (const chart::Rect& r : scene.panels) {
    j.BeginObject().Key("box");
    Write(j, r.box);
    j.Key("fill");
    Write(j, r.fill);
    j.Key("stroke");
    if (r.stroke) Write(j, *r.stroke); else j.Null();
    j.EndObject();
  }
  j.EndArray();
  j.Key("labels").BeginArray();
  for (const chart::Label& l : scene.labels) {
    j.BeginObject().Field("text", l.text).Field("x", l.anchor.x).Field("y", l.anchor.y)
        .Field("align", AlignName(l.align)).Field("size", l.size).Field("bold", l.bold)
        .Field("knockout", l.knockout).Field("vertical", l.vertical).Key("colour");
    Write(j, l.colour);
    j.Key("box");
    Write(j, l.box);
    j.EndObject();
  }
  j.EndArray().EndObject();
  return j.Text();
}

}  // namespace aerimon::web
