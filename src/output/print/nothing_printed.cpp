// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print/nothing_printed.h"

#include <QByteArray>
#include <QMessageBox>
#include <cstdio>

namespace aerimon::output {

// Shows the reason in a warning box that does not block the caller, then writes it to standard
// error.
void ShowNothingPrinted(QWidget* parent, const QString& why) {
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Aerimon: nothing was printed"),
                              QStringLiteral("Nothing was printed.\n\n%1").arg(why),
                              QMessageBox::Ok, parent);
  // open() returns at once and no pointer is kept, so the box must delete itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
  const QByteArray line = "aerimon: nothing was printed: " + why.simplified().toLocal8Bit() + '\n';
  std::fputs(line.constData(), stderr);
}

}  // namespace aerimon::output
