// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/cups_spool.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QFile>

namespace aerimon::output {

// Prints a PDF through CUPS with the options stored for the destination, and returns an empty
// string on success or a message for the user. The name splits at its first slash: "Lab/draft" is
// queue "Lab", instance "draft". Without an instance, null is passed.
QString SpoolPdfWithCups(const QString& printerName, const QString& pdf,
                         const QString& title) {
  const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
  const QByteArray instance = printerName.section(QLatin1Char('/'), 1).toUtf8();
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                       instance.isEmpty() ? nullptr : instance.constData());
  if (dest == nullptr) {
    return QStringLiteral("The print scheduler does not know the printer \"%1\" (%2).")
        .arg(printerName, QString::fromUtf8(cupsLastErrorString()));
  }
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(),
                                 QFile::encodeName(pdf).constData(),
                                 title.toUtf8().constData(), dest->num_options,
                                 dest->options);
  // Freed only after the print call, which reads the options dest owns, and before the job check
  // so that both outcomes release it.
  cupsFreeDests(1, dest);
  // CUPS gives a job number above 0, or 0 on failure.
  if (job == 0) {
    return QStringLiteral("The printer \"%1\" did not take the job: %2")
        .arg(printerName, QString::fromUtf8(cupsLastErrorString()));
  }
  return {};
}

}  // namespace aerimon::output
