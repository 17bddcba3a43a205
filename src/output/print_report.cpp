// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_report.h"

#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>

#include "output/print_job.h"
#include "output/report_page.h"
#include "output/report_painter.h"

namespace aerimon::output {
namespace {

bool TellNothingPrinted(QWidget* parent, const QString& why) {
  QMessageBox::warning(parent, QStringLiteral("Aerimon: nothing was printed"),
                       QStringLiteral("Nothing was printed.\n\n%1").arg(why));
  return false;
}

}  // namespace

bool PrintReport(const QString& title, const DisplayedTexts& texts,
                 const QFont& windowFont, QWidget* parent) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    return TellNothingPrinted(
        parent, QStringLiteral("No default printer is set up on this computer."));
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(title);
  const QString why = PrintReportPage(
      printer, BuildReportPage(title.toStdString(), texts), ReportPrinterFont(),
      TextWidthTwips(title, windowFont));
  if (!why.isEmpty()) return TellNothingPrinted(parent, why);
  return true;
}

}  // namespace aerimon::output
