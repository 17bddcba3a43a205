// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paints the report page on any printer, a real one or a PDF file: the same
// code serves the Print command and the tests that read the page back.
#include <QFont>
#include <QString>

#include "output/report_page.h"

class QPainter;

namespace aerimon::output {

// The font the report is printed in. Printers have no current font of their
// own here, so the report chooses one that every Debian desktop has: DejaVu
// Sans at 10 pt (fonts-dejavu-core), with WenQuanYi Micro Hei for the Chinese
// words of the title. In it every label ends well before print column 30.
QFont ReportPrinterFont();

// The width of `text` in the main window's font, in twips, as the window
// measures it on the screen: pixels times 1440 over the screen's logical
// dots per inch.
double TextWidthTwips(const QString& text, const QFont& windowFont);

// Paints `page` on the device `painter` is open on, from the top-left corner
// of its printable area. Print columns are as wide as the printer font's
// average character; lines follow at its line spacing. The title starts at
// TitleStart() of the printable width and `titleWidth`, both in twips.
void PaintReportPage(QPainter& painter, const ReportPage& page,
                     const QFont& printerFont,
                     double titleWidth);  // twips, in the main window's font

}  // namespace aerimon::output
