// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report, painted by the real painting code into a PDF and read
// back with poppler: the lines in order, the tab columns, the title's
// position and the bold title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <string>

#include "displayed_texts_samples.h"
#include "output/print/print_job.h"
#include "output/print/report_painter.h"
#include "output/report_page.h"
#include "pdf_reader.h"
#include "support/qt_test_main.h"

namespace aerimon::output {
namespace {

using test::PdfLines;
using test::PdfWord;
using test::StartState;

const QString kTitle = QStringLiteral("Aerimon - 免费软件");

// `texts` with the leading blanks of every value removed.
DisplayedTexts WithoutLeadingBlanks(DisplayedTexts texts) {
  for (std::string& text : texts.texts) text.erase(0, text.find_first_not_of(' '));
  return texts;
}

QFont WindowFont(double points) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(points);
  font.setBold(true);
  return font;
}

class ReportPdf : public testing::Test {
 protected:
  // Paints the page for `texts` into a PDF file, as the Print command does
  // on a printer, and returns the file's path.
  QString Print(const DisplayedTexts& texts, const QFont& windowFont) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(dir_.filePath(QStringLiteral("report%1.pdf").arg(++count_)));
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setPageMargins(QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter);
    const QString why = PrintReportPage(
        printer_, BuildReportPage(kTitle.toStdString(), texts),
        ReportPrinterFont(), TextWidthTwips(kTitle, windowFont), "the PDF file");
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    return printer_.outputFileName();
  }

  // Printer-font measures, in points.
  double ToPoints(double deviceUnits) { return deviceUnits * 72.0 / printer_.resolution(); }
  double AverageCharWidth() {
    return ToPoints(QFontMetricsF(ReportPrinterFont(), &printer_).averageCharWidth());
  }
  double Advance(const QString& text) {
    return ToPoints(QFontMetricsF(ReportPrinterFont(), &printer_).horizontalAdvance(text));
  }
  QRectF PrintableArea() { return printer_.pageLayout().paintRect(QPageLayout::Point); }

  QTemporaryDir dir_;
  QPrinter printer_{QPrinter::HighResolution};
  int count_ = 0;
};

TEST_F(ReportPdf, HoldsTheTitleAndTheThirteenLinesInOrderOnOnePage) {
  DisplayedTexts texts = StartState();
  texts[Field::RelativeHumidity] = "< 0";
  texts[Field::WetBulbCelsius] = "14,5";  // typed, not yet confirmed
  const QString pdf = Print(texts, WindowFont(9));
  const std::vector<std::string> expected{
      "Aerimon - 免费软件",
      "Dry Bulb Temperature = 20.0 Celsius",
      "Dry Bulb Temperature = 293.2 Kelvin",
      "Dry Bulb Temperature = 68.0 Fahrenheit",
      "Wet Bulb Temperature = 14,5 Celsius",
      "Wet Bulb Temperature = 287.2 Kelvin",
      "Wet Bulb Temperature = 57.2 Fahrenheit",
      "% Saturation = < 0 %",
      "Enthalpy = 39.32 kJ/kg",
      "Moisture Content = 8.85 g/m3",
      "Moisture Content = 0.00750 kg/kg of dry air",
      "Barometric Pressure = 101.325 kPa",
      "Velocity = 0.0 m/s",
      "Velocity Pressure = 0.00 Pa",
  };
  std::vector<std::string> printed;
  const auto pages = test::ReadPdfWords(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const auto lines = PdfLines(pages[0]);
  for (const auto& line : lines) printed.push_back(test::LineText(line).toStdString());
  EXPECT_EQ(printed, expected);
  EXPECT_TRUE(test::RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));

  // Title, blank line, thirteen lines: each at the font's line spacing from
  // the top of the printable area.
  ASSERT_EQ(lines.size(), 14u);
  const double spacing =
      ToPoints(QFontMetricsF(ReportPrinterFont(), &printer_).lineSpacing());
  for (size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].front().text.toStdString());
    const double expectedTop = PrintableArea().top() + (i + 1) * spacing;
    EXPECT_NEAR(lines[i].front().yMin, expectedTop, 0.5);
    EXPECT_NEAR(lines[i].front().xMin, PrintableArea().left(), 0.2);
  }
}

