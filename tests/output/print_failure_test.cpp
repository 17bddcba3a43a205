// SPDX-License-Identifier: GPL-3.0-or-later
// When printing cannot happen, the user is told that nothing was printed and
// why, and the program goes on; a failed job is never reported as printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <functional>
#include <memory>

#include "message_box_watch.h"
#include "print_wait.h"
#if AERIMON_SPOOL_WITH_CUPS
#include "output/print/cups_spool.h"
#endif
#include "output/print/print_job.h"
#include "output/print/print_report.h"
#include "output/print/report_painter.h"
#include "output/report_page.h"
#include "support/qt_test_main.h"

namespace aerimon::output {
namespace {

// A printer whose engine fails at a chosen point of the job, as a spooler
// that goes away or a printer that jams would.
enum class Failure { None, AtBegin, ErrorWhileEnding, CancelledWhileEnding, AtEnd };

// One object serves as both paint engine and print engine, so what begin() and end() do to state_
// is what printerState() later reports. The two counters let the tests see how far a job got.
class FailingEngine : public QPaintEngine, public QPrintEngine {
 public:
  explicit FailingEngine(Failure failure) : failure_(failure) {}

  bool begin(QPaintDevice*) override {
    state_ = QPrinter::Active;
    return failure_ != Failure::AtBegin;
  }
  bool end() override {
    ++ended_;
    // For an error or a cancellation end() still returns true, so the printer state, read after
    // the end, is the only sign that the job failed. AtEnd is the reverse: the state goes back to
    // Idle and only the return value tells.
    state_ = failure_ == Failure::ErrorWhileEnding       ? QPrinter::Error
             : failure_ == Failure::CancelledWhileEnding ? QPrinter::Aborted
                                                         : QPrinter::Idle;
    return failure_ != Failure::AtEnd;
  }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  // Nothing is drawn; the count shows that the page's text reached the engine.
  void drawTextItem(const QPointF&, const QTextItem&) override { ++texts_; }
  void drawPath(const QPainterPath&) override {}
  Type type() const override { return QPaintEngine::User; }

