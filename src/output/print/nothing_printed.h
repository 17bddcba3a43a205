// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message that nothing was printed, and why. The program (when the print
// module cannot be loaded) and the print module (when a job fails) each
// build this one source in, as neither links the other.
#include <QString>

class QWidget;

namespace aerimon::output {

// A message box, shown without waiting for the user to close it, and the
// same reason on standard error, for a log or a terminal the box cannot be
// read from.
void ShowNothingPrinted(QWidget* parent, const QString& why);

}  // namespace aerimon::output
