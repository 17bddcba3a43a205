// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print/print_job.h"

#include <QPainter>
#include <QPrinter>

#include "output/print/report_painter.h"

namespace aerimon::output {

// Runs one document from begin to end on the printer and turns the result into a message, empty on
// success. A painter that cannot begin returns early, before anything is painted.
QString PrintReportPage(QPrinter& printer, const ReportPage& page,
                        const QFont& printerFont, double titleWidth,
                        const QString& target) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    return QStringLiteral("The print job could not be started on %1.").arg(target);
  }
  PaintReportPage(painter, page, printerFont, titleWidth);
  // The state is read after end(), since finishing the document can itself fail.
  const bool ended = painter.end();
  // Checked before `ended`, so a cancelled or failed printer gives the more specific reason.
  switch (printer.printerState()) {
    case QPrinter::Aborted:
      return QStringLiteral("The print job on %1 was cancelled.").arg(target);
    case QPrinter::Error:
      return QStringLiteral("The print job on %1 failed with a printer error.")
          .arg(target);
    case QPrinter::Idle:
    case QPrinter::Active:
      break;
  }
  if (!ended) {
    return QStringLiteral("The print job on %1 could not be finished.").arg(target);
  }
  return {};
}

}  // namespace aerimon::output
