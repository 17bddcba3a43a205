// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_job.h"

#include <QPainter>
#include <QPrinter>

#include "output/report_painter.h"

namespace aerimon::output {
namespace {

// Prints one page and reports the outcome as text: an empty string when no failure was seen,
// otherwise a sentence naming the printer or PDF file. Painting starts only once the painter has
// opened the device.
QString PrinterDescription(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat)
    return QStringLiteral("the PDF file \"%1\"").arg(printer.outputFileName());
  return QStringLiteral("the printer \"%1\"").arg(printer.printerName());
}

}  // namespace

QString PrintReportPage(QPrinter& printer, const ReportPage& page,
                        const QFont& printerFont, double titleWidth) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    return QStringLiteral("The print job could not be started on %1.")
        .arg(PrinterDescription(printer));
  }
  PaintReportPage(painter, page, printerFont, titleWidth);
  // The job is closed before the printer's state is read, so a failure while finishing it can
  // still show in the switch below.
  const bool ended = painter.end();
  switch (printer.printerState()) {
    case QPrinter::Aborted:
      return QStringLiteral("The print job on %1 was cancelled.")
          .arg(PrinterDescription(printer));
    case QPrinter::Error:
      return QStringLiteral("The print job on %1 failed with a printer error.")
          .arg(PrinterDescription(printer));
    case QPrinter::Idle:
    case QPrinter::Active:
      break;
  }
  // Tested after the state, so a cancelled job or a printer error gets its own message instead of
  // this general one.
  if (!ended) {
    return QStringLiteral("The print job on %1 could not be finished.")
        .arg(PrinterDescription(printer));
  }
  return {};
}

}  // namespace aerimon::output
