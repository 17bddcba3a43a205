// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_report.h"

#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "output/print_job.h"
#include "output/report_page.h"
#include "output/report_painter.h"
#if AERIMON_SPOOL_WITH_CUPS
#include "output/cups_spool.h"
#endif

namespace aerimon::output {
namespace {

bool TellNothingPrinted(QWidget* parent, const QString& why) {
  QMessageBox::warning(parent, QStringLiteral("Aerimon: nothing was printed"),
                       QStringLiteral("Nothing was printed.\n\n%1").arg(why));
  return false;
}

// Paints the page for the printer `info` names and hands it to the printer.
// Returns why nothing was printed, or an empty string.
QString PrintOn(const QPrinterInfo& info, const QString& title,
                const ReportPage& page, double titleWidth) {
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(title);
  const QString target = QStringLiteral("the printer \"%1\"").arg(info.printerName());
#if AERIMON_SPOOL_WITH_CUPS
  // The page is painted into a PDF file laid out for this printer (its page
  // size and printable area stay when the output becomes a file) and then
  // queued, so that the scheduler's answer reaches the user.
  QTemporaryDir folder;
  if (!folder.isValid()) {
    return QStringLiteral("No temporary folder for the print job: %1")
        .arg(folder.errorString());
  }
  const QString document = folder.filePath(QStringLiteral("report.pdf"));
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(document);
  const QString why = PrintReportPage(printer, page, ReportPrinterFont(), titleWidth, target);
  if (!why.isEmpty()) return why;
  return SpoolPdfWithCups(info.printerName(), document, title);
#else
  return PrintReportPage(printer, page, ReportPrinterFont(), titleWidth, target);
#endif
}

}  // namespace

bool PrintReport(const QString& title, const DisplayedTexts& texts,
                 const QFont& windowFont, QWidget* parent) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    return TellNothingPrinted(
        parent, QStringLiteral("No default printer is set up on this computer."));
  }
  const QString why = PrintOn(info, title, BuildReportPage(title.toStdString(), texts),
                              TextWidthTwips(title, windowFont));
  if (!why.isEmpty()) return TellNothingPrinted(parent, why);
  return true;
}

}  // namespace aerimon::output