  void setProperty(PrintEnginePropertyKey, const QVariant&) override {}
  QVariant property(PrintEnginePropertyKey) const override { return {}; }
  bool newPage() override { return true; }
  bool abort() override { return false; }
  // The pixel and millimetre sizes must agree with the resolution, since layout may use either:
  // 210 mm / 25.4 * 96 is 793.7, given as 794, and 297 mm gives 1122.5, given as 1123.
  int metric(QPaintDevice::PaintDeviceMetric metric) const override {
    switch (metric) {
      case QPaintDevice::PdmWidth: return 794;
      case QPaintDevice::PdmHeight: return 1123;
      case QPaintDevice::PdmWidthMM: return 210;
      case QPaintDevice::PdmHeightMM: return 297;
      case QPaintDevice::PdmDpiX:
      case QPaintDevice::PdmDpiY:
      case QPaintDevice::PdmPhysicalDpiX:
      case QPaintDevice::PdmPhysicalDpiY: return 96;
      case QPaintDevice::PdmDepth: return 32;
      case QPaintDevice::PdmNumColors: return 256;
      case QPaintDevice::PdmDevicePixelRatio: return 1;
      case QPaintDevice::PdmDevicePixelRatioScaled:
        // Qt expects this ratio multiplied by its fixed scale, so a ratio of 1 is the scale
        // itself.
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }
  QPrinter::PrinterState printerState() const override { return state_; }

  int ended() const { return ended_; }
  int texts() const { return texts_; }

 private:
  Failure failure_;
  QPrinter::PrinterState state_ = QPrinter::Idle;
  int ended_ = 0;
  int texts_ = 0;
};

// The engine is held by a base listed before QPrinter, so that it outlives
// the printer that uses it.
struct FailingEngineHolder {
  explicit FailingEngineHolder(Failure failure)
      : engine(std::make_unique<FailingEngine>(failure)) {}
  std::unique_ptr<FailingEngine> engine;
};

class FailingPrinter : private FailingEngineHolder, public QPrinter {
 public:
  explicit FailingPrinter(Failure failure) : FailingEngineHolder(failure) {
    // QPrinter does not take ownership of engines set this way; the holder base keeps the engine
    // and has already built it when this body runs.
    setEngines(engine.get(), engine.get());
  }
  const FailingEngine& failingEngine() const { return *engine; }
};

// Prints a page with no displayed values and returns the reason for a failure, empty when the job
// went through. The last argument is the wording by which messages name the printer.
QString PrintOn(QPrinter& printer) {
  return PrintReportPage(printer, BuildReportPage("Aerimon - 免费软件", DisplayedTexts()),
                         ReportPrinterFont(), 2000.0, "the printer \"test\"");
}

TEST(PrintReportPage, SaysWhyNothingWasPrintedWhenTheJobFails) {
  struct Case {
    const char* name;
    Failure failure;
    const char* reason;  // empty: the job went through
  };
  const Case cases[] = {
      {"the job goes through", Failure::None, ""},
      {"the printer refuses to start", Failure::AtBegin, "could not be started"},
      {"the printer fails while finishing", Failure::ErrorWhileEnding, "printer error"},
      {"the job is cancelled", Failure::CancelledWhileEnding, "cancelled"},
      {"the document cannot be ended", Failure::AtEnd, "could not be finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new printer for each case starts the engine's counters at zero.
    FailingPrinter printer(c.failure);
    const QString why = PrintOn(printer);
    if (*c.reason == '\0') {
      EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    } else {
      EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
    }
    // One document per command, whether or not it went through.
    EXPECT_EQ(printer.failingEngine().ended(), c.failure == Failure::AtBegin ? 0 : 1);
    // Once begun, a job must have painted its text before it fails, so these failures really come
    // at the end of a full page.
    if (c.failure != Failure::AtBegin) {
      EXPECT_GT(printer.failingEngine().texts(), 0);
    }
  }
}

// Here the failure comes from Qt's own PDF output instead of the engine above: the file's folder
// does not exist, so painting cannot begin. The message must also carry the printer wording given
// by PrintOn.
TEST(PrintReportPage, SaysWhyWhenThePdfFileCannotBeWritten) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName("/nonexistent/aerimon/report.pdf");
  const QString why = PrintOn(printer);
  EXPECT_TRUE(why.contains("could not be started on the printer \"test\"")) << why.toStdString();
}

#if AERIMON_SPOOL_WITH_CUPS
// The PDF does not exist either, yet the reason must name the printer, so the destination has to
// be looked up before a missing file is reported. The name has the CUPS form of a queue and an
// instance, and the message must keep both.
TEST(SpoolPdfWithCups, PassesOnWhyTheSchedulerTookNoJob) {
  // The tests reach no scheduler, so no destination is known.
  const QString why = SpoolPdfWithCups("office/duplex", "/nonexistent/report.pdf", "Aerimon");
  EXPECT_TRUE(why.contains("does not know the printer \"office/duplex\"")) << why.toStdString();
}
#endif

TEST(PrintReport, TellsTheUserWhenThereIsNoDefaultPrinter) {
  // The tests run with no print scheduler to reach.
  ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
  for (int attempt = 1; attempt <= 2; ++attempt) {  // and the program goes on
    SCOPED_TRACE(attempt);
    const test::PrintEnd end = test::AwaitPrint([](auto done) {
      PrintReport("Aerimon - 免费软件", DisplayedTexts(), QFont(), nullptr, done);
    });
    // Both results are checked with ASSERT because the lines after them dereference the value,
    // which is undefined when it was never set.
    ASSERT_TRUE(end.printed);
    EXPECT_FALSE(*end.printed);
    ASSERT_TRUE(end.message);
    EXPECT_EQ(end.message->title, "Aerimon: nothing was printed");
    EXPECT_TRUE(end.message->text.contains("Nothing was printed")) << end.message->text.toStdString();
    EXPECT_TRUE(end.message->text.contains("No default printer")) << end.message->text.toStdString();
  }
}

}  // namespace
}  // namespace aerimon::output

int main(int argc, char** argv) {
  // This has to come before the tests start: the cases that expect no default printer and no known
  // destination depend on it, and a printer set up on the machine would change their outcome.
  aerimon::test::KeepPrintersOutOfReach();
  return aerimon::test::RunQtTests(argc, argv);
}
