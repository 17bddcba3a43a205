// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_reader.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace aerimon::test {

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // waitForFinished gives false both when the program never started and when it is still running
  // after 30 s. The exit code is looked at last because it means nothing after a crash.
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    // This failure does not stop the test, so the caller goes on with an empty string;
    // ReadPdfWords then finds no page tag and returns no pages.
    ADD_FAILURE() << program.toStdString() << " failed: "
                  << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<PdfPage> ReadPdfWords(const QString& pdf) {
  const QString html = RunTool("pdftotext", {"-bbox", pdf, "-"});
  static const QRegularExpression pageTag(
      R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
  static const QRegularExpression wordTag(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<PdfPage> pages;
  // Cutting at the closing tag leaves at most one page in a chunk, so its words cannot land on
  // another page. The piece after the last page has no page tag and is skipped.
  for (const QString& chunk : html.split("</page>")) {
    const auto page = pageTag.match(chunk);
    if (!page.hasMatch()) continue;
    PdfPage p{page.captured(1).toDouble(), page.captured(2).toDouble(), {}};
    for (auto it = wordTag.globalMatch(chunk); it.hasNext();) {
      const auto w = it.next();
      QString text = w.captured(5);
      // The ampersand comes last: the text "&lt;" arrives as "&amp;lt;", and undoing "&amp;" first
      // would turn it into "<".
      text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"")
          .replace("&amp;", "&");
      p.words.push_back({text, w.captured(1).toDouble(), w.captured(2).toDouble(),
                         w.captured(3).toDouble(), w.captured(4).toDouble()});
    }
    pages.push_back(std::move(p));
  }
  return pages;
}

std::vector<std::vector<PdfWord>> PdfLines(const PdfPage& page) {
  std::vector<PdfWord> words = page.words;
  std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
    return a.yMax < b.yMax;
  });
  std::vector<std::vector<PdfWord>> lines;
  // Words are compared with the first word of the open line, not the previous one, so small
  // differences cannot add up: with yMax 100, 102 and 104, the last starts a new line.
  for (const PdfWord& w : words) {
    // Words of one line share a baseline; fonts of the line may differ a
    // little in depth, so compare within a point.
    if (lines.empty() || std::abs(lines.back().front().yMax - w.yMax) > 3.0)
      lines.emplace_back();
    lines.back().push_back(w);
  }
  for (auto& line : lines) {
    // The first sort looked only at height, so within a line the words are still in no dependable
    // order.
    std::sort(line.begin(), line.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
  }
  return lines;
}

QString LineText(const std::vector<PdfWord>& line) {
  QStringList words;
  for (const PdfWord& w : line) words << w.text;
  return words.join(' ');
}

}  // namespace aerimon::test