TEST_F(ReportPdf, ValuesStartAtColumnThirtyAndThePressureOneColumnFurther) {
  // No value here starts with a blank, so each value's first word starts
  // exactly where its tab put it.
  const DisplayedTexts texts = WithoutLeadingBlanks(StartState());
  const auto pages = test::ReadPdfWords(Print(texts, WindowFont(9)));
  ASSERT_EQ(pages.size(), 1u);
  const auto lines = PdfLines(pages[0]);
  ASSERT_EQ(lines.size(), 14u);

  const double left = PrintableArea().left();
  const double column = AverageCharWidth();
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto& words = lines[i];
    SCOPED_TRACE(test::LineText(words).toStdString());
    // The first word after the "=" is the value.
    const auto equals = std::find_if(words.begin(), words.end(),
                                     [](const PdfWord& w) { return w.text == "="; });
    ASSERT_NE(equals, words.end());
    ASSERT_NE(equals + 1, words.end());
    const bool pressure = words.front().text == "Barometric";
    const double valueStart = left + (pressure ? 30 : 29) * column;
    EXPECT_NEAR(equals[1].xMin, valueStart, 0.2);
    // Every label ends before its column in the report's font.
    EXPECT_LT(equals->xMax, left + 29 * column);
  }
}

TEST_F(ReportPdf, LeadingBlanksOfAValueAreKept) {
  // " 20.0" starts at column 30 with its blank; the digits follow it.
  const auto pages = test::ReadPdfWords(Print(StartState(), WindowFont(9)));
  ASSERT_EQ(pages.size(), 1u);
  const auto lines = PdfLines(pages[0]);
  ASSERT_EQ(lines.size(), 14u);
  const auto& dry = lines[1];
  ASSERT_GE(dry.size(), 5u);
  EXPECT_EQ(dry[4].text, "20.0");
  EXPECT_NEAR(dry[4].xMin, PrintableArea().left() + 29 * AverageCharWidth() + Advance(" "),
              0.2);
}

TEST_F(ReportPdf, TitleIsCentredByItsWidthInTheWindowFont) {
  // The title is placed by the width the main window's font gives it; when
  // the printer's font sets it wider or narrower, it sits off centre by half
  // the difference.
  struct Case {
    const char* name;
    double windowPoints;
  };
  const Case cases[] = {
      {"window font narrower than the printer's", 7},
      {"window font wider than the printer's", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QFont windowFont = WindowFont(c.windowPoints);
    const auto pages = test::ReadPdfWords(Print(StartState(), windowFont));
    ASSERT_EQ(pages.size(), 1u);
    const auto title = PdfLines(pages[0]).front();
    ASSERT_EQ(title.front().text, "Aerimon");
    const double printedWidth = title.back().xMax - title.front().xMin;
    const double windowWidth = TextWidthTwips(kTitle, windowFont) / 20.0;  // points
    ASSERT_GT(std::abs(printedWidth - windowWidth), 10.0) << "the fonts must differ";

    const QRectF area = PrintableArea();
    const double expectedStart = area.left() + (area.width() - windowWidth) / 2;
    EXPECT_NEAR(title.front().xMin, expectedStart, 0.2);
    const double offCentre = (title.front().xMin + printedWidth / 2) - area.center().x();
    EXPECT_NEAR(offCentre, (printedWidth - windowWidth) / 2, 0.3);
  }
}

TEST_F(ReportPdf, OnlyTheTitleIsBold) {
  const QString pdf = Print(StartState(), WindowFont(9));
  // pdftohtml names the font of every run of text; the bold face is the
  // title's alone. (The Chinese font has no bold face: Qt embolds its
  // glyphs by drawing them twice, under the regular font's name.)
  const QString xml =
      test::RunTool("pdftohtml", {"-xml", "-i", "-stdout", "-q", "-fontfullname", pdf});
  static const QRegularExpression fontspec(
      R"re(<fontspec id="(\d+)" size="[^"]*" family="([^"]*)")re");
  static const QRegularExpression text(R"re(<text [^>]*font="(\d+)"[^>]*>(.*)</text>)re");
  QMap<QString, QString> families;
  for (auto it = fontspec.globalMatch(xml); it.hasNext();) {
    const auto m = it.next();
    families[m.captured(1)] = m.captured(2);
  }
  QStringList boldTexts, plainTexts;
  for (auto it = text.globalMatch(xml); it.hasNext();) {
    const auto m = it.next();
    QString content = m.captured(2);
    content.remove(QRegularExpression("<[^>]*>"));
    (families[m.captured(1)].contains("Bold") ? boldTexts : plainTexts) << content;
  }
  ASSERT_FALSE(boldTexts.isEmpty()) << xml.toStdString();
  EXPECT_TRUE(boldTexts.join(' ').startsWith("Aerimon")) << boldTexts.join('|').toStdString();
  for (const QString& t : boldTexts) EXPECT_TRUE(kTitle.contains(t.trimmed())) << t.toStdString();
  EXPECT_EQ(plainTexts.filter("Dry Bulb").size(), 3);
  EXPECT_EQ(plainTexts.filter("Velocity Pressure").size(), 1);
}

}  // namespace
}  // namespace aerimon::output

int main(int argc, char** argv) {
  aerimon::test::KeepPrintersOutOfReach();
  return aerimon::test::RunQtTests(argc, argv);
}
