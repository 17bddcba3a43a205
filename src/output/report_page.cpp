// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/report_page.h"

#include <optional>

#include "common/single_store.h"

namespace aerimon::output {

// Builds the report's lines from the field table and the displayed texts, and separately computes
// where the centred title starts. Value lines keep the order of kFields.
ReportPage BuildReportPage(std::string_view title, const DisplayedTexts& texts) {
  using Kind = ReportItem::Kind;
  ReportPage page;
  page.lines.push_back(ReportLine{
      .bold = true, .centredTitle = true,
      .items = {ReportItem{.kind = Kind::Text, .text = std::string{title}}}});
  page.lines.push_back(ReportLine{.bold = true, .centredTitle = false, .items = {}});
  for (const FieldDefinition& field : kFields) {
    // A field whose outputs lack the kInReport bit gets no line.
    if ((field.outputs & kInReport) == 0) continue;
    // A copy, so appending the unit leaves the displayed texts unchanged.
    std::string value = texts[field.field];
    value += field.unit;
    page.lines.push_back(ReportLine{
        .bold = false,
        .centredTitle = false,
        .items = {ReportItem{.kind = Kind::Text, .text = std::string{field.reportLabel}},
                  ReportItem{.kind = Kind::Tab, .text = {}, .column = field.reportColumn},
                  ReportItem{.kind = Kind::Text, .text = std::move(value)}}});
  }
  return page;
}

float TitleStart(double pageWidth, double titleWidth) {
  const std::optional<float> page = StoreSingle(pageWidth);
  const std::optional<float> title = StoreSingle(titleWidth);
  if (!page || !title) return 0.0f;
  // Half the space left over: widths of 11000 and 3000 twips give 4000. The subtraction runs in
  // double on widths already rounded to single.
  return StoreSingle((double{*page} - double{*title}) / 2.0).value_or(0.0f);
}

}  // namespace aerimon::output
