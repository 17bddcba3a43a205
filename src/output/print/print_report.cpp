// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print/print_report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "output/print/print_job.h"
#include "output/print/print_queue.h"
#include "output/print/report_painter.h"
#include "output/report_page.h"
#if AERIMON_SPOOL_WITH_CUPS
#include "output/print/cups_spool.h"
#endif

namespace aerimon::output {
namespace {

QString NoDefaultPrinter() {
  return QStringLiteral("No default printer is set up on this computer.");
}

// Paints the page for the printer `info` names and hands it to the printer.
// Runs on the print thread.
PrintOutcome PrintOn(const QPrinterInfo& info, const QString& title, const ReportPage& page,
                     double titleWidth, [[maybe_unused]] PrintJobControl& control,
                     [[maybe_unused]] std::chrono::milliseconds limit) {
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(title);
  const QString target = QStringLiteral("the printer \"%1\"").arg(info.printerName());
#if AERIMON_SPOOL_WITH_CUPS
  // The page is painted into a PDF file laid out for this printer (its page
  // size and printable area stay when the output becomes a file) and then
  // queued, so that the scheduler's answer reaches the user.
  QTemporaryDir folder;
  if (!folder.isValid()) {
    return {false, QStringLiteral("No temporary folder for the print job: %1")
                       .arg(folder.errorString())};
  }
  const QString document = folder.filePath(QStringLiteral("report.pdf"));
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(document);
  const QString painted = PrintReportPage(printer, page, ReportPrinterFont(), titleWidth, target);
  if (!painted.isEmpty()) return {false, painted};
  // Given up while the toolkit waited: nothing goes to the print service.
  if (!control.leaveUnbounded()) return {};
  const QString why = SpoolPdfWithCups(info.printerName(), document, title,
                                       SchedulerWait{limit, &control.cancelled()});
  return {why.isEmpty(), why};
#else
  const QString why = PrintReportPage(printer, page, ReportPrinterFont(), titleWidth, target);
  return {why.isEmpty(), why};
#endif
}

// The whole job, on the print thread.
PrintOutcome RunReportJob(const QString& title, const ReportPage& page, double titleWidth,
                          PrintJobControl& control, std::chrono::milliseconds limit) {
#if AERIMON_SPOOL_WITH_CUPS
  // The toolkit's print support waits minutes for a scheduler that has
  // stopped answering, so the scheduler is first asked on a connection whose
  // waits are bounded.
  switch (AskSchedulerForDefault(SchedulerWait{limit, &control.cancelled()})) {
    case SchedulerAnswer::NoAnswer:
      return {false, PrintServiceDoesNotAnswer(limit)};
    case SchedulerAnswer::Cancelled:
      return {};
    case SchedulerAnswer::Answered:
    case SchedulerAnswer::NotReachable:  // the toolkit finds no printer, at once
      break;
  }
#endif
  if (!control.enterUnbounded()) return {};
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return {false, NoDefaultPrinter()};
  return PrintOn(info, title, page, titleWidth, control, limit);
}

// Follows one job from the window's thread: asks its control block ten times
// a second and, when it has finished, tells the user if nothing was printed.
// A job still inside the toolkit's print support at twice the limit is given
// up and reported as not answered (its bounded calls give up by themselves
// within the limit). A child of the application object, so that one still
// waiting when the program ends goes with it.
class PendingReport : public QObject {
 public:
  PendingReport(std::shared_ptr<PrintJobControl> control, QWidget* parent, PrintDone done,
                std::chrono::milliseconds limit)
      : QObject(QCoreApplication::instance()),
        control_(std::move(control)),
        parent_(parent),
        done_(std::move(done)),
        limit_(limit) {
    elapsed_.start();
    connect(&timer_, &QTimer::timeout, this, &PendingReport::check);
    timer_.start(100);
  }

 private:
  void check() {
    if (std::optional<PrintOutcome> outcome = control_->outcome()) {
      end(*outcome);
    } else if (elapsed_.elapsed() >= 2 * limit_.count() && control_->giveUpIfUnbounded()) {
      end({false, PrintServiceDoesNotAnswer(limit_)});
    }
  }
  void end(const PrintOutcome& outcome) {
    timer_.stop();
    if (!outcome.printed) ShowNothingPrinted(parent_, outcome.why);
    if (done_) done_(outcome.printed);
    deleteLater();
  }

  std::shared_ptr<PrintJobControl> control_;
  QPointer<QWidget> parent_;
  PrintDone done_;
  std::chrono::milliseconds limit_;
  QElapsedTimer elapsed_;
  QTimer timer_;
};

}  // namespace

void PrintReport(const QString& title, const DisplayedTexts& texts, const QFont& windowFont,
                 QWidget* parent, PrintDone done, std::chrono::milliseconds limit) {
  // Everything the job needs is taken here, in the window's thread.
  const double titleWidth = TextWidthTwips(title, windowFont);
  ReportPage page = BuildReportPage(title.toStdString(), texts);
  std::shared_ptr<PrintJobControl> control = PrintQueue::ForPrinting().submit(
      [title, page = std::move(page), titleWidth, limit](PrintJobControl& job) {
        return RunReportJob(title, page, titleWidth, job, limit);
      });
  new PendingReport(std::move(control), parent, std::move(done), limit);
}

}  // namespace aerimon::output
