// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/row_form.h"

#include <utility>

#include "batch/reference_fields.h"
#include "batch/state_fields.h"
#include "fields/displayed_texts.h"

namespace aerimon::cli {

// Builds the output row of one input line at the end of its block's shared text. Begin marks where
// the row and its sink points start, the column methods append from there, and End or EndPlainRow
// closes and counts the row. Refuse cuts the text and points back to those marks, so Begin must
// come before each line.
void BlockRows::Clear() {
  text.clear();
  errors.clear();
  points.clear();
  zones = {};
  records = {};
  stopLine.reset();
}

void RowBuilder::Begin(std::size_t lineIndex) {
  line_ = lineIndex;
  rowStart_ = rows_.text.size();
  pointsStart_ = rows_.points.size();
  kind_ = RecordKind::kComputed;
  begun_ = false;
  zonesDecided_ = false;
}

void RowBuilder::Separate() {
  // The row's first field may be empty: what was written does not tell.
  if (begun_) rows_.text += ',';
  begun_ = true;
}

void RowBuilder::Leading(std::string_view csvFields) {
  Separate();
  rows_.text.append(csvFields);
}

void RowBuilder::State(const display::StateInputs& inputs, const display::StateTexts& texts) {
  Separate();
  AppendCsvRow(rows_.text, inputs, texts);
  rows_.text.pop_back();  // the row's line feed
  if (settings_.reference) AppendReferenceFields(rows_.text, inputs, texts);
  if (settings_.sink) rows_.points.push_back(settings_.sink->Summarise(inputs, texts));
  kind_ = RecordKind::kComputed;
}

// AppendCsvRow and AppendCsvRowAfter bring the line feed and the count is made here, so End must
// not follow.
void RowBuilder::EndPlainRow(std::optional<std::string_view> given, const PlainRow& row,
                             const psychro::StateResults& results) {
  Separate();
  if (given) {
    AppendCsvRowAfter(rows_.text, *given, row, results);
  } else {
    AppendCsvRow(rows_.text, row, results);
  }
  ++rows_.records[static_cast<std::size_t>(RecordKind::kComputed)];
}

void RowBuilder::NoState(RecordKind why) {
  Separate();
  // The fourteen columns, and the reference's ten, empty.
  rows_.text.append(output::kFieldCount - 1, ',');
  // Each reference field brings its own comma, 2 * 5 = 10, whereas the fourteen computed ones need
  // only 13 after Separate.
  if (settings_.reference) rows_.text.append(2 * kComparedCount, ',');
  if (settings_.sink) {
    StateSink::Point point{};
    point.kind = why;
    rows_.points.push_back(point);
  }
  kind_ = why;
}

// The tally waits for End, so a row refused after its zones were decided is not counted.
void RowBuilder::Zones(const ZoneInputs& inputs) {
  if (!settings_.zones) return;
  settings_.zones->Decide(inputs, inside_);
  AppendZoneFields(rows_.text, inside_);
  zonesDecided_ = true;
}

void RowBuilder::End(std::optional<std::string_view> csvFields) {
  if (csvFields) rows_.text.append(",").append(*csvFields);
  rows_.text += '\n';
  if (zonesDecided_) rows_.zones.Count(inside_);
  ++rows_.records[static_cast<std::size_t>(kind_)];
}

// Zones and records need no undoing, because End alone counts them for a row built in steps.
void RowBuilder::Refuse(std::string message) {
  rows_.text.resize(rowStart_);
  rows_.points.resize(pointsStart_);
  rows_.errors.emplace_back(line_, std::move(message));
}

void RowBuilder::Stop(std::string message) {
  Refuse(std::move(message));
  rows_.stopLine = line_;
}

}  // namespace aerimon::cli
