// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the printed report holds, apart from how it is painted: the title
// line, a blank line, then one line per value, each a run of items (a text,
// or a tab to a print column). The painter turns columns and lines into
// positions with the printer font's metrics.
#include <string>
#include <string_view>
#include <vector>

#include "fields/displayed_texts.h"

namespace aerimon::output {

struct ReportItem {
  enum class Kind { Text, Tab };
  Kind kind;
  std::string text;  // Text: UTF-8, printed as it stands
  int column = 0;    // Tab: print column (from 1 at the left edge) to move to
};

struct ReportLine {
  bool bold = false;
  bool centredTitle = false;  // starts at the computed title position
  std::vector<ReportItem> items;  // empty: a blank line
};

struct ReportPage {
  std::vector<ReportLine> lines;
};

// The title (the main window's caption) in bold, a bold blank line, then the
// thirteen value lines with bold off: label, tab to the line's column, value
// text joined with its unit.
ReportPage BuildReportPage(std::string_view title, const DisplayedTexts& texts);

// Where the title starts, in twips from the left edge of the printable area:
// centred across `pageWidth` by the width the title has in the main window's
// font. Both widths are stored in single precision and so is the result, as
// the centring has always been done. A width that cannot be stored (not
// finite) puts the title at the left edge.
float TitleStart(double pageWidth,    // twips, printable width
                 double titleWidth);  // twips, in the main window's font

}  // namespace aerimon::output
