// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a PDF back with poppler's command-line tools: the text as laid out,
// and every word with its box in points from the top-left of the page.
#include <QString>
#include <QStringList>
#include <vector>

namespace aerimon::test {

struct PdfWord {
  QString text;
  double xMin, yMin, xMax, yMax;  // points
};

struct PdfPage {
  double width, height;  // points
  std::vector<PdfWord> words;
};

// Runs a program and returns what it wrote on standard output; fails the
// current test when it cannot run or exits with an error.
QString RunTool(const QString& program, const QStringList& arguments);

// Every page of `pdf` with its words (pdftotext -bbox).
std::vector<PdfPage> ReadPdfWords(const QString& pdf);

// The words of one page grouped into lines, top to bottom, each line left
// to right.
std::vector<std::vector<PdfWord>> PdfLines(const PdfPage& page);

// The words of a line joined by single blanks.
QString LineText(const std::vector<PdfWord>& line);

}  // namespace aerimon::test
