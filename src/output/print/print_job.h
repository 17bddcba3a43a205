// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One print job of the report on a given printer, with every way it can go
// wrong turned into a reason the user can read.
#include <QFont>
#include <QString>

#include "output/report_page.h"

class QPrinter;

namespace aerimon::output {

// Begins one document on `printer`, paints the page and ends the document.
// Returns an empty string when the printer took the document, otherwise why
// nothing was printed (the painter could not begin, or the printer was in
// an error or aborted state when the document ended), naming the printer as
// `target`, the way the user knows it (for example: the printer "office").
QString PrintReportPage(QPrinter& printer, const ReportPage& page,
                        const QFont& printerFont,
                        double titleWidth,  // twips, in the main window's font
                        const QString& target);

}  // namespace aerimon::output
