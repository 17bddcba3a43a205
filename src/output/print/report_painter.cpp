// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print/report_painter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace aerimon::output {
namespace {

// Draws the report line by line from the top and supplies the font and the title width it needs.
// Widths are exchanged in twips, 1440 to the inch, so a title measured on the screen can be placed
// on a printer of another resolution.
constexpr double kTwipsPerInch = 1440.0;

}  // namespace

QFont ReportPrinterFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"),
                    QStringLiteral("WenQuanYi Micro Hei")});
  font.setPointSizeF(10.0);
  font.setStyleHint(QFont::SansSerif);
  font.setBold(false);
  return font;
}

double TextWidthTwips(const QString& text, const QFont& windowFont) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
  // For example, 200 pixels at 96 dpi give 200 * 1440 / 96 = 3000 twips.
  return QFontMetricsF(windowFont).horizontalAdvance(text) * kTwipsPerInch / dpi;
}

void PaintReportPage(QPainter& painter, const ReportPage& page,
                     const QFont& printerFont, double titleWidth) {
  QPaintDevice* device = painter.device();
  const double dpi = device->logicalDpiX();  // printer dots per inch
  const double pageWidth = device->width() * kTwipsPerInch / dpi;  // twips

  QFont font = printerFont;
  double top = 0.0;  // device units from the top of the printable area
  for (const ReportLine& line : page.lines) {
    font.setBold(line.bold);
    painter.setFont(font);
    // Measured against the printer and after the bold setting, so the advances match what is
    // drawn.
    const QFontMetricsF metrics(font, device);
    const double baseline = top + metrics.ascent();
    double x = line.centredTitle
                   ? TitleStart(pageWidth, titleWidth) * dpi / kTwipsPerInch
                   : 0.0;
    for (const ReportItem& item : line.items) {
      // Columns count from 1: with an average character width of 50, column 21 lies at 1000, but a
      // label ending at 1100 keeps x at 1100.
      if (item.kind == ReportItem::Kind::Tab) {
        // A tab never moves back: a label that reaches past the column is
        // followed by its value directly.
        x = std::max(x, (item.column - 1) * metrics.averageCharWidth());
        continue;
      }
      const QString text = QString::fromUtf8(item.text);
      painter.drawText(QPointF(x, baseline), text);
      x += metrics.horizontalAdvance(text);
    }
    // Each line moves down by its own font's spacing.
    top += metrics.lineSpacing();
  }
  font.setBold(false);
  painter.setFont(font);
}

}  // namespace aerimon::output
